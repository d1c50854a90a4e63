// Whether standard error is a console, on Windows.
#include "cli/terminal_progress.h"

#include <cstdio>
#include <io.h>

namespace cli {

bool standardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace cli
