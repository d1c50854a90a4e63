// AnsiCodePage: conversions between UTF-8 and one Windows code page, and its case folding.
#include "exchange/ansi_text.h"

#include "exchange/letter_case.h"
#include "exchange/utf8.h"
#include "profiles/conversion_error.h"
#include "text/code_page_conversion.h"

#include <algorithm>

namespace exchange {
namespace {

bool isAscii(std::string_view text)
{
    // Every code page this class accepts (1250 to 1258) shares ASCII below 0x80, so pure-ASCII
    // text needs no conversion in either direction.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

AnsiCodePage::AnsiCodePage(int number) : number_(number)
{
    // Only the Windows code pages 1250 to 1258 that the text library knows are accepted; any other
    // number throws before the tables are built.
    if (number < 1250 || number > 1258 || !text::codePageKnown(number))
        throw profiles::ConversionError("No se puede convertir texto a la página de códigos "
                                        + std::to_string(number));

    for (int byte = 0x80; byte < 0x100; ++byte) {
        bool undefined = false;
        // Each high byte is converted alone. If the library calls the fallback, the byte has no
        // character in this code page, and undefined_ records it.
        text::convertCodePage(number_, text::Direction::AnsiToUtf8, std::string(1, static_cast<char>(byte)),
                             [&](std::string_view, std::string&) {
                                 undefined = true;
                                 return std::size_t{1};
                             });
        undefined_[byte] = undefined;
    }

    // lower_ starts as identity for every byte. Undefined bytes, bytes that decode to more than
    // one character, and letters without a lower form keep that identity.
    for (int byte = 0; byte < 0x100; ++byte) {
        lower_[byte] = static_cast<unsigned char>(byte);
        if (undefined_[byte])
            continue;
        const std::string utf8 = toUtf8(std::string(1, static_cast<char>(byte)));
        const detail::Utf8Sequence letter = detail::readUtf8(utf8);
        const char32_t lower = detail::lowerLetter(letter.character);
        if (letter.length != utf8.size() || lower == letter.character)
            continue;
        std::string lowerUtf8;
        detail::appendUtf8(lower, lowerUtf8);
        bool held = true;
        // The lower form is converted back and kept only when it converts whole into one byte. For
        // example, in 1252 'É' (0xC9) becomes 0xE9 when lowerLetter yields 'é'. A lower form
        // outside the code page leaves the byte unchanged.
        const std::string ansi = text::convertCodePage(number_, text::Direction::Utf8ToAnsi, lowerUtf8,
                                                      [&](std::string_view rest, std::string&) {
                                                          held = false;
                                                          return rest.size();
                                                      });
        if (held && ansi.size() == 1)
            lower_[byte] = static_cast<unsigned char>(ansi[0]);
    }
}

std::string AnsiCodePage::toUtf8(std::string_view ansi) const
{
    if (isAscii(ansi))
        return std::string(ansi);
    return text::convertCodePage(number_, text::Direction::AnsiToUtf8, ansi,
                                [](std::string_view rest, std::string& out) {
                                    // An undefined byte becomes the code point of the same value,
                                    // so no byte is lost.
                                    detail::appendUtf8(static_cast<unsigned char>(rest[0]), out);
                                    return std::size_t{1};
                                });
}

std::string AnsiCodePage::fromUtf8(std::string_view utf8) const
{
    if (isAscii(utf8))
        return std::string(utf8);
    return text::convertCodePage(number_, text::Direction::Utf8ToAnsi, utf8,
                                [this](std::string_view rest, std::string& out) {
                                    const detail::Utf8Sequence s = detail::readUtf8(rest);
                                    // This is the reverse of toUtf8's fallback: a code point below
                                    // 0x100 whose byte is undefined here goes back to that byte.
                                    // Anything else unconvertible, or invalid UTF-8, becomes '?'.
                                    const bool ownByte = s.valid && s.character < 0x100 && undefined_[s.character];
                                    out += ownByte ? static_cast<char>(s.character) : '?';
                                    return s.length;
                                });
}

std::string AnsiCodePage::foldCase(std::string_view ansi) const
{
    // Folding maps byte by byte through lower_, so the result has the input's length.
    std::string folded(ansi);
    for (char& c : folded)
        c = static_cast<char>(lower_[static_cast<unsigned char>(c)]);
    return folded;
}

}  // namespace exchange
