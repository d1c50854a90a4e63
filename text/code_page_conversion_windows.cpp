// The system's code-page converter on Windows: its own tables (MultiByteToWideChar /
// WideCharToMultiByte), the ones Horvane's tables and the regional system's files are written with.
#include "text/detail/system_code_page.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <optional>

namespace text::detail {
namespace {

std::wstring toWide(UINT codePage, DWORD flags, std::string_view in)
{
    if (in.empty())
        return {};
    const int n = MultiByteToWideChar(codePage, flags, in.data(), static_cast<int>(in.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, flags, in.data(), static_cast<int>(in.size()), wide.data(), n);
    return wide;
}

std::optional<std::string> toCodePage(UINT codePage, std::wstring_view wide);

// 1255 and 1258 write some letters as a base and a combining accent; like the C library's converters,
// letters are composed on the way in and taken apart where the code page holds only the parts.
bool combinesAccents(UINT codePage) { return codePage == 1255 || codePage == 1258; }

std::wstring normalized(NORM_FORM form, std::wstring_view wide)
{
    const int estimate = NormalizeString(form, wide.data(), static_cast<int>(wide.size()), nullptr, 0);
    if (estimate <= 0)
        return std::wstring(wide);
    std::wstring out(static_cast<std::size_t>(estimate), L'\0');
    const int n = NormalizeString(form, wide.data(), static_cast<int>(wide.size()), out.data(), estimate);
    if (n <= 0)
        return std::wstring(wide);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// A letter followed by an accent becomes the one character that stands for both, where there is one
// (and nothing else changes: no reordering of accents, as a full normalization would do).
std::wstring composedPairs(std::wstring_view wide)
{
    std::wstring out;
    for (wchar_t c : wide) {
        if (!out.empty()) {
            const wchar_t pair[2] = {out.back(), c};
            const std::wstring both = normalized(NormalizationC, std::wstring_view(pair, 2));
            if (both.size() == 1) {
                out.back() = both[0];
                continue;
            }
        }
        out += c;
    }
    return out;
}

// `character` taken apart into a letter and accents the code page holds: the letter keeps one of
// the accents where the code page has that combination ("ệ" in 1258: "ê" and the dot below).
std::optional<std::string> decomposedInto(UINT codePage, const std::wstring& character,
                                          std::optional<std::string> (*encode)(UINT, std::wstring_view))
{
    const std::wstring parts = normalized(NormalizationD, character);
    if (parts.size() < 2)
        return std::nullopt;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const wchar_t pair[2] = {parts[0], parts[i]};
        std::wstring candidate = normalized(NormalizationC, std::wstring_view(pair, 2));
        if (candidate.size() != 1)
            continue;
        for (std::size_t j = 1; j < parts.size(); ++j)
            if (j != i)
                candidate += parts[j];
        if (auto bytes = encode(codePage, candidate))
            return bytes;
    }
    return encode(codePage, parts);
}

// The UTF-8 of UTF-16 text that is known to be valid.
void appendUtf8(std::wstring_view wide, std::string& out)
{
    if (wide.empty())
        return;
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(n));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data() + at, n, nullptr, nullptr);
}

// The code page bytes of `wide`, or nothing when a character has no exact place in the code page
// (no "best fit": Windows would otherwise turn "ā" into "a" silently).
std::optional<std::string> toCodePage(UINT codePage, std::wstring_view wide)
{
    if (wide.empty())
        return std::string();
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, &usedDefault);
    if (n <= 0 || usedDefault)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), bytes.data(), n,
                        nullptr, &usedDefault);
    if (usedDefault)
        return std::nullopt;
    return bytes;
}

// Length of the well-formed UTF-8 sequence at the start of `text`, 0 when it is not one.
std::size_t utf8SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    // Overlong forms, surrogates and values past U+10FFFF are refused by the strict decoder below.
    return toWide(CP_UTF8, MB_ERR_INVALID_CHARS, text.substr(0, length)).empty() ? 0 : length;
}

std::string ansiToUtf8(UINT codePage, std::string_view in, const Substitute& substitute)
{
    std::string out;
    std::wstring pending;
    const auto flush = [&] {
        appendUtf8(combinesAccents(codePage) ? composedPairs(pending) : pending, out);
        pending.clear();
    };
    pending = toWide(codePage, MB_ERR_INVALID_CHARS, in);
    if (combinesAccents(codePage))
        pending = composedPairs(pending);
    if (!pending.empty()) {
        flush();
        return out;
    }
    // Some byte has no character: the code pages handled here use one byte per character, so
    // convert byte by byte and let the caller replace the ones that fail.
    std::size_t i = 0;
    while (i < in.size()) {
        const std::wstring one = toWide(codePage, MB_ERR_INVALID_CHARS, in.substr(i, 1));
        if (!one.empty()) {
            pending += one;
            ++i;
            continue;
        }
        flush();
        const std::size_t consumed = substitute(in.substr(i), out);
        i += std::clamp<std::size_t>(consumed, 1, in.size() - i);
    }
    flush();
    return out;
}

std::string utf8ToAnsi(UINT codePage, std::string_view in, const Substitute& substitute)
{
    const std::wstring whole = toWide(CP_UTF8, MB_ERR_INVALID_CHARS, in);
    if (!whole.empty())
        if (auto bytes = toCodePage(codePage, whole))
            return *bytes;
    // One character at a time, so that only those without a place (or broken UTF-8) are replaced.
    std::string out;
    std::size_t i = 0;
    while (i < in.size()) {
        const std::size_t length = utf8SequenceLength(in.substr(i));
        if (length != 0) {
            const std::wstring character = toWide(CP_UTF8, 0, in.substr(i, length));
            auto bytes = toCodePage(codePage, character);
            if (!bytes && combinesAccents(codePage))
                bytes = decomposedInto(codePage, character, toCodePage);
            if (bytes) {
                out += *bytes;
                i += length;
                continue;
            }
        }
        const std::size_t consumed = substitute(in.substr(i), out);
        i += std::clamp<std::size_t>(consumed, 1, in.size() - i);
    }
    return out;
}

}  // namespace

bool systemConverts(int codePage)
{
    return codePage > 0 && IsValidCodePage(static_cast<UINT>(codePage)) != 0;
}

std::string systemConvert(int codePage, Direction direction, std::string_view in, const Substitute& substitute)
{
    if (in.empty())
        return {};
    const UINT cp = static_cast<UINT>(codePage);
    return direction == Direction::ToUtf8 ? ansiToUtf8(cp, in, substitute) : utf8ToAnsi(cp, in, substitute);
}

}  // namespace text::detail
