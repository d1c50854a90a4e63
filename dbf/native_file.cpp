// NativeFile over POSIX descriptors with flock(), or over Windows handles with LockFileEx().
#include "dbf/native_file.h"

#include "text/file_faults.h"

#include <algorithm>
#include <system_error>
#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tables {

NativeFile::NativeFile(NativeFile&& other) noexcept { *this = std::move(other); }

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept
{
    if (this != &other) {
        close();
#ifdef _WIN32
        handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
#else
        fd_ = std::exchange(other.fd_, -1);
        writable_ = other.writable_;
#endif
        locked_ = std::exchange(other.locked_, false);
        error_ = other.error_;
        lastError_ = other.lastError_;
    }
    return *this;
}

NativeFile::~NativeFile() { close(); }

namespace {

using text::FileOperation;
using text::fileOperationFails;

bool creates(NativeFile::Mode mode)
{
    return mode == NativeFile::Mode::CreateTruncate || mode == NativeFile::Mode::OpenOrCreate;
}

// An injected write failure lands half the bytes first, as a disk that fills up mid-write does.
std::size_t bytesBeforeInjectedFailure(std::size_t n) { return n / 2; }

// False, with the cause kept for the caller who asked for it.
bool failsWith(std::error_code* cause, std::error_code error)
{
    if (cause) *cause = error;
    return false;
}

// A write that stored nothing without an error from the system.
std::error_code nothingWritten() { return std::make_error_code(std::errc::io_error); }

}  // namespace

#ifdef _WIN32

namespace {
// The lock covers one byte far beyond any table, so that it never stops reads or writes of the data.
constexpr DWORD kLockOffsetHigh = 0x40000000;

// The causes messages name map to the portable conditions, whatever the C++ library makes of Windows codes.
std::error_code windowsError(DWORD e)
{
    switch (e) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_ACCESS_DENIED: return std::make_error_code(std::errc::permission_denied);
    case ERROR_WRITE_PROTECT: return std::make_error_code(std::errc::read_only_file_system);
    default: return {static_cast<int>(e), std::system_category()};
    }
}

std::error_code lastWindowsError() { return windowsError(GetLastError()); }
}  // namespace

NativeFile::NativeFile(const std::filesystem::path& path, Mode mode, Links links)
{
    if (creates(mode) && fileOperationFails(FileOperation::Create, path)) {
        error_ = Error::Other;
        lastError_ = text::injectedFileError();
        return;
    }
    std::error_code linkError;
    if (links == Links::Refuse && std::filesystem::is_symlink(path, linkError)) {
        error_ = Error::Link;
        return;
    }
    const DWORD access = mode == Mode::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    const DWORD disposition = mode == Mode::CreateTruncate ? CREATE_ALWAYS
                            : mode == Mode::OpenOrCreate   ? OPEN_ALWAYS
                                                           : OPEN_EXISTING;
    handle_ = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        lastError_ = windowsError(e);
        error_ = (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) ? Error::NotFound
               : e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION ? Error::InUse
               : (e == ERROR_ACCESS_DENIED || e == ERROR_WRITE_PROTECT) ? Error::Denied
               : Error::Other;
    }
}

bool NativeFile::isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

std::size_t NativeFile::readAt(std::uint64_t offset, void* buffer, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        OVERLAPPED ov{};
        ov.Offset = static_cast<DWORD>(offset + done);
        ov.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
        if (!ReadFile(handle_, static_cast<char*>(buffer) + done, want, &got, &ov) || got == 0) break;
        done += got;
    }
    return done;
}

bool NativeFile::writeAt(std::uint64_t offset, const void* buffer, std::size_t n)
{
    const bool fails = fileOperationFails(FileOperation::Write, {});
    const std::size_t total = fails ? bytesBeforeInjectedFailure(n) : n;
    std::size_t done = 0;
    while (done < total) {
        OVERLAPPED ov{};
        ov.Offset = static_cast<DWORD>(offset + done);
        ov.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
        DWORD put = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(total - done, 1u << 30));
        if (!WriteFile(handle_, static_cast<const char*>(buffer) + done, want, &put, &ov)) {
            lastError_ = lastWindowsError();
            return false;
        }
        if (put == 0) {
            lastError_ = nothingWritten();
            return false;
        }
        done += put;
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
    LARGE_INTEGER pos;
    pos.QuadPart = static_cast<LONGLONG>(size);
    if (SetFilePointerEx(handle_, pos, nullptr, FILE_BEGIN) && SetEndOfFile(handle_)) return true;
    lastError_ = lastWindowsError();
    return false;
}

std::uint64_t NativeFile::size()
{
    LARGE_INTEGER s;
    return GetFileSizeEx(handle_, &s) ? static_cast<std::uint64_t>(s.QuadPart) : 0;
}

bool NativeFile::sync()
{
    if (fileOperationFails(FileOperation::Sync, {})) {
        lastError_ = text::injectedFileError();
        return false;
    }
    if (FlushFileBuffers(handle_)) return true;
    lastError_ = lastWindowsError();
    return false;
}

bool NativeFile::tryLock(bool exclusive)
{
    OVERLAPPED ov{};
    ov.OffsetHigh = kLockOffsetHigh;
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    locked_ = LockFileEx(handle_, flags, 0, 1, 0, &ov) != 0;
    return locked_;
}

