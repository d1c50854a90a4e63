// Helpers of the table tests: temporary folders, file bytes, and running the independent readers.
#pragma once

#include "test_files.h"

#include "tables/working_tables.h"

#include "text/conversion_error.h"
#include "text/file_faults.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <string>
#include <vector>

namespace tabletest {

using test_files::readFile;
using test_files::TempDir;
using test_files::treeSnapshot;
using test_files::writeFile;

struct CommandResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};
// Runs a shell command line and collects what it prints.
CommandResult run(const std::string& commandLine);
// A path or word quoted for the shell.
std::string quoted(const std::string& word);
inline std::string quoted(const std::filesystem::path& p) { return quoted(p.string()); }

// True where the file system itself ignores letter case (Windows): names in other cases are the same file.
bool namesIgnoreCase(const std::filesystem::path& folder);

// UTF-8 text of Latin-1 characters as single bytes (Windows-1252 agrees with Latin-1 on them).
std::string latin1(const std::string& utf8);

// The text of the ConversionError f throws, or "(no error)".
template <typename F>
std::string errorOf(F&& f)
{
    try {
        f();
    } catch (const text::ConversionError& e) {
        return e.what();
    }
    return "(no error)";
}

// The bytes as "xx xx ..." for readable failure messages.
std::string hex(const std::string& bytes);

// Makes file operations fail through the fault seam while it lives, and counts those it sees.
class FaultInjector {
public:
    // failAt: the operation (from 1) that fails, 0 for none; keepFailing: every later one fails too,
    // as on a disk that stays full; only: count and fail operations of that kind alone; cause: the
    // system's error the failures report.
    explicit FaultInjector(std::size_t failAt = 0, bool keepFailing = false,
                           std::optional<text::FileOperation> only = std::nullopt,
                           std::error_code cause = std::make_error_code(std::errc::io_error));
    ~FaultInjector();
    FaultInjector(const FaultInjector&) = delete;
    FaultInjector& operator=(const FaultInjector&) = delete;
    std::size_t seen() const { return state_->seen; }
    bool fired() const { return state_->fired; }

private:
    struct State {
        std::size_t seen = 0;
        bool fired = false;
    };
    std::shared_ptr<State> state_;
};

// The working set of a folder: every file directly in it, with its bytes, but the converter's own
// hidden files (lock, journal) and its subfolders.
std::map<std::string, std::string> workingSet(const std::filesystem::path& dir);
// The converter's own hidden files and folders left in a folder (all but the lock file).
std::vector<std::string> leftovers(const std::filesystem::path& dir);


// The four tables `convert` writes.
extern const std::vector<std::string> kTables;
// What an inbound run does to the working directory, short of reading a document: ASIGNOMT, PROFT,
// DIASHORAST2 (with its index) and PERIODOS, `rows` rows of `text` followed by a number, committed
// under the run lock. Returns the kept copy's folder.
std::filesystem::path convert(const std::filesystem::path& dir, const std::string& text, int rows = 3);

// Runs body in a child process that stops dead, as a killed one does, just before its file operation
// number crashAt (from 1). True when it stopped there, false when body ended first.
bool crashesAt(std::size_t crashAt, const std::function<void()>& body);
// As crashesAt, dying before the first file operation that `when` picks.
bool crashesWhen(const std::function<bool(text::FileOperation, const std::filesystem::path&)>& when,
                 const std::function<void()>& body);

}  // namespace tabletest
