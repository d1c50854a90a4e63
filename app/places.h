// The fixed places of the converter, resolved once: the working table directory, the level table
// and Horvane.ini beside the executable. No Qt here, so the command-line converter shares it.
#pragma once

#include "profiles/profile.h"

#include <filesystem>
#include <optional>

namespace app {

struct Places {
    std::filesystem::path executableDirectory;
    std::filesystem::path workingDirectory;  // C:\HTEMP, or where a Horvane under Wine sees it
    std::filesystem::path levelTable;        // the profile's level table beside the executable
    std::filesystem::path horvaneIni;        // see horvaneIniFor
};

// The directory of the running program.
std::filesystem::path executableDirectory();

// C:\HTEMP on Windows; elsewhere drive_c/HTEMP inside the Wine prefix ($WINEPREFIX, default ~/.wine).
std::filesystem::path workingTableDirectory();

// Horvane.ini beside the executable, where Horvane looks for it. On Linux, when that folder cannot be
// written (a package's /usr/lib/tessaro), in the working table directory instead, which the person's
// Horvane under Wine reads and writes too (C:\HTEMP\Horvane.ini). On Windows always beside the program:
// a refused write goes to the VirtualStore copy Horvane reads (recordResultFlag).
std::filesystem::path horvaneIniFor(const std::filesystem::path& executableDirectory,
                                    const std::filesystem::path& workingDirectory);

// Where Windows puts an old program's write to file when the folder refuses it: the person's
// %LOCALAPPDATA%\VirtualStore with file's path after its drive, for a file under Program Files, ProgramData
// or Windows. Nothing for any other folder, and nothing on other systems.
std::optional<std::filesystem::path> virtualStoreCopyOf(const std::filesystem::path& file);

Places placesFor(const profiles::Profile& profile);

}  // namespace app
