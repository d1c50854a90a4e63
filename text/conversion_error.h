// The one error type of the conversion core: a Spanish text for the person, without the final full stop.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace text {

// Thrown by the document, the table engine, number conversions and the runs. what() is UTF-8.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& spanishText) : std::runtime_error(spanishText) {}
};

// "'%s' no es un valor entero válido": the one wording for a text that holds no whole number, wherever
// it was read (a table field, a document value, a clock text, the command line). `utf8Text` as shown.
inline std::string notAWholeNumber(std::string_view utf8Text)
{
    return "'" + std::string(utf8Text) + "' no es un valor entero válido";
}

}  // namespace text
