// Table files are found the way Windows finds them: without regard to letter case.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace tables {

// The existing file whose name equals file's name ignoring ASCII letter case, in file's directory
// (an exact match first); nullopt when there is none.
std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& file);

// findIgnoringCase(file), or file itself when nothing matches.
std::filesystem::path resolveIgnoringCase(const std::filesystem::path& file);

// Every existing file whose name equals file's name ignoring ASCII letter case.
std::vector<std::filesystem::path> findAllIgnoringCase(const std::filesystem::path& file);

}  // namespace tables
