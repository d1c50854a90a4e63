// Trimming, the conversion between UTF-8 and the ANSI code pages, their case folding, and the code
// page chosen for a locale.
#include "exchange/ansi_text.h"

#include "text/conversion_error.h"

#include <gtest/gtest.h>

namespace exchange {
namespace {

TEST(TrimValue, RemovesCodesZeroToThirtyTwoAtBothEndsOnly)
{
    struct Case {
        std::string value;
        std::string trimmed;
    };
    // The second input is built with an explicit length of 10 because its leading NUL would end a
    // C string. Its byte 0x7F is above 32 and stays, so trimming stops there and only the space
    // and 0x20 after it go. Bytes above 32, such as those of UTF-8 sequences, are never trimmed,
    // and blanks between words stay.
    const Case cases[] = {
        {"  palabra \t\r\n", "palabra"},
        {std::string("\0\x01\x1F x y\x7F \x20", 10), "x y\x7F"},
        {"\xC2\xA0nbsp\xC2\xA0", "\xC2\xA0nbsp\xC2\xA0"},  // a no-break space is no blank
        {"a \t b", "a \t b"},
        {" \t\n ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // PrintToString escapes the control bytes, so a failing input can be told apart in the
        // output.
        SCOPED_TRACE(testing::PrintToString(c.value));
        EXPECT_EQ(trimValue(c.value), c.trimmed);
    }
}

// One expected conversion: fromUtf8 of `utf8` must give `ansi`, and only rows marked roundTrip are
// also checked in the other direction.
struct ConversionCase {
    int codePage;
    std::string utf8;
    std::string ansi;
    bool roundTrip;  // ANSI back to UTF-8 gives `utf8` again
};

TEST(AnsiCodePage, ConvertsBetweenUtf8AndTheCodePage)
{
    // Each character the code page lacks, each invalid or cut UTF-8 sequence and an encoded
    // surrogate becomes one '?', so those rows cannot round trip. The four-byte clef sign, for
    // instance, yields a single '?'. Literals are split where a following letter such as 'b' would
    // otherwise be read as another hex digit of the escape.
    const ConversionCase cases[] = {
        {1252, "áéíóúÁÉÍÓÚñÑüÜ¿¡ºª", "\xE1\xE9\xED\xF3\xFA\xC1\xC9\xCD\xD3\xDA\xF1\xD1\xFC\xDC\xBF\xA1\xBA\xAA", true},
        {1252, "5 € ‘q’ Š Ÿ", "5 \x80 \x91q\x92 \x8A \x9F", true},
        {1252, "\xC2\xA0", "\xA0", true},
        {1252, "plain ASCII <&>", "plain ASCII <&>", true},
        // The five bytes Windows-1252 leaves undefined stand for the control characters of the same code.
        {1252, "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", "\x81\x8D\x8F\x90\x9D", true},
        {1252, "Ω α", "? ?", false},
        {1252, "clef 𝄞.", "clef ?.", false},
        {1252, "a\xFF" "b\xC3", "a?b?", false},         // invalid and cut UTF-8
        {1252, "\xE2\x82" "x\xED\xA0\x80y", "?x?y", false},  // cut sequence, encoded surrogate
        {1253, "αβγΩ ñ", "\xE1\xE2\xE3\xD9 ?", false},
        {1251, "Привет", "\xCF\xF0\xE8\xE2\xE5\xF2", true},
        {1250, "Łódź", "\xA3\xF3\x64\x9F", true},
        {1254, "şğİı", "\xFE\xF0\xDD\xFD", true},
        {1257, "ąčęėįšųūž", "\xE0\xE8\xE6\xEB\xE1\xF0\xF8\xFB\xFE", true},
        {1258, "Việt", "Vi\xEA\xF2t", true},  // a letter the code page holds only as base and accent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.codePage) + " " + c.utf8);
        const AnsiCodePage page(c.codePage);
        EXPECT_EQ(page.fromUtf8(c.utf8), c.ansi);
        if (c.roundTrip) {
            EXPECT_EQ(page.toUtf8(c.ansi), c.utf8);
        }
    }
}

// Bytes 1 to 255 of each code page from 1250 to 1258 must come out unchanged after going to UTF-8
// and back, so no byte is lost or merged with another on the way.
TEST(AnsiCodePage, EveryByteSurvivesTheWayThroughUtf8)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    for (int number = 1250; number <= 1258; ++number) {
        SCOPED_TRACE(number);
        const AnsiCodePage page(number);
        EXPECT_EQ(page.fromUtf8(page.toUtf8(all)), all);
    }
}

TEST(AnsiCodePage, RefusesACodePageItCannotConvert)
{
    // 1249 and 1259 sit just outside the accepted range 1250 to 1258. Construction must throw
    // ConversionError, and reaching the next line counts as a failure.
    for (int number : {437, 850, 932, 1249, 1259}) {
        try {
            AnsiCodePage page(number);
            ADD_FAILURE() << number << " accepted";
        } catch (const text::ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), "No se puede convertir texto a la página de códigos " + std::to_string(number));
        }
    }
}

TEST(AnsiCodePage, FoldsTheLettersOfItsCodePage)
{
    struct Case {
        int codePage;
        std::string utf8;
        std::string folded;
    };
    const Case cases[] = {
        {1252, "ÁÉÍÓÚÑÜÇ ŠŽŒŸ ABC xyz", "áéíóúñüç šžœÿ abc xyz"},
        {1252, "ß × ÷ 09 ¿? µ", "ß × ÷ 09 ¿? µ"},
        {1250, "ŁŚŹŻĆŃĘĄ", "łśźżćńęą"},
        {1251, "ЁЯҐ", "ёяґ"},
        {1253, "ΑΒΓΆΏΣ", "αβγάώσ"},
        {1254, "İIŞĞı", "iişğı"},  // the Unicode mapping, not the Turkish one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        const AnsiCodePage page(c.codePage);
        // Folding works on code-page bytes, so each input is encoded, folded and decoded.
        // Characters with no lowercase form in the page, such as ß, × and digits, come back
        // unchanged.
        EXPECT_EQ(page.toUtf8(page.foldCase(page.fromUtf8(c.utf8))), c.folded);
    }
}

TEST(AnsiCodePage, ChoosesTheWindowsCodePageOfTheLocaleLanguage)
{
    struct Case {
        const char* locale;
        int codePage;
    };
    // Only the language part of the name decides, compared without regard to case. Codeset
    // suffixes are ignored, the @latin modifier moves Serbian from 1251 to 1250, and C, POSIX,
    // empty and unknown names fall back to 1252.
    const Case cases[] = {
        {"es_ES.UTF-8", 1252}, {"en_US", 1252}, {"fr_FR@euro", 1252}, {"C", 1252}, {"POSIX", 1252},
        {"C.UTF-8", 1252}, {"", 1252}, {"xx_YY", 1252},
        {"el_GR.UTF-8", 1253}, {"EL_gr", 1253}, {"ru_RU.KOI8-R", 1251}, {"uk_UA", 1251}, {"sr_RS", 1251},
        {"sr_RS@latin", 1250}, {"pl_PL.ISO-8859-2", 1250}, {"cs_CZ", 1250}, {"hu", 1250},
        {"tr_TR.UTF-8", 1254}, {"he_IL", 1255}, {"ar_EG", 1256}, {"fa_IR", 1256},
        {"lt_LT", 1257}, {"lv_LV", 1257}, {"et_EE", 1257}, {"vi_VN", 1258},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(ansiCodePageForLocale(c.locale), c.codePage);
    }
}

}  // namespace
}  // namespace exchange
