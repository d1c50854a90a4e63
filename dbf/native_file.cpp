// The parts of NativeFile that are the same on every system: moving it, and the file operations that
// go through std::filesystem. The rest is in native_file_posix.cpp and native_file_windows.cpp.
#include "dbf/native_file.h"

#include "text/file_faults.h"

#include <utility>

namespace tables {

// handle_ starts as kNoHandle, so the close() inside the assignment finds nothing to close.
NativeFile::NativeFile(NativeFile&& other) noexcept { *this = std::move(other); }

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept
{
    // Without this check close() would shut the very handle about to be kept.
    if (this != &other) {
        close();
        // Leaves `other` with no handle and no lock, so its destructor's close() does not release
        // what this object now owns.
        handle_ = std::exchange(other.handle_, kNoHandle);
        path_ = std::move(other.path_);
        writable_ = other.writable_;
        locked_ = std::exchange(other.locked_, false);
        error_ = other.error_;
        lastError_ = other.lastError_;
    }
    return *this;
}

NativeFile::~NativeFile() { close(); }

bool NativeFile::isOpen() const { return handle_ != kNoHandle; }

namespace {

using text::FileOperation;
using text::fileOperationFails;

// False, with the cause kept for the caller who asked for it.
bool failsWith(std::error_code* cause, std::error_code error)
{
    // Always false, so callers can write `return !ec || failsWith(...)`.
    if (cause) *cause = error;
    return false;
}

}  // namespace

bool renamePath(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code* cause)
{
    // The fault seam is asked before the real rename, and an injected failure is reported like a
    // system one.
    if (fileOperationFails(FileOperation::Rename, from)) return failsWith(cause, text::injectedFileError());
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return !ec || failsWith(cause, ec);
}

bool removeFile(const std::filesystem::path& file, std::error_code* cause)
{
    std::error_code ec;
    // A path that is already gone counts as removed without asking the fault seam; symlink_status
    // looks at a link itself, not where it points.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
    if (fileOperationFails(FileOperation::Remove, file)) return failsWith(cause, text::injectedFileError());
    std::filesystem::remove(file, ec);
    return !ec || failsWith(cause, ec);
}

bool removeTree(const std::filesystem::path& folder, std::error_code* cause)
{
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder, ec))) return true;
    if (fileOperationFails(FileOperation::Remove, folder)) return failsWith(cause, text::injectedFileError());
    std::filesystem::remove_all(folder, ec);
    return !ec || failsWith(cause, ec);
}

bool makeDirectories(const std::filesystem::path& folder, std::error_code* cause)
{
    std::error_code ec;
    // An existing folder is success at once, before the fault seam is asked.
    if (std::filesystem::is_directory(folder, ec)) return true;
    if (fileOperationFails(FileOperation::Create, folder)) return failsWith(cause, text::injectedFileError());
    std::filesystem::create_directories(folder, ec);
    if (ec) return failsWith(cause, ec);
    // Checked once more, so true means a folder is there; anything else is reported as
    // not_a_directory.
    return std::filesystem::is_directory(folder, ec) || failsWith(cause, std::make_error_code(std::errc::not_a_directory));
}

}  // namespace tables
