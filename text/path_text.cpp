// Paths as UTF-8: std::filesystem takes and gives char8_t text, which the core holds as plain bytes.
#include "text/path_text.h"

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

}  // namespace text
