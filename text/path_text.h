// A path as UTF-8 text, for messages and reports, and UTF-8 text as a path: the one place where paths and
// text meet. (A path made from a plain std::string reads it in the ANSI code page on Windows.)
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace text {

// With the system's own separators: on Windows "C:\\Users\\x.xml" even for a path given as "C:/Users/x.xml".
std::string utf8Path(const std::filesystem::path& path);

std::filesystem::path pathFromUtf8(std::string_view utf8);

// A new, hidden name beside `file` for writing it whole before it takes its name: ".NAME.<random>.tmp".
std::filesystem::path temporaryPathBeside(const std::filesystem::path& file);

}  // namespace text
