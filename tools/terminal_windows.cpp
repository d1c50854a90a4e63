// Whether standard error is a console, on Windows.
#include "tools/terminal_progress.h"

#include <cstdio>
#include <io.h>

namespace tools {

bool standardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace tools