bool NativeFile::isStillAt(const std::filesystem::path&) const
{
    // Windows refuses to open a file whose removal is pending, so a lock file is never swapped under a holder.
    return isOpen();
}

void NativeFile::close()
{
    if (handle_ == INVALID_HANDLE_VALUE) return;
    if (locked_) {
        OVERLAPPED ov{};
        ov.OffsetHigh = kLockOffsetHigh;
        UnlockFileEx(handle_, 0, 1, 0, &ov);
        locked_ = false;
    }
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

#else

NativeFile::NativeFile(const std::filesystem::path& path, Mode mode, Links links)
{
    if (creates(mode) && fileOperationFails(FileOperation::Create, path)) {
        error_ = Error::Other;
        lastError_ = text::injectedFileError();
        return;
    }
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    const int flags = mode == Mode::Read           ? O_RDONLY
                    : mode == Mode::ReadWrite      ? O_RDWR
                    : mode == Mode::OpenOrCreate   ? O_RDWR | O_CREAT
                                                   : O_RDWR | O_CREAT | O_TRUNC;
    do {
        fd_ = ::open(path.c_str(), flags | noFollow | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EINTR);
    writable_ = mode != Mode::Read;
    if (fd_ < 0) lastError_ = std::error_code(errno, std::system_category());
    if (fd_ < 0)
        error_ = errno == ELOOP && noFollow != 0 ? Error::Link
               : errno == ENOENT || errno == ENOTDIR ? Error::NotFound
               : errno == EACCES || errno == EROFS || errno == EPERM ? Error::Denied
               : Error::Other;
}

bool NativeFile::isOpen() const { return fd_ >= 0; }

namespace {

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

std::size_t NativeFile::readAt(std::uint64_t offset, void* buffer, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd_, static_cast<char*>(buffer) + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool NativeFile::writeAt(std::uint64_t offset, const void* buffer, std::size_t n)
{
    const bool fails = fileOperationFails(FileOperation::Write, {});
    const std::size_t total = fails ? bytesBeforeInjectedFailure(n) : n;
    std::size_t done = 0;
    while (done < total) {
        const ssize_t put = ::pwrite(fd_, static_cast<const char*>(buffer) + done, total - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            lastError_ = put < 0 ? std::error_code(errno, std::system_category()) : nothingWritten();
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
    if (::ftruncate(fd_, static_cast<off_t>(size)) == 0) return true;
    lastError_ = std::error_code(errno, std::system_category());
    return false;
}

std::uint64_t NativeFile::size()
{
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

bool NativeFile::sync()
{
    if (fileOperationFails(FileOperation::Sync, {})) {
        lastError_ = text::injectedFileError();
        return false;
    }
    int rc;
    do {
        rc = ::fsync(fd_);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) lastError_ = std::error_code(errno, std::system_category());
    return rc == 0;
}

bool NativeFile::tryLock(bool exclusive)
{
    // flock() belongs to this open file, so a second open in the same process conflicts too,
    // and it works on a file opened read-only (the level table may lie in a read-only folder).
    int rc;
    do {
        rc = ::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) return false;
    if (byteRangeLockedByAnother(fd_, exclusive) || !holdByteRangeLock(fd_, exclusive && writable_)) {
        ::flock(fd_, LOCK_UN);
        return false;
    }
    locked_ = true;
    return true;
}

bool NativeFile::isStillAt(const std::filesystem::path& path) const
{
    struct stat open {}, named {};
    return fd_ >= 0 && ::fstat(fd_, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

void NativeFile::close()
{
    if (fd_ < 0) return;
    ::close(fd_);  // releases the flock() and OFD locks
    fd_ = -1;
    locked_ = false;
}

#endif

long processId()
{
#ifdef _WIN32
    return static_cast<long>(GetCurrentProcessId());
#else
    return static_cast<long>(::getpid());
#endif
}

bool renamePath(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code* cause)
{
    if (fileOperationFails(FileOperation::Rename, from)) return failsWith(cause, text::injectedFileError());
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return !ec || failsWith(cause, ec);
}

bool removeFile(const std::filesystem::path& file, std::error_code* cause)
{
    std::error_code ec;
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
    if (std::filesystem::is_directory(folder, ec)) return true;
    if (fileOperationFails(FileOperation::Create, folder)) return failsWith(cause, text::injectedFileError());
    std::filesystem::create_directories(folder, ec);
    if (ec) return failsWith(cause, ec);
    return std::filesystem::is_directory(folder, ec) || failsWith(cause, std::make_error_code(std::errc::not_a_directory));
}

bool syncDirectory(const std::filesystem::path& folder, std::error_code* cause)
{
    if (fileOperationFails(FileOperation::Sync, folder)) return failsWith(cause, text::injectedFileError());
#ifdef _WIN32
    return true;  // NTFS journals its names; a folder cannot be flushed through an ordinary handle
#else
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failsWith(cause, std::error_code(errno, std::system_category()));
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    const std::error_code error(rc != 0 ? errno : 0, std::system_category());
    ::close(fd);
    return rc == 0 || failsWith(cause, error);
#endif
}

}  // namespace tables
