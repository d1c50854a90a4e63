// Conversion between UTF-8 and a Windows code page through the C library's iconv, with a hook
// for the input iconv refuses. Internal to the exchange library.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace exchange::detail {

enum class Direction { AnsiToUtf8, Utf8ToAnsi };

// Called where iconv cannot convert `rest`: appends a replacement to `out` and returns how many
// bytes of `rest` it stands for (at least 1).
using Substitute = std::function<std::size_t(std::string_view rest, std::string& out)>;

// True when iconv converts the Windows code page `codePage` both ways.
bool iconvKnows(int codePage);

// Converts `in` with the calling thread's converter for the code page; never fails on input.
std::string iconvConvert(int codePage, Direction direction, std::string_view in, const Substitute& substitute);

}  // namespace exchange::detail
