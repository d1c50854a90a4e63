// The one place that talks to the operating system's files: positioned reads and writes, syncs, renames,
// removals and the advisory lock that tells other processes a table is in use. Each asks the fault seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace tables {

class NativeFile {
public:
    enum class Mode { Read, ReadWrite, CreateTruncate, OpenOrCreate };
    enum class Error { None, NotFound, Denied, InUse, Link, Other };  // InUse: another program's share mode
    // Refuse: a symbolic link at the path is not followed (error Link), so nothing is created or
    // opened where it points.
    enum class Links { Follow, Refuse };

    NativeFile() = default;
    // Opens (or creates) the file; check isOpen() and error().
    NativeFile(const std::filesystem::path& path, Mode mode, Links links = Links::Follow);
    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&& other) noexcept;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;
    ~NativeFile();

    bool isOpen() const;
    Error error() const { return error_; }
    // Why the last open, write, truncate or sync failed, as the system said it, so that a message can
    // name a full disk or a denied access.
    std::error_code lastError() const { return lastError_; }

    // Reads up to n bytes at offset; returns how many were read (fewer only at the end of the file).
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n);
    bool writeAt(std::uint64_t offset, const void* buffer, std::size_t n);
    bool truncate(std::uint64_t size);
    std::uint64_t size();
    // Waits until the file's data is on the disk.
    bool sync();

    // Takes the lock without waiting: exclusive keeps every other opener out, shared keeps out
    // exclusive ones. False when another process (or another open of the file) holds a conflicting one:
    // on POSIX a flock() lock, or a POSIX or OFD byte-range lock anywhere in the file (how Wine shows
    // what a Windows program holds). While held, an OFD lock of the whole file tells those programs too.
    // On Windows: a LockFileEx lock anywhere in the file, or another program's open whose share mode
    // refuses what the lock stands for (exclusive: writing, deleting or renaming; shared: reading).
    bool tryLock(bool exclusive);
    void close();

    // True while `path` still names this open file (not removed, nor replaced by another file).
    bool isStillAt(const std::filesystem::path& path) const;

private:
    // The system's handle of the open file: a descriptor on POSIX, a HANDLE on Windows. Both systems
    // spell "none" as -1 (INVALID_HANDLE_VALUE is the all-ones pointer).
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
    std::filesystem::path path_;  // as opened; Windows asks it again who else has the file open
    bool writable_ = false;
    bool locked_ = false;
    Error error_ = Error::None;
    std::error_code lastError_;
};

// The id of the running process, to name its own folders.
long processId();

// Each of these returns false when it fails, and then puts the system's reason into `cause` if given.

// Renames a file or folder, replacing a file of the target name.
bool renamePath(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code* cause = nullptr);
// Removes a file or an empty folder; true when it is gone (or was never there).
bool removeFile(const std::filesystem::path& file, std::error_code* cause = nullptr);
// Removes a folder with everything in it; true when it is gone.
bool removeTree(const std::filesystem::path& folder, std::error_code* cause = nullptr);
// Creates a folder and its missing parents; true when it exists afterwards.
bool makeDirectories(const std::filesystem::path& folder, std::error_code* cause = nullptr);
// Makes the names in a folder (creations, renames, removals) last through a power cut.
bool syncDirectory(const std::filesystem::path& folder, std::error_code* cause = nullptr);

}  // namespace tables
