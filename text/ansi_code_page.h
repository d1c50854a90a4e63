// Single-byte ANSI text in the code page of the user's locale, and its conversion to and from UTF-8.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace text {

// A Windows ANSI code page (1250 to 1258). Text inside the core is held in one of these.
class AnsiCodePage {
public:
    explicit AnsiCodePage(int number);  // throws text::ConversionError for a code page it cannot convert

    // The code page of the user's locale: on Windows the system's, elsewhere derived from
    // the locale's language as Windows does (es, en, fr... 1252; el 1253; ru 1251; pl, cs 1250); 1252 when unknown.
    static const AnsiCodePage& user();

    int number() const { return number_; }

    // UTF-8 to ANSI; a character the code page cannot hold becomes "?". Invalid UTF-8 bytes become "?".
    std::string fromUtf8(std::string_view utf8) const;
    // ANSI to UTF-8; a byte the code page leaves undefined maps to the character of the same code
    // (0x81 to the control character U+0081), and fromUtf8 maps that character back to the byte.
    std::string toUtf8(std::string_view ansi) const;
    // Lower-case letters of this code page, accented ones included ("Á" folds like "á").
    std::string foldCase(std::string_view ansi) const;

private:
    int number_;
    std::array<unsigned char, 256> lower_;  // each byte's lower-case letter, or the byte itself
};

// The ANSI code page Windows uses for a locale such as "es_ES.UTF-8", "el_GR" or "sr_RS@latin",
// chosen by its language; 1252 when the language is unknown.
int ansiCodePageForLocale(std::string_view locale);

}  // namespace text
