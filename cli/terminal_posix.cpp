// Whether standard error is a terminal, on POSIX systems.
#include "cli/terminal_progress.h"

#include <unistd.h>

namespace cli {

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace cli
