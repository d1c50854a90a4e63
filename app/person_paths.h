// Paths as the person knows them. Under Wine, Horvane and the person call the working-table folder
// C:\HTEMP, not the Linux folder inside the Wine prefix; on Windows a path is shown as it is. No Qt here.
#pragma once

#include "app/places.h"

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// The folder that Wine calls drive C: for the working-table folder of places; empty when that folder
// is not inside a Wine prefix (Windows, or a folder chosen elsewhere).
std::filesystem::path wineDriveC(const Places& places);

// `path` as the person knows it (UTF-8): C:\HTEMP\... inside the prefix's drive C:, as the system gives
// it elsewhere.
std::string personPath(const std::filesystem::path& path, const Places& places);

// `text` with every path inside the prefix's drive C: written as C:\..., as personPath writes it.
std::string personText(const std::string& text, const Places& places);

}  // namespace app

namespace app {

// The working-table folder as the stand-alone window shows it: "Tablas de trabajo: C:\HTEMP" and the
// Wine prefix it lies in, or what to do when the folder is missing.
std::string workingFolderLine(const Places& places, bool canChoose);

// The working-table folder (drive_c/HTEMP) of the Wine prefix the person chose: the prefix itself, its
// drive_c or its HTEMP; nothing when the folder is none of them.
std::optional<std::filesystem::path> workingFolderOfPrefix(const std::filesystem::path& chosen);

// Said when the folder chosen is not a Wine prefix.
std::string notAWinePrefix(const std::filesystem::path& chosen);

}  // namespace app
