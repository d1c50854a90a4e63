// The moment of a run as the result document's "fecha" shows it: the short date of the user's regional
// settings, one blank, their long time (07/03/2011 14:05:41 with Spanish settings).
#pragma once

#include "exchange/ansi_text.h"

#include <ctime>
#include <string>
#include <string_view>

namespace outbound {

// The date and time patterns (strftime form) used where the user's settings give none: the C or POSIX
// locale, or a locale that is not installed. They are the Spanish regional settings' own.
inline constexpr std::string_view fallbackDateFormat = "%d/%m/%Y";
inline constexpr std::string_view fallbackTimeFormat = "%H:%M:%S";

// A strftime date pattern with every two-digit year ("%y") widened to four digits ("%Y"), as a
// short date of the regional settings shows the year.
std::string withFourDigitYear(std::string_view dateFormat);

// `moment` in the date pattern, one blank, and the time pattern, in the C library's current locale.
std::string formatFecha(const std::tm& moment, std::string_view dateFormat, std::string_view timeFormat);

// The current local time as the user's regional settings show it, as ANSI text of `codePage`.
// On Windows the short date and long time formats of the user's settings; elsewhere the date (D_FMT, with
// a four-digit year) and time (T_FMT) representations of the LC_TIME locale of the environment, or the
// fallback patterns above for the C locale and for a locale that is not installed.
std::string currentFecha(const text::AnsiCodePage& codePage);

}  // namespace outbound
