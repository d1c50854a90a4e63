// AnsiCodePage: conversions between UTF-8 and one Windows code page, and its case folding.
#include "text/ansi_code_page.h"

#include "text/code_page_conversion.h"
#include "text/conversion_error.h"
#include "text/detail/letter_case.h"
#include "text/utf8.h"

namespace text {

// Fills lower_ once, so that foldCase is a table lookup per byte. Every byte starts mapped to
// itself and keeps that unless a defined letter has a lower case the code page also holds.
AnsiCodePage::AnsiCodePage(int number) : number_(number)
{
    // Only 1250 to 1258 are accepted, and only where the platform converts them both ways.
    if (number < 1250 || number > 1258 || !canConvert(number))
        throw ConversionError("No se puede convertir texto a la página de códigos " + std::to_string(number));

    for (int byte = 0; byte < 0x100; ++byte) {
        lower_[byte] = static_cast<unsigned char>(byte);
        if (!definesByte(number_, static_cast<unsigned char>(byte)))
            continue;  // its stand-in character may be a letter (0xDB as "Û"), but the byte is none
        const std::string utf8 = toUtf8(std::string(1, static_cast<char>(byte)));
        const Utf8Sequence letter = readUtf8(utf8);
        const char32_t lower = detail::lowerLetter(letter.character);
        // A byte that reads as more than one character, or whose character has no different lower
        // case, keeps itself.
        if (letter.length != utf8.size() || lower == letter.character)
            continue;
        std::string lowerUtf8;
        appendUtf8(lower, lowerUtf8);
        const std::string ansi = fromUtf8(lowerUtf8);
        // The lower case must come back as exactly one byte; "?" means the code page has no place
        // for it, so the byte stays as it is.
        if (ansi.size() == 1 && ansi != "?")
            lower_[byte] = static_cast<unsigned char>(ansi[0]);
    }
}

std::string AnsiCodePage::toUtf8(std::string_view ansi) const { return text::toUtf8(number_, ansi); }

std::string AnsiCodePage::fromUtf8(std::string_view utf8) const { return text::fromUtf8(number_, utf8); }

std::string AnsiCodePage::foldCase(std::string_view ansi) const
{
    std::string folded(ansi);
    // Each byte folds on its own, so the result is as long as the input.
    for (char& c : folded)
        c = static_cast<char>(lower_[static_cast<unsigned char>(c)]);
    return folded;
}

}  // namespace text
