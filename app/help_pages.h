// The help pages as the person reads them: the profile's words in place of the placeholders, and on
// Windows without what concerns Linux only. No Qt, so the packages' help is made by the same code.
#pragma once

#include "profiles/profile.h"

#include <string>
#include <string_view>

namespace app {

enum class HelpPlatform { Linux, Windows };

// The page with every {{NAME}} placeholder replaced by the profile's value (HTML-escaped, trimmed); for
// Windows, the spans between <!--linux--> and <!--/linux--> are left out.
std::string finishedHelpPage(std::string_view html, const profiles::Profile& profile, HelpPlatform platform);

// Whether the page named fileName belongs in that platform's help (linux.html only on Linux).
bool helpPageShownOn(std::string_view fileName, HelpPlatform platform);

// The platform this program was built for (in places_posix.cpp and places_windows.cpp).
HelpPlatform thisHelpPlatform();

}  // namespace app
