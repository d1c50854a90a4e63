// The system's own code-page converter (iconv on POSIX, the code page API on Windows), underneath
// the one rule of code_page_conversion.h. Each platform file implements these two functions.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace text::detail {

enum class Direction { ToUtf8, FromUtf8 };

// Called where the system cannot convert `rest`: appends a replacement to `out` and returns how many
// bytes of `rest` it stands for (at least 1).
using Substitute = std::function<std::size_t(std::string_view rest, std::string& out)>;

// True when the system converts the code page both ways.
bool systemConverts(int codePage);

// Converts `in` (never fails on input; `substitute` fills the gaps). The code page must be one the
// system converts.
std::string systemConvert(int codePage, Direction direction, std::string_view in, const Substitute& substitute);

}  // namespace text::detail
