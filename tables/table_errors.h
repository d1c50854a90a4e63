// The engine's Spanish error texts, in one place; each names the table (its file name).
#pragma once

#include "profiles/conversion_error.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tables::errors {

// The file name of a table as messages show it (UTF-8).
std::string displayName(const std::filesystem::path& file);

profiles::ConversionError missingTable(std::string_view table);
// Both conversions say this when C:\HTEMP (or its place under Wine) is not there.
profiles::ConversionError missingWorkingDirectory(const std::filesystem::path& directory);
// Throws missingWorkingDirectory unless `directory` is a directory.
void requireWorkingDirectory(const std::filesystem::path& directory);
profiles::ConversionError tableInUse(std::string_view table);
profiles::ConversionError cannotRead(std::string_view table);
profiles::ConversionError cannotWrite(std::string_view table);
profiles::ConversionError cannotCreate(std::string_view table, const std::filesystem::path& directory);
profiles::ConversionError damaged(std::string_view table, std::string_view reason);
profiles::ConversionError invalidDefinition(std::string_view table, std::string_view reason);
profiles::ConversionError missingField(std::string_view table, std::string_view field);
profiles::ConversionError missingIndex(std::string_view table, std::string_view index);
profiles::ConversionError damagedIndex(std::string_view table, std::string_view reason);
profiles::ConversionError indexNotMaintainable(std::string_view table);
profiles::ConversionError unsupportedIndex(std::string_view table);
profiles::ConversionError readOnly(std::string_view table);
profiles::ConversionError notAnInteger(std::string_view utf8Text);
profiles::ConversionError notANumber(std::string_view utf8Text);
profiles::ConversionError doesNotFit(std::string_view table, std::string_view field, std::string_view utf8Value);
profiles::ConversionError wrongType(std::string_view table, std::string_view field);

}  // namespace tables::errors
