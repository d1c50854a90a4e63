// A libxml2 encoding handler for windows-1252 that, unlike the C library's table, gives every byte
// a character, so a file holding one of the five undefined bytes still loads. Internal.
#pragma once

namespace exchange::detail {

// The character of a windows-1252 byte; the five undefined bytes give U+0081, U+008D, U+008F, U+0090, U+009D.
char32_t windows1252Character(unsigned char byte);

// Registers the handler under "windows-1252" and "cp1252" (any letter case). Call once.
void registerWindows1252Encoding();

}  // namespace exchange::detail
