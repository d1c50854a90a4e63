// Single-byte ANSI text in the code page of the user's locale, and its conversion to and from UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace exchange {

// A Windows ANSI code page (1250 to 1258). Text inside the core is held in one of these.
class AnsiCodePage {
public:
    explicit AnsiCodePage(int number);  // throws profiles::ConversionError for a code page it cannot convert

    // The code page of the user's locale: on Windows the system's, elsewhere derived from
    // the locale's language as Windows does (es, en, fr... 1252; el 1253; ru 1251; pl, cs 1250); 1252 when unknown.
    static const AnsiCodePage& user();

    int number() const { return number_; }

    // UTF-8 to ANSI; a character the code page cannot hold becomes "?". Invalid UTF-8 bytes become "?".
    std::string fromUtf8(std::string_view utf8) const;
    // ANSI to UTF-8; the bytes a code page leaves undefined map to the control character of the same code.
    std::string toUtf8(std::string_view ansi) const;
    // Lower-case letters of this code page, accented ones included ("Á" folds like "á").
    std::string foldCase(std::string_view ansi) const;

private:
    int number_;
};

// Removes every character of code 0 to 32 from both ends; others (no-break space included) stay.
std::string_view trimValue(std::string_view text);

}  // namespace exchange
