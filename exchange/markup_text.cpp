// MarkupText: elements written as text with the escaping save() uses.
#include "exchange/markup_text.h"

#include "exchange/detail/markup_escaping.h"

#include <algorithm>
#include <cassert>

namespace exchange {

// A new element first finishes its parent's start tag with '>', since the parent now has content.
void MarkupText::startElement(std::string_view name)
{
    closeStartTag();
    out_ += '<';
    out_ += name;
    // The name is kept so that endElement can write the matching end tag.
    open_.emplace_back(name);
    startTagOpen_ = true;
}

// This appends to out_ directly, so it lands inside a start tag only while startTagOpen_ is true.
void MarkupText::attribute(std::string_view name, std::string_view ansiValue)
{
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    detail::appendEscapedAttributeValue(out_, utf8Of(ansiValue));
    out_ += '"';
}

void MarkupText::plainAttribute(std::string_view name, std::string_view asciiValue)
{
    // The assert checks only in builds without NDEBUG; the value is always copied unescaped.
    assert(std::all_of(asciiValue.begin(), asciiValue.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80 && c != '"' && c != '&'
            && c != '<' && c != '>';
    }));
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    out_ += asciiValue;
    out_ += '"';
}

void MarkupText::text(std::string_view ansiText)
{
    // Returning before closeStartTag keeps an element holding only empty text eligible for the
    // short "/>" form.
    if (ansiText.empty())
        return;
    closeStartTag();
    detail::appendEscapedContent(out_, utf8Of(ansiText));
}

void MarkupText::endElement()
{
    // An element with nothing written since its start tag closes itself: startElement("a") then
    // endElement() gives "<a/>".
    if (startTagOpen_) {
        out_ += "/>";
        startTagOpen_ = false;
    } else {
        out_ += "</";
        out_ += open_.back();
        out_ += '>';
    }
    // Each call pairs with an earlier startElement, whose name is dropped here.
    open_.pop_back();
}

void MarkupText::clear()
{
    out_.clear();
    open_.clear();
    startTagOpen_ = false;
}

// ASCII reads the same in every code page and in UTF-8: most values skip the conversion.
std::string_view MarkupText::utf8Of(std::string_view ansi)
{
    // The returned view may point into converted_, so it is valid only until the next conversion;
    // the callers append it at once.
    for (const char c : ansi)
        if (static_cast<unsigned char>(c) >= 0x80) {
            converted_ = codePage_.toUtf8(ansi);
            return converted_;
        }
    return ansi;
}

void MarkupText::closeStartTag()
{
    if (startTagOpen_) {
        out_ += '>';
        startTagOpen_ = false;
    }
}

}  // namespace exchange
