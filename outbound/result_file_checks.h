// What stands beside the result document before a run writes it: a read-only earlier result, and the
// temporary files that a run killed while saving left behind.
#pragma once

#include <filesystem>

namespace outbound {

// Throws text::ConversionError "El documento de resultado X es de solo lectura" when an earlier result
// that nobody may write stands at `result`: it is not replaced behind its owner's back.
void refuseReadOnlyResult(const std::filesystem::path& result);

// For a preview: tries what saving needs first, a new temporary file beside `result`, and removes it
// again. Throws text::ConversionError "No se puede escribir el archivo X" as the save would.
void rehearseResultWrite(const std::filesystem::path& result);

// Removes the temporary files of earlier saves of `result` that never took its name (".<name>.<hex>.tmp"
// beside it); any other file is left alone. Best effort: one that cannot go stays for a later run.
void removeStaleTemporaryResults(const std::filesystem::path& result);

}  // namespace outbound
