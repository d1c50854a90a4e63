// Code pages of dBase tables: the language driver byte and name, translation of OEM text to the
// ANSI code page in use, and ANSI text made UTF-8 for messages.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/code_page_conversion.h"

namespace tables {

using text::kUtf8CodePage;

// The code page a language driver id (byte 29, or a FoxPro code page mark) names; 0 when none or unknown.
int codePageOfDriver(std::uint8_t driverId);
// The code page a level 7 language driver name ("DBWINUS0", "DB850ES0") names; 0 when unknown.
int codePageOfDriverName(std::string_view name);
// The language driver id written for an ANSI code page (0x57 for 1252); 0 when dBase has none.
std::uint8_t driverForCodePage(int ansiCodePage);
// True for the DOS (OEM) code pages whose text is translated on read.
bool isOemCodePage(int codePage);

// Byte-for-byte translation between a table's OEM code page and the ANSI code page in use.
// A character the other code page lacks becomes "?".
struct ByteTranslation {
    std::array<char, 256> toAnsi{};
    std::array<char, 256> fromAnsi{};
};
// nullopt when the table's text needs no translation (an ANSI or unknown code page).
std::optional<ByteTranslation> translationFor(int tableCodePage, int ansiCodePage);

// The code page a shapefile-style .cpg file names ("UTF-8", "1252", "ANSI 1252", "CP850", "windows-1252",
// "ISO-8859-1" ..., letter case ignored); 65001 for UTF-8, 0 when unknown.
int codePageOfCpgText(std::string_view text);
// Like translationFor, for a code page named outside the header (a .cpg): any single-byte code page.
std::optional<ByteTranslation> translationForNamed(int tableCodePage, int ansiCodePage);
// UTF-8 text in the ANSI code page; a character it cannot hold, or a byte that is not UTF-8, becomes "?".
std::string utf8ToAnsi(std::string_view utf8, int ansiCodePage);

// ANSI text as UTF-8; bytes the code page leaves undefined become the character of the same code.
std::string ansiToUtf8(std::string_view ansi, int ansiCodePage);

}  // namespace tables
