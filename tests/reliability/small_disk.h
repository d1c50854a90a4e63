// A small filesystem of a test's own, for a disk that fills up or is read-only for real: a tmpfs mounted
// at a fresh folder. Only the superuser can mount; elsewhere available() is false and the test says so.
#pragma once

#include <cstddef>
#include <filesystem>

namespace reliability {

class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return mounted_; }
    const std::filesystem::path& path() const { return path_; }
    // Remounts it read-only; false when that fails.
    bool makeReadOnly();

private:
    std::filesystem::path path_;
    std::size_t bytes_;
    bool mounted_ = false;
};

}  // namespace reliability
