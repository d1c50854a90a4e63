// The engine's Spanish error texts, in one place; each names the table (its file name).
#pragma once

#include "text/conversion_error.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace tables::errors {

// The file name of a table as messages show it (UTF-8).
std::string displayName(const std::filesystem::path& file);

// The message followed by the cause of a failed file operation where the user can act on it
// (": disco lleno", ": acceso denegado", ": sistema de archivos de solo lectura"); other causes
// are not shown, as the system's own text would not be in Spanish.
std::string withCause(std::string message, std::error_code cause);

text::ConversionError missingTable(std::string_view table);
// "No existe la tabla T.DBF en la carpeta F": a working table a run needs is not in its folder.
text::ConversionError missingTableIn(std::string_view table, const std::filesystem::path& folder);
// Both conversions say this when C:\HTEMP (or its place under Wine) is not there.
text::ConversionError missingWorkingDirectory(const std::filesystem::path& directory);
// Throws missingWorkingDirectory unless `directory` is a directory.
void requireWorkingDirectory(const std::filesystem::path& directory);
text::ConversionError tableInUse(std::string_view table);
text::ConversionError cannotRead(std::string_view table);
text::ConversionError cannotWrite(std::string_view table, std::error_code cause = {});
text::ConversionError cannotCreate(std::string_view table, const std::filesystem::path& directory,
                                   std::error_code cause = {});
text::ConversionError damaged(std::string_view table, std::string_view reason);
text::ConversionError invalidDefinition(std::string_view table, std::string_view reason);
text::ConversionError missingField(std::string_view table, std::string_view field);
text::ConversionError missingIndex(std::string_view table, std::string_view index);
text::ConversionError damagedIndex(std::string_view table, std::string_view reason);
text::ConversionError indexNotMaintainable(std::string_view table);
text::ConversionError unsupportedIndex(std::string_view table);
text::ConversionError readOnly(std::string_view table);
text::ConversionError notAnInteger(std::string_view utf8Text);
text::ConversionError notANumber(std::string_view utf8Text);
text::ConversionError doesNotFit(std::string_view table, std::string_view field, std::string_view utf8Value);
text::ConversionError wrongType(std::string_view table, std::string_view field);

}  // namespace tables::errors
