// The files a --informe path may never name: the run's own documents, the level table and Horvane's
// working folder, compared by what they are on the disk, not by how the path is spelt.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct ProtectedFile {
    std::filesystem::path path;
    std::string what;  // "es el documento XML" (Spanish)
};

// Why `report` (as the person gave it, `given`) may not hold the report: it is one of `files` (the same
// file, or, while either is not there yet, the same name in the same folder), or it lies inside
// `workingDirectory`. nullopt when it may.
std::optional<std::string> reportClash(const std::filesystem::path& report, const std::string& given,
                                       const std::vector<ProtectedFile>& files,
                                       const std::filesystem::path& workingDirectory);

}  // namespace cli
