// Text to whole number as the conversion steps need it, with the one error text a person sees.
#pragma once

#include "exchange/ansi_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace inbound {

// Reads a 32-bit signed decimal whole number (an optional sign, then digits; leading zeros allowed).
// Anything else, an empty text or a number out of range included, throws text::ConversionError
// "'%s' no es un valor entero válido" with the text (converted from `codePage`) in place of %s.
std::int32_t wholeNumber(std::string_view ansi, const text::AnsiCodePage& codePage);

// The same for a value of the document: the message then says in which group and record it stood
// ("... no es un valor entero válido en el grupo G, registro N"), so the person can find it.
std::int32_t wholeNumber(std::string_view ansi, const text::AnsiCodePage& codePage, std::string_view group,
                         std::size_t record);

}  // namespace inbound
