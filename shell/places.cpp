// Where the program's fixed places are on Windows and, through Wine's prefix, elsewhere.
#include "shell/places.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace shell {

std::filesystem::path executableDirectory()
{
#ifdef _WIN32
    wchar_t buffer[32768];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    return std::filesystem::path(std::wstring(buffer, n)).parent_path();
#else
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : self.parent_path();
#endif
}

std::filesystem::path workingTableDirectory()
{
#ifdef _WIN32
    return std::filesystem::path("C:\\HTEMP");
#else
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix)
        return std::filesystem::path(prefix) / "drive_c" / "HTEMP";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".wine" / "drive_c" / "HTEMP";
#endif
}

namespace {

// Whether this user may create files in `folder`: the INI file is replaced through a new file beside it.
bool mayCreateFilesIn(const std::filesystem::path& folder)
{
#ifdef _WIN32
    // Horvane's own folder on Windows; a failure to write there is reported when the window closes.
    (void)folder;
    return true;
#else
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
#endif
}

}  // namespace

std::filesystem::path horvaneIniFor(const std::filesystem::path& executableDirectory,
                                    const std::filesystem::path& workingDirectory)
{
    if (mayCreateFilesIn(executableDirectory))
        return executableDirectory / "Horvane.ini";
    return workingDirectory / "Horvane.ini";
}

Places placesFor(const profiles::Profile& profile)
{
    const auto exeDir = executableDirectory();
    const auto working = workingTableDirectory();
    return Places{exeDir, working, exeDir / std::string(profile.levelTableFile), horvaneIniFor(exeDir, working)};
}

}  // namespace shell
