// Clock texts, slot keys and the slot numbering of the school-days step.
#include "inbound/clock_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Hours are minutes / 60 with no wrap at 24, so 1500 gives "25:00" and 6000 gives "100:00".
// Negative minutes floor: -5 is hour -1 plus 55 minutes, "-1:55".
TEST(ClockText, HoursAndMinutesPaddedToTwoDigitsWithoutWrapping)
{
    const struct {
        std::int64_t minutes;
        const char* text;
    } cases[] = {
        {0, "00:00"},    {5, "00:05"},    {59, "00:59"},     {60, "01:00"},      {485, "08:05"},
        {510, "08:30"},  {565, "09:25"},  {600, "10:00"},    {1439, "23:59"},    {1440, "24:00"},
        {1500, "25:00"}, {6000, "100:00"}, {-5, "-1:55"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(inbound::clockText(c.minutes), c.text);
    }
}

// The day and slot numbers are joined as plain decimal text, so day 2 and slot 12 give "212".
TEST(SlotKey, DayFollowedByTheSlotWithoutSeparatorOrLeadingZeros)
{
    const struct {
        int day;
        int slot;
        const char* key;
    } cases[] = {{1, 1, "11"}, {1, 10, "110"}, {7, 3, "73"}, {2, 12, "212"}, {7, 100, "7100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(inbound::slotKey(c.day, c.slot), c.key);
    }
}

TEST(SlotNumbering, EqualStartsShareANumberAndGreaterStartsCountOn)
{
    const std::vector<std::int64_t> starts{0, 0, 480, 480, 480, 510, 600, 600, 1500};
    const std::vector<std::int64_t> expected{1, 1, 2, 2, 2, 3, 4, 4, 5};
    // Numbering starts at the first start with 1. A start equal to the previous one keeps its
    // number, and each greater start adds one: 0→1, 480→2, 510→3, 600→4, 1500→5.
    inbound::SlotNumbering numbering(starts.front());
    std::vector<std::int64_t> numbers;
    for (std::int64_t start : starts)
        numbers.push_back(numbering.number(start));
    EXPECT_EQ(numbers, expected);
}

}  // namespace
