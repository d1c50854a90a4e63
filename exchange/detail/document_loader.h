// Safe reading of an XML file in one streamed pass: no network, no external entity, libxml2's limits
// on entity expansion and depth kept, bounds where libxml2's cost grows faster than the file (see
// parser_limits.h), and a Spanish reason when the file is refused. The records go
// to a compact store; libxml2's document keeps only what stands outside the root element. Internal.
#pragma once

#include "exchange/detail/document_impl.h"
#include "exchange/detail/record_collector.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace exchange::detail {

struct LoadedTree {
    DocPtr doc;                 // never null; no elements: the declaration, the internal subset and
                                // the comments and processing instructions outside the root
    CollectedDocument content;  // the records; empty when the file was refused
    std::string problem;        // UTF-8 Spanish, empty when the tree was read
    bool hasDeclaration = false;
};

// Files above this size are refused before parsing.
inline constexpr std::uintmax_t kMaximumFileBytes = std::uintmax_t{1} << 30;

LoadedTree loadTree(const std::filesystem::path& file);

// True when `head`, the first bytes of a file, starts with an XML declaration (after a byte order
// mark, in UTF-8 or UTF-16 of either byte order).
bool startsWithDeclaration(std::string_view head);

}  // namespace exchange::detail
