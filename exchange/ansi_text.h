// Text of the exchange document: the code pages come from the text library; values are trimmed here.
#pragma once

#include "text/ansi_code_page.h"

#include <string_view>

namespace exchange {

using text::AnsiCodePage;
using text::ansiCodePageForLocale;

// Removes every character of code 0 to 32 from both ends; others (no-break space included) stay.
std::string_view trimValue(std::string_view text);

}  // namespace exchange
