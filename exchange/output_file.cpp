// OutputFile over C streams; creating the file and syncing it are the calls that differ per system.
#include "exchange/detail/output_file.h"

#include "exchange/detail/output_file_system.h"
#include "text/file_faults.h"
#include "text/path_text.h"

#include <system_error>

namespace exchange::detail {
namespace {

using text::FileOperation;
using text::fileOperationFails;

}  // namespace

OutputFile::OutputFile(const std::filesystem::path& target)
    : target_(target), temporary_(text::temporaryPathBeside(target))
{
    if (!fileOperationFails(FileOperation::Create, temporary_))
        file_ = openNewFile(temporary_);
}

OutputFile::~OutputFile()
{
    if (file_ != nullptr)
        std::fclose(file_);
    if (!temporary_.empty() && !fileOperationFails(FileOperation::Remove, temporary_)) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

bool OutputFile::write(const char* data, std::size_t size)
{
    if (file_ == nullptr || failed_)
        return false;
    if (fileOperationFails(FileOperation::Write, temporary_)) {
        // As a full disk does: part of the bytes land, then the write fails.
        std::fwrite(data, 1, size / 2, file_);
        failed_ = true;
        return false;
    }
    failed_ = std::fwrite(data, 1, size, file_) != size;
    return !failed_;
}

bool OutputFile::commit()
{
    if (file_ == nullptr || failed_)
        return false;
    bool ok = std::fflush(file_) == 0;
    ok = ok && !fileOperationFails(FileOperation::Sync, temporary_) && syncToDisk(file_);
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok || fileOperationFails(FileOperation::Rename, temporary_))
        return false;
    std::error_code ec;
    std::filesystem::rename(temporary_, target_, ec);
    if (ec)
        return false;
    temporary_.clear();
    return true;
}

}  // namespace exchange::detail
