// Case-insensitive file lookup in one directory.
#include "tables/file_names.h"

#include <algorithm>
#include <system_error>

namespace tables {
namespace {
// Only ASCII letters fold, so the bytes of other letters in a UTF-8 name must match exactly.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // Lengths must match first, which is sound because folding never changes a length.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// A path that exists as written is returned unchanged; otherwise the first entry of the parent
// folder, in directory order, that matches but for ASCII case is returned, and an unreadable
// folder gives nullopt.
std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& file)
{
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return file;
    const std::string wanted = file.filename().string();
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Built from file.parent_path(), so a bare name stays relative.
        if (equalsIgnoringCase(it->path().filename().string(), wanted)) return file.parent_path() / it->path().filename();
    }
    return std::nullopt;
}

// Every entry that matches is returned, as when a case-sensitive file system holds both T.DBF and
// t.dbf.
std::vector<std::filesystem::path> findAllIgnoringCase(const std::filesystem::path& file)
{
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    const std::string wanted = file.filename().string();
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (equalsIgnoringCase(it->path().filename().string(), wanted)) found.push_back(file.parent_path() / it->path().filename());
    }
    return found;
}

std::filesystem::path resolveIgnoringCase(const std::filesystem::path& file)
{
    // With no match, the path is returned as given.
    return findIgnoringCase(file).value_or(file);
}

}  // namespace tables
