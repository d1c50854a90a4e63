// Any bytes as ANSI text of each Windows code page and as UTF-8: conversions both ways, case folding, trimming.
#include "exchange/ansi_text.h"
#include "fuzz_support.h"

#include <array>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto pages = [] {
        std::array<std::unique_ptr<text::AnsiCodePage>, 9> all;
        for (int i = 0; i < 9; ++i)
            all[static_cast<std::size_t>(i)] = std::make_unique<text::AnsiCodePage>(1250 + i);
        return all;
    }();
    if (size == 0)
        return 0;
    const text::AnsiCodePage& page = *pages[data[0] % 9];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string utf8 = page.toUtf8(bytes);
    // 1258 composes base letters and accents on the way back (a documented choice), so only the others
    // promise to give every byte back.
    if (page.number() != 1258 && page.fromUtf8(utf8) != bytes)
        fuzz::broken("every ANSI byte survives the way through UTF-8");
    const std::string ansi = page.fromUtf8(bytes);  // the same bytes read as UTF-8, valid or not
    if (page.toUtf8(ansi).empty() != ansi.empty())
        fuzz::broken("non-empty ANSI text gives non-empty UTF-8");
    if (page.foldCase(bytes).size() != bytes.size())
        fuzz::broken("case folding keeps the length");
    const std::string_view trimmed = exchange::trimValue(bytes);
    if (!trimmed.empty() && (static_cast<unsigned char>(trimmed.front()) <= 32 || static_cast<unsigned char>(trimmed.back()) <= 32))
        fuzz::broken("trimming removes codes 0 to 32 at both ends");
    return 0;
}
