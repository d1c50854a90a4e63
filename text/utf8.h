// Reading and writing single UTF-8 sequences. Shared by the text, the document and the table engine.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

struct Utf8Sequence {
    char32_t character = 0;
    std::size_t length = 1;  // bytes taken; for an invalid sequence, the bytes to skip (at least 1)
    bool valid = false;
};

// Reads the sequence at the start of `text` (not empty). Overlong forms, surrogates and code points
// above U+10FFFF are invalid; an invalid sequence spans its lead byte and the continuation bytes it has.
inline Utf8Sequence readUtf8(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return {};
    }
    std::size_t i = 1;
    for (; i < length && i < text.size(); ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return {0, i, false};
        c = (c << 6) | (next & 0x3F);
    }
    if (i < length)
        return {0, i, false};
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    const bool outside = (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF;
    if (overlong || outside)
        return {0, length, false};
    return {c, length, true};
}

inline void appendUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace text
