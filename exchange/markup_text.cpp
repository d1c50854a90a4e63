// MarkupText: libxml2's escaping for a document that has an encoding, which a saved document always has.
#include "exchange/markup_text.h"

namespace exchange {
namespace {

void appendAttributeValue(std::string& out, std::string_view utf8)
{
    for (const char c : utf8) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        case '\t': out += "&#9;"; break;
        default: out += c;
        }
    }
}

void appendContent(std::string& out, std::string_view utf8)
{
    for (const char c : utf8) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
}

}  // namespace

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
    appendAttributeValue(out_, converted_);
    out_ += '"';
}

void MarkupText::text(std::string_view ansiText)
{
    if (ansiText.empty())
        return;
    closeStartTag();
    converted_ = codePage_.toUtf8(ansiText);
    appendContent(out_, converted_);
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
