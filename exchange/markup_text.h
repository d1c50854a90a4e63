// Elements of a result written straight as text, in the very form ExchangeDocument::save() gives an
// element tree, for results too large to hold as a tree (a node costs hundreds of bytes).
#pragma once

#include "exchange/ansi_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace exchange {

class MarkupText {
public:
    explicit MarkupText(const AnsiCodePage& codePage) : codePage_(codePage) {}

    void startElement(std::string_view name);
    // An attribute of the element just started; the value is ANSI text, escaped as save() escapes it.
    void attribute(std::string_view name, std::string_view ansiValue);
    // An attribute whose value the program itself writes (a name, a number): ASCII without a character
    // to escape, so it goes out as it is, the same bytes attribute() would give.
    void plainAttribute(std::string_view name, std::string_view asciiValue);
    // Text content (ANSI) of the open element; empty text adds nothing, as Element::addText.
    void text(std::string_view ansiText);
    // Closes the open element: "/>" when nothing was put inside it.
    void endElement();

    // The markup so far, UTF-8; save() passes it through the document's encoder like any other text.
    const std::string& utf8() const { return out_; }
    void clear();

private:
    void closeStartTag();
    std::string_view utf8Of(std::string_view ansi);

    AnsiCodePage codePage_;  // a copy: a temporary code page may be passed
    std::string out_;
    std::string converted_;
    std::vector<std::string> open_;
    bool startTagOpen_ = false;
};

}  // namespace exchange
