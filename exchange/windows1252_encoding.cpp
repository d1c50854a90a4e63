// The windows-1252 handler libxml2 uses to read and write documents that declare that encoding.
#include "exchange/detail/windows1252_encoding.h"

#include <libxml/encoding.h>

#include <array>

namespace exchange::detail {
namespace {

// 0x80 to 0x9F; every other byte is the Latin-1 character of the same code.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteFor(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

// libxml2's input contract: convert as much as fits, report bytes read and written, return the count written.
int windows1252ToUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    if (in == nullptr) {
        *outlen = 0;
        *inlen = 0;
        return 0;
    }
    unsigned char* o = out;
    unsigned char* const outEnd = out + *outlen;
    const unsigned char* i = in;
    const unsigned char* const inEnd = in + *inlen;
    for (; i < inEnd; ++i) {
        const char32_t c = windows1252Character(*i);
        const int needed = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (outEnd - o < needed)
            break;
        if (needed == 1) {
            *o++ = static_cast<unsigned char>(c);
        } else if (needed == 2) {
            *o++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            *o++ = static_cast<unsigned char>(0xE0 | (c >> 12));
            *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
    }
    *outlen = static_cast<int>(o - out);
    *inlen = static_cast<int>(i - in);
    return *outlen;
}

// libxml2's output contract: on a character without a byte, stop before it and return -2;
// libxml2 then writes it as a character reference and calls again with the rest.
int utf8ToWindows1252(unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    if (in == nullptr) {
        *outlen = 0;
        *inlen = 0;
        return 0;
    }
    unsigned char* o = out;
    unsigned char* const outEnd = out + *outlen;
    const unsigned char* i = in;
    const unsigned char* const inEnd = in + *inlen;
    int result = 0;
    while (i < inEnd && o < outEnd) {
        const unsigned char lead = *i;
        const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0) {
            result = -2;
            break;
        }
        if (inEnd - i < length)
            break;  // the rest of this sequence comes with the next call
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k)
            c = (c << 6) | (i[k] & 0x3F);
        const int byte = byteFor(c);
        if (byte < 0) {
            result = -2;
            break;
        }
        *o++ = static_cast<unsigned char>(byte);
        i += length;
    }
    *outlen = static_cast<int>(o - out);
    *inlen = static_cast<int>(i - in);
    return result < 0 ? result : *outlen;
}

}  // namespace

char32_t windows1252Character(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : byte;
}

void registerWindows1252Encoding()
{
    // Registered handlers are looked up by their upper-cased name before iconv is asked.
    xmlNewCharEncodingHandler("windows-1252", windows1252ToUtf8, utf8ToWindows1252);
    xmlAddEncodingAlias("WINDOWS-1252", "CP1252");
}

}  // namespace exchange::detail
