// A process-wide seam through which tests make file operations fail as a full or failing disk would.
// Inert unless a hook is set; the writes, syncs, renames, removals and creations of the core ask it.
#pragma once

#include <filesystem>
#include <functional>
#include <system_error>

namespace text {

enum class FileOperation { Create, Write, Sync, Rename, Remove };

// Answers true to make the operation fail (writes then fail as on a full disk).
using FileFaultHook = std::function<bool(FileOperation operation, const std::filesystem::path& path)>;

// Installs the hook for the whole process; an empty one removes it. Not for concurrent use.
void setFileFaultHook(FileFaultHook hook);

// True when a hook is installed and answers that this operation must fail.
bool fileOperationFails(FileOperation operation, const std::filesystem::path& path);

// The cause an injected failure reports, as the system's error would (a plain I/O error unless set):
// lets a test show a denied or full disk where a real one cannot be had.
void setInjectedFileError(std::error_code cause);
std::error_code injectedFileError();

}  // namespace text
