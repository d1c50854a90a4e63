// The code-page conversion over the C library's iconv. Converters are kept open, one per thread,
// code page and direction, because opening one costs far more than converting a value. glibc
// refuses the bytes a code page leaves undefined; they are mapped here as Windows maps them.
#include "text/code_page_conversion.h"

#include "text/utf8.h"

#include <iconv.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace text {
namespace {

enum class Direction { ToUtf8, FromUtf8 };

// Called where iconv cannot convert `rest`: appends a replacement to `out` and returns how many
// bytes of `rest` it stands for (at least 1).
using Substitute = std::function<std::size_t(std::string_view rest, std::string& out)>;

const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);

std::string iconvName(int codePage)
{
    if (codePage == kLatin1CodePage)
        return "ISO-8859-1";
    if (codePage == kUtf8CodePage)
        return "UTF-8";
    return "CP" + std::to_string(codePage);
}

class Converter {
public:
    Converter(int codePage, Direction direction)
    {
        const std::string bytes = iconvName(codePage);
        cd_ = direction == Direction::ToUtf8 ? iconv_open("UTF-8", bytes.c_str()) : iconv_open(bytes.c_str(), "UTF-8");
    }
    ~Converter()
    {
        if (cd_ != kInvalid)
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t handle() const { return cd_; }

private:
    iconv_t cd_;
};

iconv_t converterFor(int codePage, Direction direction)
{
    thread_local std::map<std::pair<int, Direction>, std::unique_ptr<Converter>> converters;
    auto& slot = converters[{codePage, direction}];
    if (!slot)
        slot = std::make_unique<Converter>(codePage, direction);
    return slot->handle();
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Converts `in` with the calling thread's converter for the code page (which must be valid);
// never fails on input.
std::string iconvConvert(int codePage, Direction direction, std::string_view in, const Substitute& substitute)
{
    iconv_t cd = converterFor(codePage, direction);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);

    std::string out(in.size() * 2 + 16, '\0');
    std::size_t used = 0;
    char* inPtr = const_cast<char*>(in.data());  // iconv's signature; it does not write the input
    std::size_t inLeft = in.size();

    // Runs one iconv step into the free part of `out`; nullptr input flushes what the converter
    // holds back (the 1255 and 1258 converters keep a base letter until they see its accent).
    auto step = [&](bool flush) {
        char* outPtr = out.data() + used;
        std::size_t outLeft = out.size() - used;
        const std::size_t result = flush ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft)
                                         : iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        used = out.size() - outLeft;
        return result == static_cast<std::size_t>(-1) ? error : 0;
    };
    auto grow = [&] { out.resize(out.size() * 2); };

    while (true) {
        const int error = inLeft == 0 ? 0 : step(false);
        if (error == E2BIG) {
            grow();
            continue;
        }
        while (step(true) == E2BIG)
            grow();
        if (error == 0 && inLeft == 0)
            break;
        if (error != EILSEQ && error != EINVAL && error != 0)
            break;  // nothing else is documented; keep what was converted
        std::string replacement;
        const std::size_t consumed = substitute(std::string_view(inPtr, inLeft), replacement);
        out.resize(std::max(out.size(), used + replacement.size()));
        out.replace(used, replacement.size(), replacement);
        used += replacement.size();
        const std::size_t skipped = std::clamp<std::size_t>(consumed, 1, inLeft);
        inPtr += skipped;
        inLeft -= skipped;
    }
    out.resize(used);
    return out;
}

// The bytes above 0x7F that iconv refuses to read in the code page; all of them when it cannot convert it.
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
            iconvConvert(codePage, Direction::ToUtf8, std::string(1, static_cast<char>(byte)),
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
    return codePage != kUtf8CodePage && converterFor(codePage, Direction::ToUtf8) != kInvalid
        && converterFor(codePage, Direction::FromUtf8) != kInvalid;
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
    return iconvConvert(codePage, Direction::ToUtf8, bytes, sameNumber);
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
    return iconvConvert(codePage, Direction::FromUtf8, utf8, ownByteOrQuestionMark);
}

}  // namespace text
