// The texts both front ends show for the outcomes a run reports as values, so that the window and the
// command-line converter say the same thing. No Qt here.
#pragma once

#include <filesystem>
#include <string>

namespace shell::messages {

// "No existe archivo", followed by the path that was looked for when there was one.
std::string missingDocument(const std::filesystem::path& document);

// A level table named on the command line that is not there (the installed one has the profile's message).
std::string missingLevelTable(const std::filesystem::path& levelTable);

// The path as the person typed it or as the file system gives it, for a message (UTF-8).
std::string displayPath(const std::filesystem::path& path);

}  // namespace shell::messages
