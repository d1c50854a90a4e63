// The texts both front ends show for the outcomes a run reports as values, so that the window and the
// command-line converter say the same thing. No Qt here.
#pragma once

#include "app/command_line.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace app::messages {

// "No existe archivo", followed by the path that was looked for when there was one.
std::string missingDocument(const std::filesystem::path& document);

// A level table named on the command line that is not there (the installed one has the profile's message).
std::string missingLevelTable(const std::filesystem::path& levelTable);

// Horvane.ini could not be written, so Horvane cannot learn how the run ended: what is done, where the flag
// should have gone, and what the person can do. Without the final full stop, as every error text.
std::string horvaneNotTold(const std::filesystem::path& ini, std::int32_t flag, Command ranConversion);

// The path as the person typed it or as the file system gives it, for a message (UTF-8).
std::string displayPath(const std::filesystem::path& path);

}  // namespace app::messages
