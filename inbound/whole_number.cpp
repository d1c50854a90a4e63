// Strict decimal parsing: the keys it reads come from another system and must not be guessed at.
#include "inbound/whole_number.h"

#include "text/conversion_error.h"

#include <charconv>
#include <string>

namespace inbound {

namespace {

std::string notAWholeNumber(std::string_view ansi, const text::AnsiCodePage& codePage)
{
    return text::notAWholeNumber(codePage.toUtf8(ansi));
}

}  // namespace

std::int32_t wholeNumber(std::string_view ansi, const text::AnsiCodePage& codePage, std::string_view group,
                         std::size_t record)
{
    try {
        // Delegates to the plain form and only rewraps its error with the group name and record
        // number.
        return wholeNumber(ansi, codePage);
    } catch (const text::ConversionError&) {
        throw text::ConversionError(notAWholeNumber(ansi, codePage) + " en el grupo " + std::string(group) +
                                        ", registro " + std::to_string(record));
    }
}

std::int32_t wholeNumber(std::string_view ansi, const text::AnsiCodePage& codePage)
{
    std::string_view digits = ansi;
    bool negative = false;
    // One leading sign is taken off here; from_chars then reads the digits alone.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    std::int64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // A second sign, as in "+-5" or "--5", is refused even though from_chars would read "-5"; an
    // empty text and trailing characters such as "12a" fail too.
    const bool allDigits = !digits.empty() && digits.front() != '-' && digits.front() != '+'
                           && end == digits.data() + digits.size();
    // The range is checked on the 64-bit value, so "-2147483648" is accepted and "2147483648"
    // refused; digits beyond the 64-bit range set ec.
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (!allDigits || ec != std::errc() || value < INT32_MIN || value > INT32_MAX)
        throw text::ConversionError(notAWholeNumber(ansi, codePage));
    return static_cast<std::int32_t>(value);
}

}  // namespace inbound
