// The two calls of OutputFile that differ per system: creating a file that must not exist yet, and
// pushing a stream's bytes to the disk. Internal; output_file_posix.cpp and output_file_windows.cpp.
#pragma once

#include <cstdio>
#include <filesystem>

namespace exchange::detail {

// Opens `file` for binary writing only if no file of that name exists ("x": a name some other file
// took meanwhile is never written over); nullptr when it cannot.
std::FILE* openNewFile(const std::filesystem::path& file);

// Waits until what was flushed to `file` is on the disk.
bool syncToDisk(std::FILE* file);

}  // namespace exchange::detail
