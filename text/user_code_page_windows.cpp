// The user's ANSI code page on Windows: the system's own.
#include "text/detail/user_code_page.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace text::detail {

int userCodePage() { return static_cast<int>(GetACP()); }

}  // namespace text::detail
