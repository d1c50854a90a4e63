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
}  // namespace

void setFileFaultHook(FileFaultHook hook) { installedHook() = std::move(hook); }

bool fileOperationFails(FileOperation operation, const std::filesystem::path& path)
{
    const FileFaultHook& hook = installedHook();
    return hook && hook(operation, path);
}

}  // namespace text
