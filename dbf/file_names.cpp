// Case-insensitive file lookup in one directory.
#include "dbf/file_names.h"

#include "text/ascii_case.h"

#include <algorithm>
#include <system_error>

namespace tables {
// The exact path is checked first; otherwise the directory is scanned and the first
// case-insensitive match in iteration order is returned, an order the standard leaves unspecified;
// an error opening or iterating the directory ends the scan with nullopt.
std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& file)
{
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return file;
    const std::string wanted = file.filename().string();
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Joining to file.parent_path() rather than dir keeps a bare file name bare instead of
        // prefixing "./".
        if (text::equalIgnoringAsciiCase(it->path().filename().string(), wanted)) return file.parent_path() / it->path().filename();
    }
    return std::nullopt;
}

// The exact name is not tried first; every match is collected in directory iteration order, and a
// directory error ends the scan with what has been found so far.
std::vector<std::filesystem::path> findAllIgnoringCase(const std::filesystem::path& file)
{
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    const std::string wanted = file.filename().string();
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (text::equalIgnoringAsciiCase(it->path().filename().string(), wanted)) found.push_back(file.parent_path() / it->path().filename());
    }
    return found;
}

std::filesystem::path resolveIgnoringCase(const std::filesystem::path& file)
{
    return findIgnoringCase(file).value_or(file);
}

}  // namespace tables
