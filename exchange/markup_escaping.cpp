// Escaping as libxml2 saves text and attribute values.
#include "exchange/markup_escaping.h"

namespace exchange::detail {

void appendEscapedAttributeValue(std::string& out, std::string_view utf8)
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

void appendEscapedContent(std::string& out, std::string_view utf8)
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


}  // namespace exchange::detail
