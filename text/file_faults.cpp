// The file fault seam: one hook for the process, empty in every program.
#include "text/file_faults.h"

#include <utility>

namespace text {
namespace {
FileFaultHook& installedHook()
{
    static FileFaultHook hook;
    return hook;
}
std::error_code& injectedError()
{
    static std::error_code cause = std::make_error_code(std::errc::io_error);
    return cause;
}
}  // namespace

void setInjectedFileError(std::error_code cause) { injectedError() = cause; }

std::error_code injectedFileError() { return injectedError(); }

void setFileFaultHook(FileFaultHook hook) { installedHook() = std::move(hook); }

bool fileOperationFails(FileOperation operation, const std::filesystem::path& path)
{
    const FileFaultHook& hook = installedHook();
    return hook && hook(operation, path);
}

}  // namespace text
