// What the window program says on the terminal for --help and --version, without opening a window
// (there may be no display at all). No Qt here.
#pragma once

#include "profiles/profile.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

// The text for a command line that is exactly "--help" or "--version" (or "-h", "-V"); nothing for
// any other, which the window takes as it always has.
std::optional<std::string> terminalAnswer(const profiles::Profile& profile, const std::vector<std::string>& arguments);

}  // namespace app
