// The pure parts of the outbound run: clock texts, slot keys, whole numbers, "fecha", first-match maps.
#include "outbound/clock_text.h"
#include "outbound/fecha_text.h"
#include "outbound/first_match_map.h"
#include "text/conversion_error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

namespace {

// Checks the pure helpers of the outbound run against literal inputs and fixed expected values:
// clock texts read as minutes and the messages of their errors, whole-number parsing, slot keys,
// the fecha format with its four-digit year, and the first-match map with its pair keys. The code
// page from cp1252 is built once on first use and shared by every test that passes one to a
// helper.
const text::AnsiCodePage& cp1252()
{
    static const text::AnsiCodePage cp(1252);
    return cp;
}

// Each expected value is hours times 60 plus minutes, e.g. "13:05" gives 13*60+5 = 785 and "-1:00"
// gives -60; "" and "0" give 0, a leading blank is accepted, and "08:30:00" gives 480 rather than
// 510.
TEST(ClockText, TurnsBackIntoMinutesAfterMidnight)
{
    const struct {
        const char* text;
        int minutes;
    } cases[] = {
        {"08:30", 510}, {"8:30", 510},   {"13:05", 785}, {"00:00", 0},    {"23:59", 1439},
        {"", 0},        {"0", 0},        {"5", 305},       {" 8:30", 510},  {"08:30:00", 480},
        {"-1:00", -60}, {"7:05", 425},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(outbound::clockTextToMinutes(c.text, cp1252()), c.minutes);
    }
}

// Each expected message quotes the two characters the helper is expected to reject, so "9:5"
// reports ':5' and "08h" reports '8h', as the per-case remarks about the padded text show.
TEST(ClockText, NamesTheTwoCharactersThatAreNotAWholeNumber)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"9:5", "':5' no es un valor entero válido"},     // becomes 09:5
        {"ab:30", "'ab' no es un valor entero válido"},
        {"08:3 ", "'3 ' no es un valor entero válido"},
        {"08h", "'8h' no es un valor entero válido"},     // becomes 008h
        {"\xE9\xE9:00", "'éé' no es un valor entero válido"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            outbound::clockTextToMinutes(c.text, cp1252());
            ADD_FAILURE() << "no error";
        } catch (const text::ConversionError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Leading blanks and a sign are accepted, but a trailing blank, a tab, an empty or blank text, a
// lone sign, a decimal point and anything outside the int32 range give no value.
TEST(WholeNumber, ReadsAsThePlatformConversionDoes)
{
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"0", 0},          {"08", 8},          {"-5", -5},       {"+7", 7},
        {"  12", 12},      {"12 ", {}},        {"", {}},         {" ", {}},
        {"-", {}},         {"1.0", {}},        {"\t1", {}},      {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},      {"2147483648", {}}, {"99999999999999999999", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(outbound::parseWholeNumber(c.text), c.value);
    }
}

// The key is the day text and the slot's decimal digits with no separator between them; an empty
// day text leaves the slot digits alone.
TEST(SlotKey, IsTheDayTextFollowedByTheSlotInDecimal)
{
    EXPECT_EQ(outbound::slotKey("2", 5), "25");
    EXPECT_EQ(outbound::slotKey("1", 10), "110");
    EXPECT_EQ(outbound::slotKey("12", 0), "120");
    EXPECT_EQ(outbound::slotKey("", 7), "7");
}

TEST(Fecha, ShortDateBlankLongTime)
{
    // tm_year counts from 1900 and tm_mon from zero, so 2 is March and the expected date reads
    // 07/03/2011.
    std::tm moment{};
    moment.tm_year = 2011 - 1900;
    moment.tm_mon = 2;
    moment.tm_mday = 7;
    moment.tm_hour = 14;
    moment.tm_min = 5;
    moment.tm_sec = 41;
    EXPECT_EQ(outbound::formatFecha(moment, outbound::fallbackDateFormat, outbound::fallbackTimeFormat),
              "07/03/2011 14:05:41");
    // The Spanish locale's own date representation has a two-digit year; the regional settings show four.
    EXPECT_EQ(outbound::formatFecha(moment, outbound::withFourDigitYear("%d/%m/%y"), "%T"), "07/03/2011 14:05:41");
    EXPECT_EQ(outbound::withFourDigitYear("%m/%d/%y"), "%m/%d/%Y");
    // Only a %y directive becomes %Y; the %% pair is a literal percent sign, so its following y is
    // left alone.
    EXPECT_EQ(outbound::withFourDigitYear("%%y %Y.%e"), "%%y %Y.%e");
}

TEST(FirstMatchMap, TheFirstRowWithAKeyWins)
{
    // Later offers of a key already present are ignored, and keys compare case-sensitively, so
    // "1A" and "1a" are two entries.
    outbound::FirstMatchMap<2> map;
    map.offer("1A", {"first", "1"});
    map.offer("1a", {"other case", "2"});
    map.offer("1A", {"second", "3"});
    map.offer("", {"", "empty"});
    // Enough rows that the table grows several times, with their keys still found.
    for (int i = 0; i < 1000; ++i)
        map.offer("k" + std::to_string(i), {std::to_string(i), ""});
    ASSERT_TRUE(map.find("1A"));
    EXPECT_EQ((*map.find("1A"))[0], "first");
    EXPECT_EQ((*map.find("1A"))[1], "1");
    EXPECT_EQ((*map.find("1a"))[0], "other case");
    EXPECT_EQ((*map.find(""))[1], "empty");
    EXPECT_EQ((*map.find("k999"))[0], "999");
    EXPECT_FALSE(map.find("1A "));
    EXPECT_FALSE(map.find("k1000"));
    // Three distinct short keys plus the 1000 generated ones give 1003; the repeated "1A" offer
    // adds nothing.
    EXPECT_EQ(map.size(), 1003u);
    // Two texts joined into one key never collide with another split of the same characters.
    EXPECT_NE(outbound::pairKey("AB", "C"), outbound::pairKey("A", "BC"));
    EXPECT_EQ(outbound::pairKey("AB", "C"), outbound::pairKey("AB", "C"));
}

}  // namespace
