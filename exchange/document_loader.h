// Safe reading of an XML file into a libxml2 tree: no network, no external entity, libxml2's limits
// on entity expansion and depth kept, and a Spanish reason when the file is refused. Internal.
#pragma once

#include "exchange/document_impl.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace exchange::detail {

struct LoadedTree {
    DocPtr doc;                 // never null; empty (no elements) when the file was refused
    std::string problem;        // UTF-8 Spanish, empty when the tree was read
    bool hasDeclaration = false;
};

// Files above this size are refused before parsing: the tree takes about ten times the file's size.
inline constexpr std::uintmax_t kMaximumFileBytes = std::uintmax_t{1} << 30;

LoadedTree loadTree(const std::filesystem::path& file);

// True when `head`, the first bytes of a file, starts with an XML declaration (after a byte order
// mark, in UTF-8 or UTF-16 of either byte order).
bool startsWithDeclaration(std::string_view head);

}  // namespace exchange::detail
