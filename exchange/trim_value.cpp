// Trimming of values read from an exchange document.
#include "exchange/ansi_text.h"

namespace exchange {

// Bytes 0 to 32 are single characters in UTF-8 and in every ANSI code page, so one rule serves both.
std::string_view trimValue(std::string_view text)
{
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace exchange
