// Case folding checked against the C library's own code page tables and Unicode case mapping
// (iconv and towlower_l: POSIX only).
#include "exchange/ansi_text.h"

#include "test_tools.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <locale.h>

#include <cwctype>
#include <optional>
#include <string>

namespace exchange {
namespace {

// The C library's own code page tables and Unicode case mapping, independent of ours, must fold
// every letter of every code page alike.
class LibcCodePage {
public:
    explicit LibcCodePage(int number)
        : decode_(iconv_open("WCHAR_T", ("CP" + std::to_string(number)).c_str())),
          encode_(iconv_open(("CP" + std::to_string(number)).c_str(), "WCHAR_T"))
    {
    }
    ~LibcCodePage()
    {
        iconv_close(decode_);
        iconv_close(encode_);
    }

    std::optional<wchar_t> character(unsigned char byte) const
    {
        wchar_t out[4] = {};
        if (!run(decode_, reinterpret_cast<char*>(&byte), 1, reinterpret_cast<char*>(out), sizeof out))
            return std::nullopt;
        return out[0];
    }
    std::optional<unsigned char> byte(wchar_t character) const
    {
        char out[4] = {};
        const std::size_t written = run(encode_, reinterpret_cast<char*>(&character), sizeof character, out, sizeof out);
        if (written != 1)
            return std::nullopt;
        return static_cast<unsigned char>(out[0]);
    }

private:
    // Returns the bytes written, 0 when the input is refused.
    static std::size_t run(iconv_t cd, char* in, std::size_t inLeft, char* out, std::size_t outSize)
    {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        std::size_t outLeft = outSize;
        if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1))
            return 0;
        iconv(cd, nullptr, nullptr, &out, &outLeft);
        return outSize - outLeft;
    }

    iconv_t decode_;
    iconv_t encode_;
};

TEST(AnsiCodePage, FoldsLikeTheCLibrarysUnicodeCaseMapping)
{
    locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (unicode == nullptr)
        SKIP_OR_FAIL("no C.UTF-8 locale");
    for (int number = 1250; number <= 1258; ++number) {
        const AnsiCodePage page(number);
        const LibcCodePage libc(number);
        for (int b = 1; b < 256; ++b) {
            std::string expected(1, static_cast<char>(b));
            if (const auto c = libc.character(static_cast<unsigned char>(b))) {
                const auto lower = static_cast<wchar_t>(towlower_l(static_cast<wint_t>(*c), unicode));
                if (const auto lowerByte = libc.byte(lower))
                    expected = std::string(1, static_cast<char>(*lowerByte));
            }
            EXPECT_EQ(page.foldCase(std::string(1, static_cast<char>(b))), expected)
                << "code page " << number << " byte " << b;
        }
    }
    freelocale(unicode);
}

}  // namespace
}  // namespace exchange
