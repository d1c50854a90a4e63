// Language driver ids and names, and byte translations built once per pair of code pages.
#include "dbf/code_page.h"

#include "text/ascii_case.h"
#include "text/code_page_conversion.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace tables {
namespace {

// One row of kDrivers: a driver id and the code page it names; several ids share a code page.
struct DriverId {
    std::uint8_t id;
    int codePage;
};

// Language driver ids and FoxPro code page marks share one space of numbers.
constexpr DriverId kDrivers[] = {
    {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x08, 865},  {0x09, 437},  {0x0A, 850},  {0x0B, 437},
    {0x0D, 437},  {0x0E, 850},  {0x0F, 437},  {0x10, 850},  {0x11, 437},  {0x12, 850},  {0x14, 850},
    {0x15, 437},  {0x16, 850},  {0x18, 437},  {0x19, 437},  {0x1A, 850},  {0x1B, 437},  {0x1D, 850},
    {0x25, 850},  {0x37, 850},  {0x40, 852},  {0x57, 1252}, {0x58, 1252}, {0x59, 1252}, {0x64, 852},
    {0x65, 866},  {0x66, 865},  {0x67, 861},  {0x6A, 737},  {0x6B, 857},  {0x7C, 874},  {0x7D, 1255},
    {0x7E, 1256}, {0xC8, 1250}, {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253},
};

// The driver written for each ANSI code page: the first id of the table that names it, 0x57 for 1252.
constexpr std::pair<int, std::uint8_t> kDriverForAnsi[] = {
    {1252, 0x57}, {1250, 0xC8}, {1251, 0xC9}, {1253, 0xCB}, {1254, 0xCA}, {1255, 0x7D}, {1256, 0x7E}, {874, 0x7C},
};

// Each byte of `from` as the byte of `to` with the same character, "?" where `to` lacks it.
std::array<char, 256> byteTable(int to, int from)
{
    // Bytes below 0x80 map to themselves; each higher byte goes from `from` to UTF-8 and then to
    // `to`, and is kept only when it comes back as exactly one byte.
    std::array<char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[static_cast<std::size_t>(b)] = static_cast<char>(b);
        if (b < 0x80) continue;
        const std::string out = text::fromUtf8(to, text::toUtf8(from, std::string(1, static_cast<char>(b))));
        table[static_cast<std::size_t>(b)] = out.size() == 1 ? out[0] : '?';
    }
    return table;
}

}  // namespace

int codePageOfDriver(std::uint8_t driverId)
{
    // Linear scan of kDrivers; an id not listed gives 0.
    for (const auto& d : kDrivers)
        if (d.id == driverId) return d.codePage;
    return 0;
}

int codePageOfDriverName(std::string_view name)
{
    // The three characters after "DB" are "WIN" for the Windows driver (1252) or an OEM code page
    // number, so "DB850ES0" gives 850; any other number, or a name shorter than five characters,
    // gives 0.
    if (name.size() < 5 || name.substr(0, 2) != "DB") return 0;
    if (name.substr(2, 3) == "WIN") return 1252;
    const std::string_view digits = name.substr(2, 3);
    if (digits == "437") return 437;
    if (digits == "850") return 850;
    if (digits == "852") return 852;
    if (digits == "865") return 865;
    if (digits == "866") return 866;
    return 0;
}

std::uint8_t driverForCodePage(int ansiCodePage)
{
    // Only the eight ANSI code pages listed have a driver id; any other page, OEM pages included,
    // gives 0.
    for (const auto& [cp, id] : kDriverForAnsi)
        if (cp == ansiCodePage) return id;
    return 0;
}

bool isOemCodePage(int codePage)
{
    // Only these eight pages get a byte translation from translationFor.
    switch (codePage) {
    case 437: case 737: case 850: case 852: case 857: case 861: case 865: case 866:
        return true;
    default:
        return false;
    }
}

std::optional<ByteTranslation> translationFor(int tableCodePage, int ansiCodePage)
{
    // Nothing to translate for ANSI or unknown (0) table pages, or when the table already uses the
    // ANSI page in use.
    if (!isOemCodePage(tableCodePage) || ansiCodePage == tableCodePage) return std::nullopt;
    // Each (table page, ANSI page) pair is built once and kept for the rest of the run; the mutex
    // guards this shared cache when called from more than one thread.
    static std::mutex mutex;
    static std::map<std::pair<int, int>, ByteTranslation> cache;
    std::lock_guard lock(mutex);
    const auto key = std::make_pair(tableCodePage, ansiCodePage);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, ByteTranslation{byteTable(ansiCodePage, tableCodePage), byteTable(tableCodePage, ansiCodePage)}).first;
    // The cached tables are copied into the returned optional, so the caller holds its own copy.
    return it->second;
}

int codePageOfCpgText(std::string_view text)
{
    std::string name;
    for (const char c : text) {
        // Only the first line counts, and separators are dropped before comparing, so
        // "windows-1252", "Windows 1252" and "WINDOWS_1252" all become "WINDOWS1252".
        if (c == '\r' || c == '\n') break;
        if (c == ' ' || c == '\t' || c == '-' || c == '_') continue;  // "ANSI 1252", "windows-1252", "UTF_8"
        name += text::upperAscii(c);
    }
    if (name == "UTF8") return kUtf8CodePage;
    if (name == "ISO88591" || name == "88591" || name == "LATIN1") return 28591;
    // At most one prefix is removed, leaving the bare number: "CP850" becomes "850".
    for (const std::string_view prefix : {"WINDOWS", "ANSI", "OEM", "IBM", "CP", "DOS"})
        if (name.starts_with(prefix)) {
            name.erase(0, prefix.size());
            break;
        }
    // Allowing at most five digits keeps std::stoi in range; the number must then be a code page
    // the converter handles, or 0 is returned.
    if (name.empty() || name.size() > 5 || name.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int number = std::stoi(name);
    return text::canConvert(number) ? number : 0;
}

std::optional<ByteTranslation> translationForNamed(int tableCodePage, int ansiCodePage)
{
    // Unknown (0) and UTF-8 pages get no byte table, since UTF-8 is not a single-byte code page.
    if (tableCodePage == 0 || tableCodePage == kUtf8CodePage || tableCodePage == ansiCodePage) return std::nullopt;
    if (isOemCodePage(tableCodePage)) return translationFor(tableCodePage, ansiCodePage);
    // Non-OEM pages named by a .cpg get fresh tables on each call instead of going through the
    // cache.
    return ByteTranslation{byteTable(ansiCodePage, tableCodePage), byteTable(tableCodePage, ansiCodePage)};
}

std::string utf8ToAnsi(std::string_view utf8, int ansiCodePage) { return text::fromUtf8(ansiCodePage, utf8); }

std::string ansiToUtf8(std::string_view ansi, int ansiCodePage) { return text::toUtf8(ansiCodePage, ansi); }

}  // namespace tables
