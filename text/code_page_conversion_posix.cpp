// The system's code-page converter on POSIX: the C library's iconv. Converters are kept open, one
// per thread, code page and direction, because opening one costs far more than converting a value.
// glibc refuses the bytes a code page leaves undefined; the caller maps them as Windows does. Where
// glibc leaves undefined a byte Windows defines, Windows' character is given here.
#include "text/detail/system_code_page.h"

#include "text/code_page_conversion.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace text::detail {
namespace {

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

// Bytes to which Windows gives a character that the C library's tables leave undefined. Windows is
// the reference: Horvane and the regional system write these files there.
struct WindowsOnlyByte {
    int codePage;
    char byte;
    std::string_view utf8;
};
constexpr WindowsOnlyByte kWindowsOnlyBytes[] = {
    {1255, '\xCA', "\xD6\xBA"},  // HEBREW POINT HOLAM HASER FOR VAV
};

// The caller's substitute, after the bytes above.
Substitute withWindowsOnlyBytes(int codePage, Direction direction, const Substitute& substitute)
{
    return [codePage, direction, &substitute](std::string_view rest, std::string& out) -> std::size_t {
        for (const auto& extra : kWindowsOnlyBytes) {
            if (extra.codePage != codePage)
                continue;
            if (direction == Direction::ToUtf8 && rest[0] == extra.byte) {
                out += extra.utf8;
                return 1;
            }
            if (direction == Direction::FromUtf8 && rest.starts_with(extra.utf8)) {
                out += extra.byte;
                return extra.utf8.size();
            }
        }
        return substitute(rest, out);
    };
}

}  // namespace

bool systemConverts(int codePage)
{
    return converterFor(codePage, Direction::ToUtf8) != kInvalid && converterFor(codePage, Direction::FromUtf8) != kInvalid;
}

// The calling thread's converter for the code page does the work.
std::string systemConvert(int codePage, Direction direction, std::string_view in, const Substitute& callerSubstitute)
{
    const Substitute substitute = withWindowsOnlyBytes(codePage, direction, callerSubstitute);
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

}  // namespace text::detail
