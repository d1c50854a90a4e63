// On-disk constants of the dBase IV production index (.MDX): 512-byte pages, 1024-byte blocks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tables::mdx {

// Page numbers stored anywhere in the file are byte offsets divided by this size; the reader
// multiplies them back by 512.
inline constexpr std::size_t kPageSize = 512;
inline constexpr std::uint16_t kPagesPerBlock = 2;
// The reader accepts a file only when its header's block size equals its pages per block times
// kPageSize, so a node or tag header spans blockSize / kPageSize consecutive pages.
inline constexpr std::size_t kBlockSize = kPageSize * kPagesPerBlock;
// The first four pages (2048 bytes) are read in one piece, and any tag header or node page number
// below 4 is rejected as damaged.
inline constexpr std::uint32_t kHeaderPages = 4;  // file header and tag table
// The reader accepts only this version byte; kVersionLevel7 is reported as unsupported and any
// other value as damage.
inline constexpr std::uint8_t kVersionDbase4 = 2;
inline constexpr std::uint8_t kVersionLevel7 = 3;

// File header.
inline constexpr std::size_t kOffsetVersion = 0;
// Three single bytes; the reader adds 1900 to the year byte.
inline constexpr std::size_t kOffsetCreated = 1;  // YY MM DD
inline constexpr std::size_t kOffsetTableName = 4;
inline constexpr std::size_t kTableNameLength = 16;
inline constexpr std::size_t kOffsetPagesPerBlock = 20;
inline constexpr std::size_t kOffsetBlockSize = 22;
inline constexpr std::size_t kOffsetProduction = 24;
inline constexpr std::size_t kOffsetTagSlots = 25;
inline constexpr std::size_t kOffsetTagEntryLength = 26;
inline constexpr std::size_t kOffsetTagsInUse = 28;
inline constexpr std::size_t kOffsetLanguageDriver = 31;  // the table's language driver id
inline constexpr std::size_t kOffsetPagesInFile = 32;
inline constexpr std::size_t kOffsetUpdated = 44;  // YY MM DD
inline constexpr std::size_t kOffsetConstantOne = 529;  // written as 1 by every dBase IV writer known
inline constexpr std::uint8_t kTagSlots = 48;
// With 32-byte entries starting at kTagTableOffset, 47 entries end at 544 + 47 * 32 = 2048,
// exactly the end of the kHeaderPages pages.
inline constexpr std::size_t kMaxTags = 47;

// Tag table entries.
inline constexpr std::size_t kTagTableOffset = 544;
// The reader takes the entry length from the header and accepts a larger one, but none smaller
// when any tag is in use.
inline constexpr std::size_t kTagEntryLength = 32;
inline constexpr std::size_t kTagOffsetHeaderPage = 0;
inline constexpr std::size_t kTagOffsetName = 4;
// Read up to the first NUL within these bytes, then trimmed of spaces and upper-cased.
inline constexpr std::size_t kTagNameLength = 11;
inline constexpr std::size_t kTagOffsetFormat = 15;
inline constexpr std::size_t kTagOffsetConstantTwo = 19;
inline constexpr std::size_t kTagOffsetKeyType = 20;
inline constexpr std::uint8_t kKeyFormatField = 0x10;

// Tag header (one block).
inline constexpr std::size_t kTagHeaderRootPage = 0;
inline constexpr std::size_t kTagHeaderPagesUsed = 4;
inline constexpr std::size_t kTagHeaderKeyFormat = 8;
inline constexpr std::size_t kTagHeaderKeyType = 9;
inline constexpr std::size_t kTagHeaderKeyLength = 12;
inline constexpr std::size_t kTagHeaderMaxKeys = 14;
inline constexpr std::size_t kTagHeaderItemLength = 18;
inline constexpr std::size_t kTagHeaderVersion = 20;
inline constexpr std::size_t kTagHeaderUnique = 23;
inline constexpr std::size_t kTagHeaderExpression = 24;
inline constexpr std::size_t kTagHeaderExpressionLength = 220;
inline constexpr std::size_t kTagHeaderKeysPresent = 246;
inline constexpr std::size_t kTagHeaderFirstLeaf = 248;
inline constexpr std::size_t kTagHeaderLastLeaf = 252;
inline constexpr std::size_t kTagHeaderSingleField = 480;
inline constexpr std::uint8_t kDescendingFlag = 0x08;

// Nodes.
inline constexpr std::size_t kNodeKeyCount = 0;
// Each entry is itemLength bytes whose first 4 bytes are a record number in a leaf or a child page
// in an interior node; 4 more bytes follow the last entry.
inline constexpr std::size_t kNodeEntries = 8;
// A numeric item is this 12-byte key plus a 4-byte pointer, hence kNumericItemLength 16.
inline constexpr std::size_t kNumericKeyLength = 12;
inline constexpr std::size_t kNumericItemLength = 16;
// 8 + 63 * 16 + 4 = 1020 bytes, which fits a 1024-byte block; this is the same bound the reader
// checks per node.
inline constexpr std::uint16_t kNumericMaxKeys = 63;

}  // namespace tables::mdx
