// Single-byte code pages (the Windows ANSI ones, the DOS ones, ISO-8859-1) to and from UTF-8.
// One rule on every platform, Windows' own: a byte the code page leaves undefined reads as the
// control character of the same number (0x81 as U+0081), and that character writes back as the byte.
#pragma once

#include <string>
#include <string_view>

namespace text {

inline constexpr int kUtf8CodePage = 65001;
inline constexpr int kLatin1CodePage = 28591;

// True when this platform converts the code page both ways.
bool canConvert(int codePage);

// True when the code page gives the byte a character of its own (every byte below 0x80 does).
bool definesByte(int codePage, unsigned char byte);

// Bytes of the code page as UTF-8. A code page that cannot be converted reads every byte above
// 0x7F as undefined.
std::string toUtf8(int codePage, std::string_view bytes);

// UTF-8 as bytes of the code page; a character the code page cannot hold, or bytes that are not
// UTF-8, become "?".
std::string fromUtf8(int codePage, std::string_view utf8);

}  // namespace text
