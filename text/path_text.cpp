// Paths as UTF-8: std::filesystem takes and gives char8_t text, which the core holds as plain bytes.
#include "text/path_text.h"

#include <random>
#include <sstream>

namespace text {

std::string utf8Path(const std::filesystem::path& path)
{
    // A person on Windows reads backslashes; a dialog or a typed path may have given slashes.
    std::filesystem::path preferred(path);
    preferred.make_preferred();
    const std::u8string text = preferred.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path pathFromUtf8(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::filesystem::path temporaryPathBeside(const std::filesystem::path& file)
{
    std::random_device random;
    std::ostringstream suffix;
    suffix << '.' << std::hex << random() << random() << ".tmp";
    std::filesystem::path name(".");
    name += file.filename();
    name += suffix.str();
    return file.parent_path() / name;
}

}  // namespace text
