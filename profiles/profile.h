// The regional profile: the few values in which the Rayuela and Yedra builds differ.
// Texts are UTF-8 (they are shown to the person, never stored in a table).
#pragma once

#include <string_view>

namespace profiles {

struct Profile {
    std::string_view id;                 // "rayuela" or "yedra": names the build, never shown
    std::string_view applicationTitle;   // caption of the window's messages and the task bar
    std::string_view helpFile;           // the help file the profile names
    std::string_view regionName;         // "Rayuela" or "Yedra"
    std::string_view windowCaption;
    std::string_view versionLabel;       // Label1
    std::string_view inboundLabel;       // Label3, ends in one blank
    std::string_view outboundLabel;      // Label4
    std::string_view levelTableFile;     // NIVELEX.DBF or NIVELCAN.DBF
    std::string_view levelTableMessage;  // shown when the level table is missing
    int academicYearLength;              // characters of the academic year written by the outbound run
    std::string_view reimportMessage;    // shown when PERIODOS.DBF is missing
    std::string_view cliName;            // the command-line converter's program name
};

const Profile& rayuela();
const Profile& yedra();

// The profile a program was built for: each program links one of the libraries profile_rayuela and
// profile_yedra, which define it. Libraries never call this; they take the profile as a parameter.
const Profile& builtProfile();

}  // namespace profiles
