// Helpers of the table tests: temporary folders, file bytes, and running the independent readers.
#pragma once

#include "profiles/conversion_error.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tabletest {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& bytes);

struct CommandResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};
// Runs a shell command line and collects what it prints.
CommandResult run(const std::string& commandLine);
// A path or word quoted for the shell.
std::string quoted(const std::string& word);
inline std::string quoted(const std::filesystem::path& p) { return quoted(p.string()); }

// UTF-8 text of Latin-1 characters as single bytes (Windows-1252 agrees with Latin-1 on them).
std::string latin1(const std::string& utf8);

// The text of the ConversionError f throws, or "(no error)".
template <typename F>
std::string errorOf(F&& f)
{
    try {
        f();
    } catch (const profiles::ConversionError& e) {
        return e.what();
    }
    return "(no error)";
}

// The bytes as "xx xx ..." for readable failure messages.
std::string hex(const std::string& bytes);

}  // namespace tabletest
