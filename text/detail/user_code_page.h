// The ANSI code page of the user running the program, as the system tells it. Each platform file
// implements this one function.
#pragma once

namespace text::detail {

int userCodePage();

}  // namespace text::detail
