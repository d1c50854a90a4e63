// The fixed places on Windows: the folder of the running program as the system names it (UTF-16, so any
// folder name works), and C:\HTEMP.
#include "app/places.h"

#include "app/detail/folder_access.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

namespace app {

std::filesystem::path executableDirectory()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::filesystem::current_path();
        if (n < buffer.size()) {
            buffer.resize(n);
            return std::filesystem::path(buffer).parent_path();
        }
        buffer.resize(buffer.size() * 2);  // a long path: ask again with room for it
    }
}

std::filesystem::path workingTableDirectory() { return std::filesystem::path(L"C:\\HTEMP"); }

namespace detail {

// Horvane's own folder: Horvane.ini stays beside the program, where Horvane reads it; a failure to
// write it is reported when the window closes.
bool mayCreateFilesIn(const std::filesystem::path&) { return true; }

}  // namespace detail
}  // namespace app
