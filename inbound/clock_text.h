// The small rules of the time slots: clock times, slot keys, and the numbering of slots walked in
// start order.
#pragma once

#include <cstdint>
#include <string>

namespace inbound {

// Minutes after midnight as "hh:mm": hours rounded down, each part padded to two digits, no wrap at
// 24 hours (1500 gives "25:00").
std::string clockText(std::int64_t minutes);

// The key of a period of the week: the day immediately followed by the slot number, both in decimal
// without leading zeros (day 1, slot 10 gives "110").
std::string slotKey(std::int64_t day, std::int64_t slot);

// Numbers slots walked in ascending order of start: 1 for the first start, one more for every greater
// start, the same number for an equal start.
class SlotNumbering {
public:
    explicit SlotNumbering(std::int64_t firstStart) : current_(firstStart) {}
    // The number of a slot starting at `start`; starts must come in ascending order.
    std::int64_t number(std::int64_t start)
    {
        if (start > current_) {
            ++number_;
            current_ = start;
        }
        return number_;
    }

private:
    std::int64_t current_;
    std::int64_t number_ = 1;
};

}  // namespace inbound
