// Wine's drive C: is the folder drive_c of the prefix; Horvane names everything in it from C:\.
#include "app/person_paths.h"

#include "app/messages.h"

#include <string_view>

namespace app {
namespace {

constexpr std::string_view windowsRoot = "C:\\";

// Where a path written in a message ends: the end of its line, or a mark that a message puts around it.
bool endsPath(char c) { return c == '\n' || c == '"' || c == '(' || c == ')' || c == ';' || c == ','; }

}  // namespace

// Only the layout drive_c/HTEMP is recognised. For /w/.wine/drive_c/HTEMP this gives
// /w/.wine/drive_c. A working folder with another name, or one whose parent is not drive_c, gives
// an empty path.
std::filesystem::path wineDriveC(const Places& places)
{
    const std::filesystem::path driveC = places.workingDirectory.parent_path();
    if (driveC.filename() != "drive_c" || places.workingDirectory.filename() != "HTEMP")
        return {};
    return driveC;
}

std::string personPath(const std::filesystem::path& path, const Places& places)
{
    // Normalised first, so "." and ".." segments do not hide the drive_c prefix from the text
    // search.
    return personText(messages::displayPath(path.lexically_normal()), places);
}

std::string personText(const std::string& text, const Places& places)
{
    const std::filesystem::path driveC = wineDriveC(places);
    if (driveC.empty())
        return text;
    const std::string root = messages::displayPath(driveC);
    std::string out;
    std::size_t from = 0;
    while (true) {
        // Each pass copies the text up to the next occurrence of the drive_c folder; from only
        // moves forward, so the loop ends.
        const std::size_t at = text.find(root, from);
        const std::size_t after = at == std::string::npos ? at : at + root.size();
        // Only the whole folder name: "drive_c" followed by a separator or the end of the path.
        if (at == std::string::npos) {
            out.append(text, from, std::string::npos);
            return out;
        }
        // A match followed by anything but '/', an end mark, a blank or '.' is part of a longer
        // name such as drive_c2. It is copied unchanged and the search resumes after it.
        if (after < text.size() && text[after] != '/' && !endsPath(text[after]) && text[after] != ' '
            && text[after] != '.') {
            out.append(text, from, after - from);
            from = after;
            continue;
        }
        out.append(text, from, at - from);
        out += windowsRoot;
        // The root is replaced by "C:\" and one slash after it is skipped. Then slashes become
        // backslashes up to the end mark, which is left for the next pass.
        // "/w/.wine/drive_c/HTEMP/PROFT.DBF" becomes "C:\HTEMP\PROFT.DBF".
        std::size_t i = after < text.size() && text[after] == '/' ? after + 1 : after;
        for (; i < text.size() && !endsPath(text[i]); ++i)
            out += text[i] == '/' ? '\\' : text[i];
        from = i;
    }
}

}  // namespace app

namespace app {

std::string workingFolderLine(const Places& places, bool canChoose)
{
    std::string line = "Tablas de trabajo: " + personPath(places.workingDirectory, places);
    const std::filesystem::path driveC = wineDriveC(places);
    // The Wine prefix is shown as the Linux folder that holds drive_c.
    if (!driveC.empty())
        line += " (Wine: " + messages::displayPath(driveC.parent_path()) + ")";
    std::error_code ec;
    // An error while checking counts as a missing folder.
    if (!std::filesystem::is_directory(places.workingDirectory, ec))
        line += canChoose ? ". No existe: elija con «Cambiar…» la carpeta de Wine donde está instalado Horvane"
                          : ". No existe: compruebe que Horvane está instalado";
    return line;
}

std::optional<std::filesystem::path> workingFolderOfPrefix(const std::filesystem::path& chosen)
{
    std::error_code ec;
    const std::filesystem::path folder = chosen.lexically_normal();
    // A trailing separator leaves an empty filename, and its parent is the folder itself, so
    // "/w/.wine/" is taken as "/w/.wine".
    const std::filesystem::path trimmed = folder.filename().empty() ? folder.parent_path() : folder;
    if (trimmed.filename() == "HTEMP" && trimmed.parent_path().filename() == "drive_c")
        return trimmed;
    if (trimmed.filename() == "drive_c")
        return trimmed / "HTEMP";
    // Only this third case looks at the disk; the first two are judged by names alone.
    if (std::filesystem::is_directory(trimmed / "drive_c", ec))
        return trimmed / "drive_c" / "HTEMP";
    return std::nullopt;
}

std::string notAWinePrefix(const std::filesystem::path& chosen)
{
    return "La carpeta " + messages::displayPath(chosen) + " no es una carpeta de Wine: no tiene la carpeta drive_c.\n\n"
           "Elija la carpeta de Wine donde está instalado Horvane (normalmente .wine, dentro de su carpeta personal).";
}

}  // namespace app
