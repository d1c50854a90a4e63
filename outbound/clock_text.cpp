// Clock-time texts back to minutes, with the conversion error Horvane's users know from the old converter.
#include "outbound/clock_text.h"

#include "text/conversion_error.h"

#include <limits>

namespace outbound {

std::optional<std::int32_t> parseWholeNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // A sign or leading blanks with no digits after them, or an empty text, gives nullopt: "+" and
    // "  " are both refused.
    if (i == text.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // The limit is one above the int32 maximum so that "-2147483648" still fits before the
        // sign is applied; stopping at the first digit past it also keeps the 64-bit value from
        // overflowing on a long run of digits.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Only a positive 2147483648 can still be out of range here; its negative is the int32
    // minimum.
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string notAWholeNumberMessage(std::string_view ansi, const text::AnsiCodePage& codePage)
{
    return text::notAWholeNumber(codePage.toUtf8(ansi));
}

int clockTextToMinutes(std::string_view ansi, const text::AnsiCodePage& codePage)
{
    std::string text(ansi);
    // "9:05" becomes "09:05". A text of 5 or more characters is kept as it is. An empty text
    // becomes "0".
    if (text.size() < 5)
        text.insert(0, 1, '0');
    const auto part = [&](std::string_view digits) {
        const auto value = parseWholeNumber(digits);
        if (!value)
            throw text::ConversionError(notAWholeNumberMessage(digits, codePage));
        return *value;
    };
    const std::string_view whole(text);
    const int hours = part(whole.substr(0, 2));
    // "09:05" gives hours "09" and minutes "05", so 9 * 60 + 5 = 545. The "0" made from an empty
    // text is both parts, so it gives 0.
    const int minutes = part(whole.substr(whole.size() >= 2 ? whole.size() - 2 : 0));
    return hours * 60 + minutes;
}

std::string slotKey(std::string_view dayText, std::int64_t slot)
{
    return std::string(dayText) + std::to_string(slot);
}

}  // namespace outbound
