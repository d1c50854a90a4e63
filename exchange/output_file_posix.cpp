// OutputFile's system calls on POSIX.
#include "exchange/detail/output_file_system.h"

#include <unistd.h>

namespace exchange::detail {

std::FILE* openNewFile(const std::filesystem::path& file) { return std::fopen(file.c_str(), "wbx"); }

bool syncToDisk(std::FILE* file) { return fsync(fileno(file)) == 0; }

}  // namespace exchange::detail
