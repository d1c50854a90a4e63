// Identity of files: the system's own (device and inode, or the Windows file ID) through
// std::filesystem::equivalent; a name not yet on the disk by its folder's identity and its spelling.
#include "cli/report_clash.h"

#include "text/ascii_case.h"
#include "text/path_text.h"

#include <system_error>

namespace cli {
namespace {

std::filesystem::path resolved(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? std::filesystem::absolute(path, ec) : full;
}

bool sameExisting(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) return sameExisting(a, b);
    // Windows and Horvane take names in any letter case, so a name that differs only in case is the same.
    const std::filesystem::path fullA = resolved(a), fullB = resolved(b);
    return text::equalIgnoringAsciiCase(text::utf8Path(fullA.filename()), text::utf8Path(fullB.filename()))
        && sameExisting(fullA.parent_path(), fullB.parent_path());
}

bool inside(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return false;
    for (std::filesystem::path up = resolved(file); ; up = up.parent_path()) {
        if (sameExisting(up, folder)) return true;
        if (up == up.parent_path()) return false;
    }
}

}  // namespace

std::optional<std::string> reportClash(const std::filesystem::path& report, const std::string& given,
                                       const std::vector<ProtectedFile>& files,
                                       const std::filesystem::path& workingDirectory)
{
    const auto refused = [&](const std::string& what) {
        return "--informe " + given + ": " + what + "; elija otro archivo para el informe";
    };
    for (const ProtectedFile& file : files)
        if (!file.path.empty() && sameFile(report, file.path)) return refused(file.what);
    if (inside(report, workingDirectory))
        return refused("está en la carpeta de las tablas de trabajo " + text::utf8Path(workingDirectory));
    return std::nullopt;
}

}  // namespace cli
