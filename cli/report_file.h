// The --informe file: written whole beside its target and renamed into place, so that a run never leaves
// half a report, nor truncates the file it names before the run has its outcome.
#pragma once

#include <filesystem>
#include <string>

namespace cli {

class ReportFile {
public:
    // Prepares the report for `target`: a new temporary file beside it, or, when `target` is a device or
    // a pipe (/dev/stdout), that itself. Check ready(): false when nothing can be written there.
    explicit ReportFile(const std::filesystem::path& target);
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    ~ReportFile();  // removes the temporary file unless place() put it in place

    // Writes `text` as the whole report, replacing what an earlier write put there, and makes it reach
    // the disk; false when it could not.
    bool write(const std::string& text);
    bool ready() const { return ready_; }
    bool written() const { return written_; }
    // Gives the written report the target's name; false when the rename failed.
    bool place();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;  // empty when the report goes straight to a device
    bool device_ = false;
    bool ready_ = false;
    bool written_ = false;
};

}  // namespace cli
