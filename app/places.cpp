// Where Horvane.ini goes, and the places together; the system's own places are in places_posix.cpp
// and places_windows.cpp.
#include "app/places.h"

#include "app/detail/folder_access.h"

namespace app {

std::filesystem::path horvaneIniFor(const std::filesystem::path& executableDirectory,
                                    const std::filesystem::path& workingDirectory)
{
    if (detail::mayCreateFilesIn(executableDirectory))
        return executableDirectory / "Horvane.ini";
    return workingDirectory / "Horvane.ini";
}

Places placesFor(const profiles::Profile& profile)
{
    const auto exeDir = executableDirectory();
    const auto working = workingTableDirectory();
    return Places{exeDir, working, exeDir / std::string(profile.levelTableFile), horvaneIniFor(exeDir, working)};
}

}  // namespace app
