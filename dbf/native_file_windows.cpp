// NativeFile over Windows handles. Files are opened sharing everything, so that our own opens never stand
// in each other's way; whether another program holds a table is asked when it is locked: a share mode
// that refuses us, or a LockFileEx lock anywhere in the file.
#include "dbf/native_file.h"

#include "dbf/detail/native_file_faults.h"
#include "text/file_faults.h"

#include <algorithm>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace tables {
namespace {

using text::FileOperation;
using text::fileOperationFails;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Our own lock covers one byte far beyond any table (2^62), so that it never stops reads or writes of
// the data; other programs' locks (database engines keep theirs just beyond the data) lie below it.
constexpr DWORD kOwnLockOffsetHigh = 0x40000000;

HANDLE handleOf(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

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

bool inUse(DWORD e) { return e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION; }

OVERLAPPED at(std::uint64_t offset)
{
    OVERLAPPED ov{};
    ov.Offset = static_cast<DWORD>(offset);
    ov.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return ov;
}

// Whether another open of the file has a share mode that refuses `access`: the file is opened once
// more with that access and closed again. Other refusals (a read-only file) say nothing about others.
bool refusedBySomeoneElsesShareMode(const std::filesystem::path& path, DWORD access)
{
    const HANDLE probe = CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

// Whether another handle holds a LockFileEx lock between the start of the file and our own lock byte
// that conflicts with a lock of this kind: the range is locked without waiting and released at once.
bool rangeLockedByAnother(HANDLE file, bool exclusive)
{
    OVERLAPPED ov = at(0);
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (!LockFileEx(file, flags, 0, 0, kOwnLockOffsetHigh, &ov)) return true;
    ov = at(0);
    UnlockFileEx(file, 0, 0, kOwnLockOffsetHigh, &ov);
    return false;
}

struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity&) const = default;
};

bool identify(HANDLE file, FileIdentity& out)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return false;
    out = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return true;
}

}  // namespace

NativeFile::NativeFile(const std::filesystem::path& path, Mode mode, Links links) : path_(path)
{
    if (detail::creates(mode) && fileOperationFails(FileOperation::Create, path)) {
        error_ = Error::Other;
        lastError_ = text::injectedFileError();
        return;
    }
    std::error_code linkError;
    if (links == Links::Refuse && std::filesystem::is_symlink(path, linkError)) {
        error_ = Error::Link;
        return;
    }
    writable_ = mode != Mode::Read;
    const DWORD access = writable_ ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    const DWORD disposition = mode == Mode::CreateTruncate ? CREATE_ALWAYS
                            : mode == Mode::OpenOrCreate   ? OPEN_ALWAYS
                                                           : OPEN_EXISTING;
    const HANDLE file = CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        handle_ = reinterpret_cast<std::intptr_t>(file);
        return;
    }
    const DWORD e = GetLastError();
    lastError_ = windowsError(e);
    error_ = (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) ? Error::NotFound
           : inUse(e) ? Error::InUse
           : (e == ERROR_ACCESS_DENIED || e == ERROR_WRITE_PROTECT) ? Error::Denied
           : Error::Other;
}

std::size_t NativeFile::readAt(std::uint64_t offset, void* buffer, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        OVERLAPPED ov = at(offset + done);
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
        if (!ReadFile(handleOf(handle_), static_cast<char*>(buffer) + done, want, &got, &ov) || got == 0) break;
        done += got;
    }
    return done;
}

bool NativeFile::writeAt(std::uint64_t offset, const void* buffer, std::size_t n)
{
    const bool fails = fileOperationFails(FileOperation::Write, {});
    const std::size_t total = fails ? detail::bytesBeforeInjectedFailure(n) : n;
    std::size_t done = 0;
    while (done < total) {
        OVERLAPPED ov = at(offset + done);
        DWORD put = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(total - done, 1u << 30));
        if (!WriteFile(handleOf(handle_), static_cast<const char*>(buffer) + done, want, &put, &ov)) {
            lastError_ = lastWindowsError();
            return false;
        }
        if (put == 0) {
            lastError_ = detail::nothingWritten();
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
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(size);
    if (SetFilePointerEx(handleOf(handle_), position, nullptr, FILE_BEGIN) && SetEndOfFile(handleOf(handle_))) return true;
    lastError_ = lastWindowsError();
    return false;
}

std::uint64_t NativeFile::size()
{
    LARGE_INTEGER s;
    return GetFileSizeEx(handleOf(handle_), &s) ? static_cast<std::uint64_t>(s.QuadPart) : 0;
}

bool NativeFile::sync()
{
    if (fileOperationFails(FileOperation::Sync, {})) {
        lastError_ = text::injectedFileError();
        return false;
    }
    if (FlushFileBuffers(handleOf(handle_))) return true;
    lastError_ = lastWindowsError();
    return false;
}

bool NativeFile::tryLock(bool exclusive)
{
    // Exclusive use will write the table, or rename or delete it: an open that does not share
    // writing and deleting (Horvane's deny-write) stands in the way. Shared use only reads.
    const DWORD access = exclusive ? GENERIC_READ | GENERIC_WRITE | DELETE : GENERIC_READ;
    if (refusedBySomeoneElsesShareMode(path_, access)) return false;
    if (rangeLockedByAnother(handleOf(handle_), exclusive)) return false;
    OVERLAPPED ov = at(std::uint64_t{kOwnLockOffsetHigh} << 32);
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    locked_ = LockFileEx(handleOf(handle_), flags, 0, 1, 0, &ov) != 0;
    return locked_;
}

bool NativeFile::isStillAt(const std::filesystem::path& path) const
{
    if (!isOpen()) return false;
    const HANDLE named = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    FileIdentity ours, theirs;
    const bool same = identify(handleOf(handle_), ours) && identify(named, theirs) && ours == theirs;
    CloseHandle(named);
    return same;
}

void NativeFile::close()
{
    if (!isOpen()) return;
    if (locked_) {
        OVERLAPPED ov = at(std::uint64_t{kOwnLockOffsetHigh} << 32);
        UnlockFileEx(handleOf(handle_), 0, 1, 0, &ov);
        locked_ = false;
    }
    CloseHandle(handleOf(handle_));
    handle_ = kNoHandle;
}

long processId() { return static_cast<long>(GetCurrentProcessId()); }

bool syncDirectory(const std::filesystem::path& folder, std::error_code* cause)
{
    if (fileOperationFails(FileOperation::Sync, folder)) {
        if (cause) *cause = text::injectedFileError();
        return false;
    }
    return true;  // NTFS journals its names; a folder cannot be flushed through an ordinary handle
}

}  // namespace tables
