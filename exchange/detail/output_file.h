// A file written whole or not at all: the bytes go to a new temporary file beside the target, reach the
// disk, and only then take the target's name. Internal to saving; every step asks the fault seam.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>

namespace exchange::detail {

class OutputFile {
public:
    // Opens a new temporary file beside target; check isOpen().
    explicit OutputFile(const std::filesystem::path& target);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();  // removes the temporary file unless commit() put it in place

    bool isOpen() const { return file_ != nullptr; }
    bool write(const char* data, std::size_t size);
    // Flushes, syncs to the disk, closes and renames over the target; false when any step failed,
    // and the target is then as it was.
    bool commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

}  // namespace exchange::detail
