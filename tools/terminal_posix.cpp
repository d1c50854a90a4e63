// Whether standard error is a terminal, on POSIX systems.
#include "tools/terminal_progress.h"

#include <unistd.h>

namespace tools {

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace tools
