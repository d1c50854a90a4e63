// A byte-level look at a document before any parser reads it: a byte order mark that contradicts the
// encoding the declaration names, and a single-byte declaration over text that is really UTF-8.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace exchange {

struct DeclaredEncodingCheck {
    std::optional<std::string> refusal;  // Spanish, UTF-8: the document must not be read
    std::optional<std::string> warning;  // Spanish, UTF-8: read, but its accented names are likely wrong
};

// `bytes` is the whole document (or as much as has been read; the UTF-8 look then covers only that).
DeclaredEncodingCheck checkDeclaredEncodingOfBytes(std::string_view bytes);
// The same over a file, read in pieces; a file that cannot be read gives no finding (loading reports it).
DeclaredEncodingCheck checkDeclaredEncoding(const std::filesystem::path& file);

}  // namespace exchange
