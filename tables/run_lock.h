// One conversion at a time per working directory: an advisory lock on a small file in the directory,
// held for the whole run, so that a second converter refuses instead of mixing its tables with ours.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

namespace tables {

class NativeFile;

class RunLock {
public:
    // Takes the lock, waiting up to `wait` for a run that holds it to end; throws text::ConversionError
    // "No se puede empezar porque otra conversión está en curso en la carpeta ..." when it does not.
    // Where no lock file can be made (a missing or read-only directory) nothing is held: nothing can be
    // written there either, and the run reports that in its own words. A lock file that exists but cannot
    // be opened, or a link in its place (never followed), is refused with a message naming it.
    static RunLock acquire(const std::filesystem::path& directory,
                           std::chrono::milliseconds wait = std::chrono::seconds(3));
    // Without waiting; nullopt while another run holds the directory.
    static std::optional<RunLock> tryAcquire(const std::filesystem::path& directory);

    RunLock(RunLock&&) noexcept;
    RunLock& operator=(RunLock&&) noexcept;
    // Removes the lock file while still holding it, then releases it: the run leaves nothing of its own.
    // A run that was waiting on the removed file sees that it is gone and takes a new one.
    ~RunLock();

    const std::filesystem::path& directory() const { return directory_; }
    bool held() const { return file_ != nullptr; }

    // The lock file of a working directory.
    static std::filesystem::path fileFor(const std::filesystem::path& directory);

private:
    RunLock(std::filesystem::path directory, std::unique_ptr<NativeFile> file);
    std::filesystem::path directory_;
    std::unique_ptr<NativeFile> file_;
};

}  // namespace tables
