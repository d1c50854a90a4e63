// Records the result flag in Horvane.ini where Horvane reads it, also when Windows keeps a per-person
// copy of the file for old programs (its VirtualStore).
#pragma once

#include "app/command_line.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace app {

// Writes one INI value or throws text::ConversionError; writeIniValue, or a test's stand-in.
using IniWriter = std::function<void(const std::filesystem::path&, std::string_view section, std::string_view key,
                                     std::string_view value)>;

// Writes flag under "Transformadores" / "Transformado" in ini. When that is refused and Windows redirects
// old programs' writes in ini's folder, the person's VirtualStore copy is written instead (made from
// ini's contents when missing); an existing copy is kept in step in any case, since Horvane reads it.
// Throws text::ConversionError with messages::horvaneNotTold when Horvane cannot learn the flag.
void recordResultFlag(const std::filesystem::path& ini, std::int32_t flag, Command ranConversion,
                      const IniWriter& write);
void recordResultFlag(const std::filesystem::path& ini, std::int32_t flag, Command ranConversion);

}  // namespace app
