// A path as UTF-8 text, for messages and reports; the one place a path becomes text.
#pragma once

#include <filesystem>
#include <string>

namespace text {

std::string utf8Path(const std::filesystem::path& path);

}  // namespace text
