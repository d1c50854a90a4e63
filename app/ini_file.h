// Changes one key of an INI file and leaves every other byte as it was, as Windows' profile writer does:
// comments, order, line ends, the letter case of names and the file's encoding stay.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// Returns text with key of section set to value. Names match without regard to ASCII letter case; the
// first matching section and key win. A replaced line keeps its key spelling and the blanks after "=";
// a new key goes after the section's last non-blank line, a new section at the end; new lines end in the
// file's own line end (CRLF for an empty text). A UTF-8 byte order mark is kept. Total: any bytes in,
// never throws for content.
std::string setIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

// The same for a whole file's bytes in the file's own encoding: after a UTF-16 byte order mark (little or
// big endian, as Windows' profile functions write and read them) the edit is made in UTF-16 code units;
// any other file is edited as bytes (ANSI, UTF-8). Nothing for UTF-16 with an odd number of bytes, which
// no edit can keep whole. Names and value are ASCII.
std::optional<std::string> setIniFileValue(std::string_view bytes, std::string_view section, std::string_view key,
                                           std::string_view value);

// Sets one value in the file, creating it when missing. The new content is written to a temporary file
// beside it and renamed over it, so a failure never leaves a half-written file. A symbolic link is
// followed: its final target is updated and the link stays. A read-only file is left alone.
// Throws text::ConversionError (Spanish, naming the file) when the file cannot be read or written.
void writeIniValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   std::string_view value);

}  // namespace app
