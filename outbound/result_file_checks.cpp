// The result document's place checked and cleaned before the run writes it.
#include "outbound/result_file_checks.h"

#include "dbf/native_file.h"
#include "text/conversion_error.h"
#include "text/path_text.h"

#include <string>
#include <system_error>
#include <vector>

namespace outbound {
namespace {

// The saver names its temporary file "." + the result's name + "." + hexadecimal digits + ".tmp".
bool isTemporaryOf(const std::string& name, const std::string& resultName)
{
    const std::string prefix = "." + resultName + ".";
    const std::string suffix = ".tmp";
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) return false;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return digits.size() <= 32 && digits.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

void refuseReadOnlyResult(const std::filesystem::path& result)
{
    using std::filesystem::perms;
    std::error_code ec;
    const auto status = std::filesystem::status(result, ec);
    if (ec || !std::filesystem::is_regular_file(status)) return;
    // By its permissions, not by a trial: an administrator may write anything, and would replace it silently.
    if ((status.permissions() & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none)
        throw text::ConversionError("El documento de resultado " + text::utf8Path(result) + " es de solo lectura");
}

void rehearseResultWrite(const std::filesystem::path& result)
{
    // Named as the saver names its temporary files, so that one left by a run killed here goes at the next run.
    std::filesystem::path name(".");
    name += result.filename();
    name += ".0.tmp";
    const std::filesystem::path trial = result.parent_path() / name;
    bool written = false;
    {
        tables::NativeFile file(trial, tables::NativeFile::Mode::CreateTruncate, tables::NativeFile::Links::Refuse);
        written = file.isOpen();
    }
    if (written) tables::removeFile(trial);
    if (!written) throw text::ConversionError("No se puede escribir el archivo " + text::utf8Path(result));
}

void removeStaleTemporaryResults(const std::filesystem::path& result)
{
    const std::string resultName = text::utf8Path(result.filename());
    std::vector<std::filesystem::path> stale;
    std::error_code ec;
    const std::filesystem::path folder = result.parent_path().empty() ? "." : result.parent_path();
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (isTemporaryOf(text::utf8Path(it->path().filename()), resultName) && it->is_regular_file(ec) && !it->is_symlink(ec))
            stale.push_back(it->path());
    for (const auto& file : stale) std::filesystem::remove(file, ec);
}

}  // namespace outbound
