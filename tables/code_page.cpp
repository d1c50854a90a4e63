// Language driver ids and names, and byte translations built once per pair of code pages with iconv.
#include "tables/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace tables {
namespace {

// One row of kDrivers, which codePageOfDriver searches from the start.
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

// iconv for a single byte; nullopt when the source byte has no character in the target.
class Converter {
public:
    // iconv_open gives (iconv_t)-1 when the local iconv lacks either name; callers ask valid()
    // before converting.
    Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~Converter()
    {
        // Only a descriptor that opened is closed.
        if (valid()) iconv_close(cd_);
    }
    // Copying is deleted so that the one descriptor is closed exactly once.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle() { return cd_; }

    std::optional<std::string> convert(char byte)
    {
        char in[1] = {byte};
        char out[8];
        char* inPtr = in;
        char* outPtr = out;
        std::size_t inLeft = 1, outLeft = sizeof out;
        // Calling iconv with null buffers resets its shift state, so nothing left over from the
        // previous byte affects this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // A byte with no character in the target makes iconv return -1; a byte it kept back as
        // incomplete leaves inLeft at 1; both give nullopt.
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
            return std::nullopt;
        // The result may be more than one byte, as into UTF-8; callers that need a single byte
        // check its size.
        return std::string(out, outPtr);
    }

private:
    iconv_t cd_;
};

// 850 gives "CP850"; translationForNamed spells 28591 as "ISO-8859-1" instead.
std::string iconvName(int codePage) { return "CP" + std::to_string(codePage); }

// Maps each byte of code page `from` to the byte of the same character in `to`: bytes below 0x80
// stay as they are, all bytes stay as they are when the converter did not open, and a byte with no
// single-byte counterpart becomes '?'.
std::array<char, 256> byteTable(int to, int from)
{
    std::array<char, 256> table{};
    Converter conv(iconvName(to), iconvName(from));
    for (int b = 0; b < 256; ++b) {
        table[static_cast<std::size_t>(b)] = static_cast<char>(b);
        if (b < 0x80 || !conv.valid()) continue;
        const auto out = conv.convert(static_cast<char>(b));
        table[static_cast<std::size_t>(b)] = out && out->size() == 1 ? (*out)[0] : '?';
    }
    return table;
}

}  // namespace

// An id missing from kDrivers gives 0, read as no known code page.
int codePageOfDriver(std::uint8_t driverId)
{
    for (const auto& d : kDrivers)
        if (d.id == driverId) return d.codePage;
    return 0;
}

// "DB" then three characters: "DBWINUS0" gives 1252 and "DB437US0" gives 437; a name shorter than
// five characters, or with other characters there, gives 0.
int codePageOfDriverName(std::string_view name)
{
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

// The reverse of kDrivers for the ANSI pages only: 1250 gives 0xC8, and an OEM page or 0 gives 0.
std::uint8_t driverForCodePage(int ansiCodePage)
{
    for (const auto& [cp, id] : kDriverForAnsi)
        if (cp == ansiCodePage) return id;
    return 0;
}

bool isOemCodePage(int codePage)
{
    switch (codePage) {
    // Only these pages get a translation from translationFor.
    case 437: case 737: case 850: case 852: case 857: case 861: case 865: case 866:
        return true;
    default:
        return false;
    }
}

// Nothing to translate when the table's page is not one of the OEM pages or is already the ANSI
// page; each pair's tables are built once, under the mutex so concurrent first calls do not both
// insert, and the caller gets its own copy.
std::optional<ByteTranslation> translationFor(int tableCodePage, int ansiCodePage)
{
    if (!isOemCodePage(tableCodePage) || ansiCodePage == tableCodePage) return std::nullopt;
    static std::mutex mutex;
    static std::map<std::pair<int, int>, ByteTranslation> cache;
    std::lock_guard lock(mutex);
    const auto key = std::make_pair(tableCodePage, ansiCodePage);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, ByteTranslation{byteTable(ansiCodePage, tableCodePage), byteTable(tableCodePage, ansiCodePage)}).first;
    return it->second;
}

