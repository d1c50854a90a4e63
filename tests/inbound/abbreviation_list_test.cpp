// The abbreviation list's numbering, case folding and stored-width rule; whole-number keys; the report.
#include "inbound/abbreviation_list.h"
#include "inbound/inbound_conversion.h"
#include "inbound/whole_number.h"

#include "exchange/ansi_text.h"
#include "text/conversion_error.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The tests write their expectations in UTF-8 and pass them through this single-byte code page, so
// each accented letter counts as one stored byte. For example, "Ábac" is four bytes.
const text::AnsiCodePage& cp1252()
{
    static const text::AnsiCodePage cp(1252);
    return cp;
}

// The wanted texts are given in order to one fresh list with baseLength, and given holds the
// expected results in the same order.
struct NumberingCase {
    const char* name;
    std::size_t baseLength;
    std::vector<std::string> wanted;  // UTF-8
    std::vector<std::string> given;   // UTF-8
};

TEST(AbbreviationList, NumbersTakenAbbreviationsInOrder)
{
    // Traced through one case: the second "Leng" is cut to the 3-byte base and numbered "Len1".
    // The tenth number needs two digits, so the stem shrinks to "Le10" to stay 4 wide. Texts
    // compare case-folded and as stored, so "abc" after "ABC" becomes "abc1", and "AULA13"
    // collides with the stored "AULA".
    const NumberingCase cases[] = {
        {"subjects Lengua, Lenguaje, Lengua Extranjera", 3, {"Leng", "Leng", "Leng"}, {"Leng", "Len1", "Len2"}},
        {"Dibujo and DIBUJO TECNICO", 3, {"Dibu", "DIBU"}, {"Dibu", "DIB1"}},
        {"short subject names", 3, {"EF", "EFX", "EF"}, {"EF", "EFX", "EF1"}},
        {"three teachers ABC", 3, {"ABC", "ABC", "ABC"}, {"ABC", "ABC1", "ABC2"}},
        {"abc after ABC", 3, {"ABC", "abc"}, {"ABC", "abc1"}},
        {"teachers without a second initial", 3, {"AC", "AC"}, {"AC", "AC1"}},
        {"rooms A12, A12, A11", 2, {"A12", "A12", "A11"}, {"A12", "A11", "A13"}},
        {"rooms B1 then b1", 2, {"B1", "b1"}, {"B1", "b11"}},
        {"rooms without code or name", 2, {"", ""}, {"", "1"}},
        {"groups 2 Bach B, 2 Bach C", 3, {"2 Ba", "2 Ba"}, {"2 Ba", "2 B1"}},
        {"accented letters fold", 3, {"Ábac", "ábac", "ÁBAC"}, {"Ábac", "ába1", "ÁBA2"}},
        {"a number taken by an earlier name is passed over", 3,
         {"Len3", "Leng", "Leng", "Leng", "Leng"}, {"Len3", "Leng", "Len1", "Len2", "Len4"}},
        {"the tenth number shortens the stem to fit", 3,
         {"Leng", "Leng", "Leng", "Leng", "Leng", "Leng", "Leng", "Leng", "Leng", "Leng", "Leng"},
         {"Leng", "Len1", "Len2", "Len3", "Len4", "Len5", "Len6", "Len7", "Len8", "Len9", "Le10"}},
        {"a long room code is unique as stored", 2, {"AULA12", "AULA13", "aula"}, {"AULA", "AU1", "au2"}},
        {"a trailing blank is not part of the stored text", 2, {"Aul ", "Aul"}, {"Aul ", "Au1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new list so abbreviations from earlier cases are not taken.
        inbound::AbbreviationList list(cp1252(), 4);
        std::vector<std::string> given;
        for (const auto& wanted : c.wanted)
            given.push_back(cp1252().toUtf8(list.give(cp1252().fromUtf8(wanted), c.baseLength)));
        EXPECT_EQ(given, c.given);
    }
}

TEST(AbbreviationList, KeepsStoredAbbreviationsUniqueFarBeyondNine)
{
    inbound::AbbreviationList list(cp1252(), 4);
    std::set<std::string> stored;
    // 1200 requests for "ABC" must all fit 4 bytes and never repeat. As the number grows, the stem
    // shrinks: AB99, then A100, then 1000.
    for (int i = 0; i < 1200; ++i) {
        const std::string abbreviation = list.give("ABC", 3);
        ASSERT_LE(abbreviation.size(), 4u);
        ASSERT_TRUE(stored.insert(abbreviation).second) << abbreviation;
    }
    EXPECT_TRUE(stored.contains("AB99"));
    EXPECT_TRUE(stored.contains("A100"));
    EXPECT_TRUE(stored.contains("1000"));
    EXPECT_TRUE(list.contains("abc"));
    // contains also folds case and compares only the stored prefix, so "ABC12345" matches the
    // stored "ABC1".
    EXPECT_TRUE(list.contains("ABC12345"));  // as stored: ABC1
    EXPECT_FALSE(list.contains("ABD"));
}

TEST(AbbreviationList, RefusesWhenNoCandidateOfTheWidthIsFree)
{
    // At width 1, "A" is given first and then the digits 1 to 9. Folded, "a" is the same text, and
    // no one-character candidate is left, so give throws with a message naming the width and the
    // text.
    inbound::AbbreviationList list(cp1252(), 1);
    for (const char* expected : {"A", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
        EXPECT_EQ(list.give("A", 1), expected);
    try {
        list.give("a", 1);
        FAIL() << "no error";
    } catch (const text::ConversionError& error) {
        EXPECT_STREQ(error.what(), "No queda ninguna abreviatura libre de 1 caracteres para «a»");
    }
}

TEST(WholeNumber, ReadsDecimalKeysAndRefusesTheRest)
{
    // The lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // an int.
    const std::pair<const char*, std::int32_t> numbers[] = {
        {"123", 123}, {"00123", 123}, {"0", 0}, {"-5", -5}, {"+7", 7}, {"510", 510}, {"0090", 90},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(inbound::wholeNumber(text, cp1252()), value) << text;

    // Refused texts: empty, blanks on either side, doubled or lone signs, hex, exponents,
    // fractions, and anything outside the 32-bit range. Each error quotes the text unchanged.
    for (const char* text : {"", "12a", "1.0", "1 2", "+", "-", "--1", "+-1", "0x1A", "2147483648", "-2147483649",
                             "99999999999999999999", "8:30", "510 ", " 510", "1e3", "$1E"}) {
        try {
            inbound::wholeNumber(text, cp1252());
            ADD_FAILURE() << "accepted " << text;
        } catch (const text::ConversionError& error) {
            EXPECT_EQ(error.what(), "'" + std::string(text) + "' no es un valor entero válido");
        }
    }
    try {
        // The byte comes from the code page, and the expected message shows the refused text
        // quoted after conversion to UTF-8.
        inbound::wholeNumber("\xC1" "B", cp1252());
        ADD_FAILURE();
    } catch (const text::ConversionError& error) {
        EXPECT_STREQ(error.what(), "'ÁB' no es un valor entero válido");
    }
}

}  // namespace
