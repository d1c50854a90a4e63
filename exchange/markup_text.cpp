// MarkupText: elements written as text with the escaping save() uses.
#include "exchange/markup_text.h"

#include "exchange/markup_escaping.h"

namespace exchange {

void MarkupText::startElement(std::string_view name)
{
    closeStartTag();
    out_ += '<';
    out_ += name;
    open_.emplace_back(name);
    startTagOpen_ = true;
}

void MarkupText::attribute(std::string_view name, std::string_view ansiValue)
{
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    converted_ = codePage_.toUtf8(ansiValue);
    detail::appendEscapedAttributeValue(out_, converted_);
    out_ += '"';
}

void MarkupText::text(std::string_view ansiText)
{
    if (ansiText.empty())
        return;
    closeStartTag();
    converted_ = codePage_.toUtf8(ansiText);
    detail::appendEscapedContent(out_, converted_);
}

void MarkupText::endElement()
{
    if (startTagOpen_) {
        out_ += "/>";
        startTagOpen_ = false;
    } else {
        out_ += "</";
        out_ += open_.back();
        out_ += '>';
    }
    open_.pop_back();
}

void MarkupText::clear()
{
    out_.clear();
    open_.clear();
    startTagOpen_ = false;
}

void MarkupText::closeStartTag()
{
    if (startTagOpen_) {
        out_ += '>';
        startTagOpen_ = false;
    }
}

}  // namespace exchange
