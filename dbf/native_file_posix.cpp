// NativeFile over POSIX descriptors, held with flock() and an OFD byte-range lock.
#include "dbf/native_file.h"

#include "dbf/detail/native_file_faults.h"
#include "text/file_faults.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tables {
namespace {

using text::FileOperation;
using text::fileOperationFails;

std::error_code lastPosixError() { return {errno, std::system_category()}; }

struct flock wholeFile(short type)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;  // to the end of the file, however far it grows
    return range;
}

// flock() does not see byte-range locks: those of Linux programs using fcntl()/lockf(), and those by
// which wineserver holds the files a Windows program opened deny-write or locked with LockFileEx.
// An OFD probe sees them all, this process's own POSIX locks included (F_GETLK would not).
bool byteRangeLockedByAnother(int fd, bool exclusive)
{
    struct flock probe = wholeFile(exclusive ? F_WRLCK : F_RDLCK);
    int rc = ::fcntl(fd, F_OFD_GETLK, &probe);
    if (rc != 0 && errno == EINVAL) {
        probe = wholeFile(exclusive ? F_WRLCK : F_RDLCK);
        rc = ::fcntl(fd, F_GETLK, &probe);  // a kernel without OFD locks
    }
    return rc == 0 && probe.l_type != F_UNLCK;
}

// A byte-range lock of our own while the file is held, so that Wine and Linux programs see it in use:
// a write lock where we may write, a read lock otherwise (a read-only descriptor cannot take a write lock).
bool holdByteRangeLock(int fd, bool write)
{
    struct flock own = wholeFile(write ? F_WRLCK : F_RDLCK);
    if (::fcntl(fd, F_OFD_SETLK, &own) == 0) return true;
    return errno != EAGAIN && errno != EACCES;  // a file system without byte-range locks keeps only flock()
}

}  // namespace

NativeFile::NativeFile(const std::filesystem::path& path, Mode mode, Links links) : path_(path)
{
    if (detail::creates(mode) && fileOperationFails(FileOperation::Create, path)) {
        error_ = Error::Other;
        lastError_ = text::injectedFileError();
        return;
    }
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    const int flags = mode == Mode::Read           ? O_RDONLY
                    : mode == Mode::ReadWrite      ? O_RDWR
                    : mode == Mode::OpenOrCreate   ? O_RDWR | O_CREAT
                                                   : O_RDWR | O_CREAT | O_TRUNC;
    int fd;
    do {
        fd = ::open(path.c_str(), flags | noFollow | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    writable_ = mode != Mode::Read;
    if (fd >= 0) {
        handle_ = fd;
        return;
    }
    lastError_ = lastPosixError();
    error_ = errno == ELOOP && noFollow != 0 ? Error::Link
           : errno == ENOENT || errno == ENOTDIR ? Error::NotFound
           : errno == EACCES || errno == EROFS || errno == EPERM ? Error::Denied
           : Error::Other;
}

std::size_t NativeFile::readAt(std::uint64_t offset, void* buffer, std::size_t n)
{
    const int fd = static_cast<int>(handle_);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, static_cast<char*>(buffer) + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool NativeFile::writeAt(std::uint64_t offset, const void* buffer, std::size_t n)
{
    const int fd = static_cast<int>(handle_);
    const bool fails = fileOperationFails(FileOperation::Write, {});
    const std::size_t total = fails ? detail::bytesBeforeInjectedFailure(n) : n;
    std::size_t done = 0;
    while (done < total) {
        const ssize_t put = ::pwrite(fd, static_cast<const char*>(buffer) + done, total - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            lastError_ = put < 0 ? lastPosixError() : detail::nothingWritten();
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    if (fails) lastError_ = text::injectedFileError();
    return !fails;
}

bool NativeFile::truncate(std::uint64_t size)
{
    if (fileOperationFails(FileOperation::Write, {})) {
        lastError_ = text::injectedFileError();
        return false;
    }
    if (::ftruncate(static_cast<int>(handle_), static_cast<off_t>(size)) == 0) return true;
    lastError_ = lastPosixError();
    return false;
}

std::uint64_t NativeFile::size()
{
    struct stat st {};
    return ::fstat(static_cast<int>(handle_), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

bool NativeFile::sync()
{
    if (fileOperationFails(FileOperation::Sync, {})) {
        lastError_ = text::injectedFileError();
        return false;
    }
    int rc;
    do {
        rc = ::fsync(static_cast<int>(handle_));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) lastError_ = lastPosixError();
    return rc == 0;
}

bool NativeFile::tryLock(bool exclusive)
{
    // flock() belongs to this open file, so a second open in the same process conflicts too,
    // and it works on a file opened read-only (the level table may lie in a read-only folder).
    const int fd = static_cast<int>(handle_);
    int rc;
    do {
        rc = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) return false;
    if (byteRangeLockedByAnother(fd, exclusive) || !holdByteRangeLock(fd, exclusive && writable_)) {
        ::flock(fd, LOCK_UN);
        return false;
    }
    locked_ = true;
    return true;
}

bool NativeFile::isStillAt(const std::filesystem::path& path) const
{
    struct stat open {}, named {};
    return isOpen() && ::fstat(static_cast<int>(handle_), &open) == 0 && ::lstat(path.c_str(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void NativeFile::close()
{
    if (!isOpen()) return;
    ::close(static_cast<int>(handle_));  // releases the flock() and OFD locks
    handle_ = kNoHandle;
    locked_ = false;
}

long processId() { return static_cast<long>(::getpid()); }

bool syncDirectory(const std::filesystem::path& folder, std::error_code* cause)
{
    const auto fails = [cause](std::error_code error) {
        if (cause) *cause = error;
        return false;
    };
    if (fileOperationFails(FileOperation::Sync, folder)) return fails(text::injectedFileError());
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fails(lastPosixError());
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    const std::error_code error(rc != 0 ? errno : 0, std::system_category());
    ::close(fd);
    return rc == 0 || fails(error);
}

}  // namespace tables
