// The one error type of the conversion core: a Spanish text for the person, without the final full stop.
#pragma once

#include <stdexcept>
#include <string>

namespace text {

// Thrown by the document, the table engine, number conversions and the runs. what() is UTF-8.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& spanishText) : std::runtime_error(spanishText) {}
};

}  // namespace text
