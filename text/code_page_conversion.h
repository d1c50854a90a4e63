// Conversion between UTF-8 and a Windows code page, with a hook for the input the code page has no
// place for. The system's own converter does the work: iconv on POSIX, the code page API on Windows.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace text {

enum class Direction { AnsiToUtf8, Utf8ToAnsi };

// Called where the converter cannot convert `rest`: appends a replacement to `out` and returns how many
// bytes of `rest` it stands for (at least 1).
using Substitute = std::function<std::size_t(std::string_view rest, std::string& out)>;

// True when the system converts the Windows code page `codePage` both ways.
bool codePageKnown(int codePage);

// Converts `in` with the calling thread's converter for the code page; never fails on input.
std::string convertCodePage(int codePage, Direction direction, std::string_view in, const Substitute& substitute);

}  // namespace text
