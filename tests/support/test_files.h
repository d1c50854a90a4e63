// Temporary folders that clean themselves, and whole files as bytes, for every test folder.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace test_files {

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

// Replaces the file with the bytes; throws std::runtime_error when they could not be written.
void writeFile(const std::filesystem::path& file, const std::string& bytes);
// The file's bytes; empty for a file that cannot be read.
std::string readFile(const std::filesystem::path& file);

// Every file and folder under `dir` by relative path, with the bytes of each file ("(folder)" for a
// folder), the hidden ones included: the whole tree, to prove that nothing in it changed.
std::map<std::string, std::string> treeSnapshot(const std::filesystem::path& dir);

}  // namespace test_files
