// Clock times and slot keys of the time slots.
#include "inbound/clock_text.h"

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

}  // namespace inbound
