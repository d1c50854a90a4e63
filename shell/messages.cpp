// Messages that name what they speak of.
#include "shell/messages.h"

namespace shell::messages {

std::string displayPath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string missingDocument(const std::filesystem::path& document)
{
    // Horvane reads only the flag; the path is for the person, who may have mistyped it.
    if (document.empty())
        return "No existe archivo";
    return "No existe archivo: " + displayPath(document);
}

std::string missingLevelTable(const std::filesystem::path& levelTable)
{
    return "No existe la tabla de niveles " + displayPath(levelTable);
}

}  // namespace shell::messages
