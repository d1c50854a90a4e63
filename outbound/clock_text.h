// Clock-time texts ("08:30") back to minutes after midnight, and the slot key of a timetable entry.
#pragma once

#include "exchange/ansi_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace outbound {

// A whole number as the platform's integer conversion reads it: leading blanks, an optional sign,
// decimal digits and nothing after them; nullopt for anything else, or beyond 32 bits.
std::optional<std::int32_t> parseWholeNumber(std::string_view text);

// "'%s' no es un valor entero válido" for the ANSI text that did not convert (UTF-8).
std::string notAWholeNumberMessage(std::string_view ansi, const text::AnsiCodePage& codePage);

// Minutes after midnight of an hh:mm text: one "0" goes in front of a text shorter than 5 characters,
// then the hours are its first two characters and the minutes its last two ("" gives 0).
// Throws text::ConversionError naming the two characters that are not a whole number ("9:5": ":5").
int clockTextToMinutes(std::string_view ansi, const text::AnsiCodePage& codePage);

// The day's text followed by the slot number in decimal, no separator: "1" and 10 give "110".
std::string slotKey(std::string_view dayText, std::int64_t slot);

}  // namespace outbound
