// The report file through the engine's own file calls, which refuse to follow a link where the temporary
// file is created and make the bytes reach the disk.
#include "cli/report_file.h"

#include "dbf/native_file.h"
#include "text/path_text.h"

#include <fstream>
#include <system_error>

namespace cli {

ReportFile::ReportFile(const std::filesystem::path& target)
{
    std::error_code ec;
    // A link is followed to the file it names, so the link stays a link.
    target_ = std::filesystem::is_symlink(target, ec) ? std::filesystem::weakly_canonical(target, ec)
                                                      : std::filesystem::absolute(target, ec);
    if (ec) return;
    const auto status = std::filesystem::status(target_, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        // Nothing can be renamed over a device or a pipe, and nothing there can be destroyed either.
        device_ = true;
        ready_ = !std::filesystem::is_directory(status);
        return;
    }
    const std::filesystem::path temporary = text::temporaryPathBeside(target_);
    tables::NativeFile probe(temporary, tables::NativeFile::Mode::CreateTruncate, tables::NativeFile::Links::Refuse);
    if (!probe.isOpen()) return;
    temporary_ = temporary;
    ready_ = true;
}

ReportFile::~ReportFile()
{
    if (!temporary_.empty()) tables::removeFile(temporary_);
}

bool ReportFile::write(const std::string& text)
{
    if (device_) {
        std::ofstream out(target_, std::ios::binary);
        written_ = out.write(text.data(), static_cast<std::streamsize>(text.size())) && out.flush();
        return written_;
    }
    if (temporary_.empty()) return false;
    tables::NativeFile out(temporary_, tables::NativeFile::Mode::CreateTruncate, tables::NativeFile::Links::Refuse);
    written_ = out.isOpen() && out.writeAt(0, text.data(), text.size()) && out.sync();
    return written_;
}

bool ReportFile::place()
{
    if (device_ || temporary_.empty()) return true;
    if (!tables::renamePath(temporary_, target_)) return false;
    temporary_.clear();
    return true;
}

}  // namespace cli
