// The fixed places on Windows: the folder of the running program as the system names it (UTF-16, so any
// folder name works), C:\HTEMP, and the VirtualStore copy of a file that old programs read.
#include "app/places.h"

#include "app/detail/folder_access.h"
#include "app/help_pages.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <array>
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

HelpPlatform thisHelpPlatform() { return HelpPlatform::Windows; }

namespace {

std::optional<std::filesystem::path> knownFolder(const KNOWNFOLDERID& id)
{
    PWSTR path = nullptr;
    std::optional<std::filesystem::path> folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)) && path)
        folder = std::filesystem::path(path);
    CoTaskMemFree(path);
    return folder;
}

// Whether file lies inside folder, comparing the names as Windows does (without regard to case).
bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    auto f = file.begin();
    for (auto part = folder.begin(); part != folder.end(); ++part, ++f) {
        if (part->empty())
            continue;  // the empty name after a trailing separator
        if (f == file.end() ||
            CompareStringOrdinal(f->c_str(), -1, part->c_str(), -1, TRUE) != CSTR_EQUAL)
            return false;
    }
    return f != file.end();
}

}  // namespace

std::optional<std::filesystem::path> virtualStoreCopyOf(const std::filesystem::path& file)
{
    const std::filesystem::path absolute = std::filesystem::absolute(file).lexically_normal();
    // The folders Windows virtualizes for old programs run without administrator rights.
    const std::array<const KNOWNFOLDERID*, 4> redirected = {&FOLDERID_ProgramFiles, &FOLDERID_ProgramFilesX86,
                                                            &FOLDERID_ProgramData, &FOLDERID_Windows};
    bool inside = false;
    for (const KNOWNFOLDERID* id : redirected)
        if (const auto folder = knownFolder(*id))
            inside = inside || isInside(absolute, folder->lexically_normal());
    const auto local = knownFolder(FOLDERID_LocalAppData);
    if (!inside || !local)
        return std::nullopt;
    return *local / L"VirtualStore" / absolute.relative_path();
}

namespace detail {

// Horvane's own folder: Horvane.ini stays beside the program, where Horvane reads it; when Windows
// refuses the write, recordResultFlag writes the copy Horvane reads instead.
bool mayCreateFilesIn(const std::filesystem::path&) { return true; }

}  // namespace detail
}  // namespace app