// Reads only the first line, drops spaces, tabs, dashes and underscores and upper-cases ASCII
// letters: "windows-1252" becomes "WINDOWS1252", the prefix is stripped to "1252", and 1252 is
// returned if iconv knows CP1252.
int codePageOfCpgText(std::string_view text)
{
    std::string name;
    for (const char c : text) {
        if (c == '\r' || c == '\n') break;
        if (c == ' ' || c == '\t' || c == '-' || c == '_') continue;  // "ANSI 1252", "windows-1252", "UTF_8"
        name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    if (name == "UTF8") return kUtf8CodePage;
    if (name == "ISO88591" || name == "88591" || name == "LATIN1") return 28591;
    // Only the first prefix that matches is removed.
    for (const std::string_view prefix : {"WINDOWS", "ANSI", "OEM", "IBM", "CP", "DOS"})
        if (name.starts_with(prefix)) {
            name.erase(0, prefix.size());
            break;
        }
    // At most five digits keep std::stoi in the range of int, so it cannot throw; "ANSI" alone
    // leaves an empty name and gives 0.
    if (name.empty() || name.size() > 5 || name.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int number = std::stoi(name);
    // A number counts only when iconv can open that page; the converter is closed straight away.
    return Converter(iconvName(number), "UTF-8").valid() ? number : 0;
}

std::optional<ByteTranslation> translationForNamed(int tableCodePage, int ansiCodePage)
{
    // No translation for an unknown page (0), UTF-8 or the ANSI page itself; OEM pages use the
    // cached tables, and any other page is built anew on each call.
    if (tableCodePage == 0 || tableCodePage == kUtf8CodePage || tableCodePage == ansiCodePage) return std::nullopt;
    if (isOemCodePage(tableCodePage)) return translationFor(tableCodePage, ansiCodePage);
    const std::string from = tableCodePage == 28591 ? "ISO-8859-1" : iconvName(tableCodePage);
    ByteTranslation t;
    Converter toAnsi(iconvName(ansiCodePage), from), fromAnsi(from, iconvName(ansiCodePage));
    for (int b = 0; b < 256; ++b) {
        const auto i = static_cast<std::size_t>(b);
        t.toAnsi[i] = t.fromAnsi[i] = static_cast<char>(b);
        if (b < 0x80) continue;
        // Unlike byteTable, a converter that did not open turns every byte from 0x80 up into '?'.
        const auto a = toAnsi.valid() ? toAnsi.convert(static_cast<char>(b)) : std::nullopt;
        const auto f = fromAnsi.valid() ? fromAnsi.convert(static_cast<char>(b)) : std::nullopt;
        t.toAnsi[i] = a && a->size() == 1 ? (*a)[0] : '?';
        t.fromAnsi[i] = f && f->size() == 1 ? (*f)[0] : '?';
    }
    return t;
}

// ASCII bytes are copied; each other sequence is converted whole, and one that has no single ANSI
// byte becomes a single '?'.
std::string utf8ToAnsi(std::string_view utf8, int ansiCodePage)
{
    Converter conv(iconvName(ansiCodePage), "UTF-8");
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // The lead byte gives the length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4; a stray
        // continuation byte (0x80 to 0xBF) gives 1 and, since only longer sequences are converted,
        // becomes '?'.
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // substr stops at the end of the text, so a sequence cut short there is incomplete, iconv
        // fails on it and it becomes '?'.
        std::string sequence(utf8.substr(i, length));
        char outBytes[8];
        char* inPtr = sequence.data();
        char* outPtr = outBytes;
        std::size_t inLeft = sequence.size(), outLeft = sizeof outBytes;
        const bool converted = length > 1 && conv.valid()
            && iconv(conv.handle(), &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0
            && outPtr - outBytes == 1;
        out += converted ? outBytes[0] : '?';
        // The step is clamped so that a cut-short sequence at the end cannot carry i past the
        // size.
        i += std::min(length, utf8.size() - i);
    }
    return out;
}

// Builds one table of 256 UTF-8 strings per code page, once, under the mutex, then replaces each
// byte by its entry.
std::string ansiToUtf8(std::string_view ansi, int ansiCodePage)
{
    static std::mutex mutex;
    static std::map<int, std::array<std::string, 256>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(ansiCodePage);
    if (it == cache.end()) {
        std::array<std::string, 256> table;
        Converter conv("UTF-8", iconvName(ansiCodePage));
        for (int b = 0; b < 256; ++b) {
            const auto out = b >= 0x80 && conv.valid() ? conv.convert(static_cast<char>(b)) : std::nullopt;
            if (out) {
                table[static_cast<std::size_t>(b)] = *out;
            } else if (b < 0x80) {
                table[static_cast<std::size_t>(b)] = std::string(1, static_cast<char>(b));
            } else {  // undefined in the code page: the character of the same code
                // The byte is taken as the code point of the same number: 0x81 becomes the bytes
                // C2 81.
                table[static_cast<std::size_t>(b)] = {static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))};
            }
        }
        it = cache.emplace(ansiCodePage, std::move(table)).first;
    }
    std::string utf8;
    utf8.reserve(ansi.size());
    // The lock is held until the whole text has been converted.
    for (unsigned char c : ansi) utf8 += it->second[c];
    return utf8;
}

}  // namespace tables
