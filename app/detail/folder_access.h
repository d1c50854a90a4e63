// Whether the user may create files in a folder, as the system decides it. Internal to app; each
// platform file implements it.
#pragma once

#include <filesystem>

namespace app::detail {

bool mayCreateFilesIn(const std::filesystem::path& folder);

}  // namespace app::detail
