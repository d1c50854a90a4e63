// The one rule over the system's converter: a byte the code page leaves undefined reads as the
// control character of the same number, and that character writes back as the byte. The system
// converters differ exactly there (glibc refuses such bytes, Windows maps some of them), so the
// rule is kept here, once, for both.
#include "text/code_page_conversion.h"

#include "text/detail/system_code_page.h"
#include "text/utf8.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <mutex>

namespace text {
namespace {

using detail::Direction;

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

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

std::string toUtf8(int codePage, std::string_view bytes)
{
    if (isAscii(bytes))
        return std::string(bytes);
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

std::string fromUtf8(int codePage, std::string_view utf8)
{
    if (isAscii(utf8))
        return std::string(utf8);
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

}  // namespace text
