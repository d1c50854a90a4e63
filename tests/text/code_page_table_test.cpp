// Every byte of every code page the converter serves, against tables written out as data: each
// byte reads as the character the table gives (an undefined byte as the control character of the
// same number, as Windows reads it) and that character writes back as the same byte.
#include "text/code_page_conversion.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace text {
namespace {

struct ByteAndCharacter {
    int byte;
    char32_t character;
};

std::vector<ByteAndCharacter> expectedTable(int codePage)
{
    std::ifstream file(std::string(TEST_DATA_DIR) + "/code_pages/cp" + std::to_string(codePage) + ".txt");
    std::vector<ByteAndCharacter> table;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        unsigned byte = 0, character = 0;
        fields >> std::hex >> byte >> character;
        table.push_back({static_cast<int>(byte), static_cast<char32_t>(character)});
    }
    return table;
}

class CodePageTable : public testing::TestWithParam<int> {};

TEST_P(CodePageTable, EveryByteReadsAsItsCharacterAndWritesBack)
{
    const int codePage = GetParam();
    ASSERT_TRUE(canConvert(codePage));
    const std::vector<ByteAndCharacter> table = expectedTable(codePage);
    ASSERT_EQ(table.size(), 256u);
    for (const auto& [byte, character] : table) {
        const std::string single(1, static_cast<char>(byte));
        std::string utf8;
        appendUtf8(character, utf8);
        EXPECT_EQ(toUtf8(codePage, single), utf8) << "byte " << std::hex << byte;
        EXPECT_EQ(fromUtf8(codePage, utf8), single) << "character U+" << std::hex << static_cast<unsigned>(character);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowsAndDos, CodePageTable,
                         testing::Values(1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 437, 850));

TEST(CodePageConversion, CharactersOutsideTheCodePageAndBrokenUtf8BecomeQuestionMarks)
{
    struct Case {
        int codePage;
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {1252, "\xD0\x96", "?"},                    // Cyrillic Zhe
        {1251, "\xD0\x96", "\xC6"},
        {1252, "a\xC3", "a?"},                      // cut sequence at the end
        {1252, "\xC0\xAFx", "??x"},                 // overlong form
        {1252, "\xED\xA0\x80", "?"},                // surrogate
        {437, "\xE2\x82\xAC", "?"},                 // the euro sign has no DOS byte
        {1252, "\xC2\x90", "\x90"},                 // an undefined byte's character writes back as the byte
        {1251, "\xC2\x90", "?"},                    // 0x90 is defined in 1251, so U+0090 has no byte there
        // Longer texts: characters the code page holds around one it lacks and a broken sequence.
        {1252, "a\xC3\xB1\xE2\x82\xAC\xD0\x96" "b\xC3\xA9", "a\xF1\x80?b\xE9"},
        {1252, "\xC3\xB1\xC3x\xC3\xB1", "\xF1?x\xF1"},
        {1250, "\xC5\x99\xC3\xA1\xE2\x82\xAC", "\xF8\xE1\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromUtf8(c.codePage, c.utf8), c.bytes) << c.codePage << " " << c.utf8;
}

TEST(CodePageConversion, LongerTextsReadAsTheirBytesOneByOne)
{
    for (const int codePage : {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 437, 850}) {
        SCOPED_TRACE(codePage);
        std::string bytes;
        std::string oneByOne;
        for (int byte = 0x20; byte < 0x100; byte += 7) {
            bytes += static_cast<char>(byte);
            oneByOne += toUtf8(codePage, std::string(1, static_cast<char>(byte)));
        }
        // 1255 and 1258 join a letter and an accent after it: there the bytes read as a whole.
        if (codePage == 1255 || codePage == 1258)
            continue;
        EXPECT_EQ(toUtf8(codePage, bytes), oneByOne);
        EXPECT_EQ(fromUtf8(codePage, oneByOne), bytes);
    }
}

TEST(CodePageConversion, UnknownCodePageReadsHighBytesAsUndefined)
{
    EXPECT_FALSE(canConvert(4242));
    EXPECT_EQ(toUtf8(4242, "a\xE9"), "a\xC3\xA9");
    EXPECT_EQ(fromUtf8(4242, "a\xC3\xA9\xE2\x82\xAC"), "a\xE9?");
}

}  // namespace
}  // namespace text
