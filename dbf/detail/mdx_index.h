// The production index file (.MDX) of a table: its tags, the record order a tag gives,
// and writing the whole file for numeric tags over single fields.
#pragma once

#include "dbf/detail/bcd_key.h"
#include "dbf/detail/dbf_header.h"
#include "dbf/native_file.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tables {

struct MdxTagInfo {
    std::string name;        // upper case as stored
    std::string expression;  // a field name for the tags this engine writes
    char keyType = 'N';
    std::uint32_t headerPage = 0;
    std::uint32_t rootPage = 0;
    std::uint16_t keyLength = 0;
    std::uint16_t itemLength = 0;
    std::uint16_t maxKeys = 0;
};

struct MdxInfo {
    std::uint8_t version = 0;
    std::uint32_t blockSize = 0;
    Date created;
    std::vector<MdxTagInfo> tags;
};

// Reads and checks the header and tag table of a dBase IV index; a damaged file, or a level 7
// index, throws an error naming `table`.
MdxInfo readMdx(NativeFile& file, std::string_view table);

// The record numbers (1-based) in the order of `tag`, walking its B-tree; numbers beyond
// recordCount, pages outside the file or a node reached twice are errors naming `table`.
std::vector<std::uint32_t> readTagOrder(NativeFile& file, const MdxInfo& info, const MdxTagInfo& tag,
                                        std::uint32_t recordCount, std::string_view table);

// One numeric tag's content: keys with record numbers (1-based), in any order.
struct MdxTagContent {
    std::string name;
    std::string field;
    std::vector<std::pair<BcdKey, std::uint32_t>> entries;
};

struct MdxWriteOptions {
    std::string tableName;  // without extension; written upper case
    std::uint8_t driverId = 0;
    Date created;
    Date updated;
};

// The whole index file: header, tag table, and per tag its header block and a B-tree whose leaves
// hold the keys in order (equal keys by record number) and whose interior nodes appear once a leaf is full.
std::vector<char> buildMdx(std::vector<MdxTagContent> tags, const MdxWriteOptions& options);

}  // namespace tables
