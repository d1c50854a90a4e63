// The one rule over the system's converter: a byte the code page leaves undefined reads as the
// control character of the same number, and that character writes back as the byte. The system
// converters differ exactly there (glibc refuses such bytes, Windows maps some of them), so the
// rule is kept here, once, for both.
#include "text/code_page_conversion.h"

#include "text/detail/system_code_page.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace text {
namespace {

using detail::Direction;

// The bytes above 0x7F that the system refuses to read in the code page; all of them when it cannot convert it.
const std::bitset<256>& undefinedBytes(int codePage)
{
    static std::mutex mutex;
    static std::map<int, std::bitset<256>> known;
    std::lock_guard lock(mutex);
    const auto found = known.find(codePage);
    if (found != known.end())
        return found->second;
    std::bitset<256> undefined;
    const bool convertible = canConvert(codePage);
    for (int byte = 0x80; byte < 0x100; ++byte) {
        bool refused = !convertible;
        if (convertible)
            detail::systemConvert(codePage, Direction::ToUtf8, std::string(1, static_cast<char>(byte)),
                         [&](std::string_view, std::string&) {
                             refused = true;
                             return std::size_t{1};
                         });
        undefined[static_cast<std::size_t>(byte)] = refused;
    }
    return known.emplace(codePage, undefined).first->second;
}

}  // namespace

bool canConvert(int codePage)
{
    return codePage != kUtf8CodePage && detail::systemConverts(codePage);
}

bool definesByte(int codePage, unsigned char byte) { return !undefinedBytes(codePage)[byte]; }

namespace {

std::string toUtf8ThroughSystem(int codePage, std::string_view bytes)
{
    const auto sameNumber = [](std::string_view rest, std::string& out) {
        appendUtf8(static_cast<unsigned char>(rest[0]), out);
        return std::size_t{1};
    };
    if (!canConvert(codePage)) {
        std::string out;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            sameNumber(bytes.substr(i), out);
        return out;
    }
    return detail::systemConvert(codePage, Direction::ToUtf8, bytes, sameNumber);
}

std::string fromUtf8ThroughSystem(int codePage, std::string_view utf8)
{
    const std::bitset<256>& undefined = undefinedBytes(codePage);
    const auto ownByteOrQuestionMark = [&undefined](std::string_view rest, std::string& out) {
        const Utf8Sequence s = readUtf8(rest);
        const bool ownByte = s.valid && s.character < 0x100 && undefined[s.character];
        out += ownByte ? static_cast<char>(s.character) : '?';
        return s.length;
    };
    if (!canConvert(codePage)) {
        std::string out;
        for (std::size_t i = 0; i < utf8.size();) {
            if (static_cast<unsigned char>(utf8[i]) < 0x80)
                out += utf8[i++];
            else
                i += ownByteOrQuestionMark(utf8.substr(i), out);
        }
        return out;
    }
    return detail::systemConvert(codePage, Direction::FromUtf8, utf8, ownByteOrQuestionMark);
}

// A code page whose bytes convert one by one, as a table the system's converter filled once: calling
// the converter for every value was most of the time an inbound run spent converting. 1255 and 1258
// are left to the converter, which joins a letter and the accent after it.
struct ByteTable {
    std::array<std::string, 128> utf8;               // bytes 0x80 to 0xFF, as toUtf8 gives them alone
    std::unordered_map<char32_t, char> byteOf;       // each of those characters, as fromUtf8 gives it
    std::array<std::int16_t, 0x800> byteOfBelow800;  // the same for U+0000 to U+07FF, -1 for none
};

const ByteTable* byteTableFor(int codePage)
{
    if (codePage == 1255 || codePage == 1258 || codePage == kUtf8CodePage)
        return nullptr;
    thread_local int lastCodePage = 0;
    thread_local const ByteTable* last = nullptr;
    if (codePage == lastCodePage)
        return last;
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<ByteTable>> tables;
    std::lock_guard lock(mutex);
    auto& table = tables[codePage];
    if (!table) {
        table = std::make_unique<ByteTable>();
        for (int byte = 0x80; byte < 0x100; ++byte) {
            std::string& utf8 = table->utf8[static_cast<std::size_t>(byte - 0x80)];
            utf8 = toUtf8ThroughSystem(codePage, std::string(1, static_cast<char>(byte)));
            const Utf8Sequence character = readUtf8(utf8);
            if (!character.valid || character.length != utf8.size())
                continue;  // not one character: such a byte is left to the converter
            const std::string back = fromUtf8ThroughSystem(codePage, utf8);
            if (back.size() == 1)
                table->byteOf.emplace(character.character, back[0]);
        }
        table->byteOfBelow800.fill(-1);
        for (const auto& [character, byte] : table->byteOf)
            if (character < 0x800)
                table->byteOfBelow800[character] = static_cast<unsigned char>(byte);
    }
    lastCodePage = codePage;
    last = table.get();
    return last;
}

}  // namespace

namespace {

// Where the first byte above 0x7F stands; the size when there is none.
std::size_t firstNonAscii(std::string_view text, std::size_t from = 0)
{
    while (from < text.size() && static_cast<unsigned char>(text[from]) < 0x80)
        ++from;
    return from;
}

}  // namespace

std::string toUtf8(int codePage, std::string_view bytes)
{
    std::size_t at = firstNonAscii(bytes);
    if (at == bytes.size())
        return std::string(bytes);
    const ByteTable* table = byteTableFor(codePage);
    if (table == nullptr)
        return toUtf8ThroughSystem(codePage, bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    out.append(bytes.data(), at);
    while (at < bytes.size()) {
        out += table->utf8[static_cast<unsigned char>(bytes[at]) - 0x80u];
        const std::size_t next = firstNonAscii(bytes, ++at);
        out.append(bytes.data() + at, next - at);  // the ASCII run that follows, as it is
        at = next;
    }
    return out;
}

std::string fromUtf8(int codePage, std::string_view utf8)
{
    std::size_t at = firstNonAscii(utf8);
    if (at == utf8.size())
        return std::string(utf8);
    const ByteTable* table = byteTableFor(codePage);
    if (table == nullptr)
        return fromUtf8ThroughSystem(codePage, utf8);
    std::string out;
    out.reserve(utf8.size());
    out.append(utf8.data(), at);
    while (at < utf8.size()) {
        const Utf8Sequence s = readUtf8(utf8.substr(at));
        int byte = -1;
        if (s.valid && s.character < 0x800) {
            byte = table->byteOfBelow800[s.character];
        } else if (s.valid) {
            const auto found = table->byteOf.find(s.character);
            byte = found == table->byteOf.end() ? -1 : static_cast<unsigned char>(found->second);
        }
        if (byte < 0)
            return fromUtf8ThroughSystem(codePage, utf8);  // a character the table does not hold, or not UTF-8
        out += static_cast<char>(byte);
        at += s.length;
        const std::size_t next = firstNonAscii(utf8, at);
        out.append(utf8.data() + at, next - at);
        at = next;
    }
    return out;
}

}  // namespace text
