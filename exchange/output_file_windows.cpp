// OutputFile's system calls on Windows: the name goes to the system as UTF-16, never through the
// ANSI code page.
#include "exchange/detail/output_file_system.h"

#include <io.h>

namespace exchange::detail {

std::FILE* openNewFile(const std::filesystem::path& file) { return _wfopen(file.c_str(), L"wbx"); }

bool syncToDisk(std::FILE* file) { return _commit(_fileno(file)) == 0; }

}  // namespace exchange::detail
