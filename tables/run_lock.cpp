// The run lock over NativeFile's advisory lock.
#include "tables/run_lock.h"

#include "profiles/conversion_error.h"
#include "tables/native_file.h"

#include <thread>

namespace tables {
namespace {

enum class Attempt { Held, Busy, Unavailable };

Attempt tryLockFile(const std::filesystem::path& directory, std::unique_ptr<NativeFile>& out)
{
    const std::filesystem::path path = RunLock::fileFor(directory);
    auto file = std::make_unique<NativeFile>(path, NativeFile::Mode::OpenOrCreate);
    if (!file->isOpen()) file = std::make_unique<NativeFile>(path, NativeFile::Mode::Read);  // a read-only directory
    if (!file->isOpen()) return Attempt::Unavailable;
    if (!file->tryLock(true)) return Attempt::Busy;
    out = std::move(file);
    return Attempt::Held;
}

std::string utf8(const std::filesystem::path& p)
{
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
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
RunLock::~RunLock() = default;

RunLock RunLock::acquire(const std::filesystem::path& directory, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        std::unique_ptr<NativeFile> file;
        const Attempt attempt = tryLockFile(directory, file);
        if (attempt != Attempt::Busy) return RunLock(directory, std::move(file));
        if (std::chrono::steady_clock::now() >= deadline)
            throw profiles::ConversionError("No se puede empezar porque otra conversión está en curso en la carpeta "
                                            + utf8(directory) + "; espere a que termine y vuelva a intentarlo");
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
