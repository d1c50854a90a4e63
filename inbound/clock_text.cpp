// Clock times, slot keys and whole minutes of the time slots.
#include "inbound/clock_text.h"

#include "profiles/conversion_error.h"

#include <charconv>

namespace inbound {

namespace {

std::string twoDigits(std::int64_t part)
{
    std::string text = std::to_string(part);
    return text.size() < 2 ? "0" + text : text;
}

}  // namespace

std::string clockText(std::int64_t minutes)
{
    // Floor division, so that the minute part is never negative.
    std::int64_t hours = minutes / 60;
    std::int64_t rest = minutes % 60;
    if (rest < 0) {
        --hours;
        rest += 60;
    }
    return twoDigits(hours) + ":" + twoDigits(rest);
}

std::string slotKey(std::int64_t day, std::int64_t slot)
{
    return std::to_string(day) + std::to_string(slot);
}

std::int32_t wholeNumber(std::string_view text, std::string_view shownAs)
{
    // Decimal digits after at most one sign; from_chars alone would refuse "+5".
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    const char* end = digits.data() + digits.size();
    auto [stop, error] = std::from_chars(digits.data(), end, magnitude);
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (digits.empty() || digits.front() == '+' || digits.front() == '-' || error != std::errc()
        || stop != end || magnitude > limit)
        throw profiles::ConversionError("'" + std::string(shownAs) + "' no es un valor entero válido");
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                              : static_cast<std::int64_t>(magnitude));
}

}  // namespace inbound
