// The run lock over NativeFile's advisory lock.
#include "tables/run_lock.h"

#include "text/conversion_error.h"
#include "dbf/native_file.h"
#include "text/path_text.h"

#include <thread>

namespace tables {
namespace {

enum class Attempt { Held, Busy, Unavailable };

bool present(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

Attempt tryLockFile(const std::filesystem::path& directory, std::unique_ptr<NativeFile>& out)
{
    const std::filesystem::path path = RunLock::fileFor(directory);
    constexpr auto refuseLinks = NativeFile::Links::Refuse;
    auto file = std::make_unique<NativeFile>(path, NativeFile::Mode::OpenOrCreate, refuseLinks);
    if (!file->isOpen() && file->error() != NativeFile::Error::Link)
        file = std::make_unique<NativeFile>(path, NativeFile::Mode::Read, refuseLinks);  // a read-only directory
    if (file->error() == NativeFile::Error::Link)
        throw text::ConversionError("No se puede bloquear la carpeta de trabajo: " + text::utf8Path(path)
                                        + " es un enlace y no se sigue; bórrelo y vuelva a intentarlo");
    std::error_code ec;
    if (file->isOpen() && !std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) {
        // The holder before us removed the file between our open and this look: it is busy, not missing,
        // and going on without a lock would let two runs clear each other's staging folders.
        if (!present(path)) return Attempt::Busy;
        file = std::make_unique<NativeFile>();  // a folder of that name opens for reading, but locks nothing of ours
    }
    if (!file->isOpen()) {
        // Without a lock file nothing can be written here either; with one we cannot open, two runs
        // would work unlocked side by side.
        if (!present(path)) return Attempt::Unavailable;
        throw text::ConversionError("No se puede bloquear la carpeta de trabajo: no se puede abrir el archivo "
                                        + text::utf8Path(path));
    }
    if (!file->tryLock(true)) return Attempt::Busy;
    // The holder before us removed the file after we opened it: the lock we took guards nothing.
    if (!file->isStillAt(path)) return Attempt::Busy;
    out = std::move(file);
    return Attempt::Held;
}

}  // namespace

std::filesystem::path RunLock::fileFor(const std::filesystem::path& directory)
{
    return directory / ".tessaro-conversion.lock";
}

RunLock::RunLock(std::filesystem::path directory, std::unique_ptr<NativeFile> file)
    : directory_(std::move(directory)), file_(std::move(file))
{
}

RunLock::RunLock(RunLock&&) noexcept = default;
RunLock& RunLock::operator=(RunLock&&) noexcept = default;
RunLock::~RunLock()
{
    if (file_ && file_->isStillAt(fileFor(directory_))) removeFile(fileFor(directory_));
}

RunLock RunLock::acquire(const std::filesystem::path& directory, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        std::unique_ptr<NativeFile> file;
        const Attempt attempt = tryLockFile(directory, file);
        if (attempt != Attempt::Busy) return RunLock(directory, std::move(file));
        if (std::chrono::steady_clock::now() >= deadline)
            throw text::ConversionError("No se puede empezar porque otra conversión está en curso en la carpeta "
                                            + text::utf8Path(directory) + "; espere a que termine y vuelva a intentarlo");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::optional<RunLock> RunLock::tryAcquire(const std::filesystem::path& directory)
{
    std::unique_ptr<NativeFile> file;
    if (tryLockFile(directory, file) == Attempt::Busy) return std::nullopt;
    return RunLock(directory, std::move(file));
}

}  // namespace tables
