// The fixed places on Linux: the program's own folder from /proc, C:\HTEMP inside the Wine prefix where
// a Horvane under Wine sees it.
#include "app/places.h"

#include "app/detail/folder_access.h"
#include "app/help_pages.h"

#include <cstdlib>
#include <unistd.h>

namespace app {

std::filesystem::path executableDirectory()
{
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : self.parent_path();
}

std::filesystem::path workingTableDirectory()
{
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix)
        return std::filesystem::path(prefix) / "drive_c" / "HTEMP";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".wine" / "drive_c" / "HTEMP";
}

HelpPlatform thisHelpPlatform() { return HelpPlatform::Linux; }

// No system here redirects a program's writes.
std::optional<std::filesystem::path> virtualStoreCopyOf(const std::filesystem::path&) { return std::nullopt; }

namespace detail {

// The INI file is replaced through a new file beside it: creating files needs write and search rights.
bool mayCreateFilesIn(const std::filesystem::path& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

}  // namespace detail
}  // namespace app
