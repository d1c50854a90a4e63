// Temporary folders and file bytes for the tests.
#include "test_files.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace test_files {

TempDir::TempDir()
{
    // Tests run in parallel: a name already taken is never shared, another one is drawn.
    std::random_device random;
    // Up to 100 random names are tried; create_directory returns false when the folder already
    // exists, so a clash simply draws another name, while any other failure throws
    // std::filesystem::filesystem_error.
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = std::filesystem::temp_directory_path() / ("tessaro-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(path_))
            return;
    }
    throw std::runtime_error("no temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // is left behind.
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state carries any earlier failure to open or write, so this one check covers all
    // three steps.
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    // A file that failed to open yields no characters, so the result stays empty.
    bytes << in.rdbuf();
    return bytes.str();
}

std::map<std::string, std::string> treeSnapshot(const std::filesystem::path& dir)
{
    std::map<std::string, std::string> entries;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = std::filesystem::relative(e.path(), dir).string();
        // Keys are paths relative to `dir`, so snapshots of two folders compare equal with ==, and
        // the "(folder)" mark keeps an empty folder apart from an empty file.
        entries[name] = e.is_directory() ? std::string("(folder)") : readFile(e.path());
    }
    return entries;
}

}  // namespace test_files
