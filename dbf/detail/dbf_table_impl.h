// The state behind one open DbfTable, shared by the files that implement reading, appending and creating.
#pragma once

#include "dbf/code_page.h"
#include "dbf/detail/dbf_header.h"
#include "dbf/dbf_table.h"
#include "dbf/detail/mdx_index.h"
#include "dbf/native_file.h"

#include <optional>
#include <string>
#include <vector>

namespace tables {

struct DbfTable::Impl {
    std::filesystem::path path;
    std::string name;  // the file name, for messages
    NativeFile file;
    bool writable = false;
    int ansiCodePage = 1252;
    TableLayout layout;
    std::optional<ByteTranslation> translation;
    bool utf8Text = false;  // text in UTF-8, as a .cpg beside a table without a code page may say

    // Rows on disk are read through one cache of whole rows; appended rows wait in `pending`.
    std::vector<char> cache;
    std::uint32_t cacheFirst = 0;
    std::uint32_t cacheCount = 0;
    std::vector<char> pending;
    std::uint32_t onDisk = 0;  // rows written to the file; layout.recordCount counts pending ones too

    // The cursor: a position in physical order, or in `order` (0-based rows) when an index order is active.
    std::size_t position = 0;
    bool eof = true;
    std::vector<char> current;  // the row at the cursor (blank before any row was reached)
    std::optional<std::vector<std::uint32_t>> order;
    std::optional<std::pair<int, std::string>> filter;

    std::vector<char> appendRow;
    bool appending = false;
    bool dirty = false;
    std::optional<Date> updateDate;

    // ---- helpers (dbf_table.cpp) ----
    const char* row(std::uint32_t index);  // the bytes of a row (deletion flag first)
    std::size_t sequenceLength() const;
    std::uint32_t rowAt(std::size_t position) const;
    bool passes(const char* row) const;
    void seekForward();
    const FieldLayout& field(int index) const;
    std::string fieldText(const char* row, int field) const;
    void requireOpen() const;

    // ---- appending and index upkeep (dbf_append.cpp) ----
    // Encodes into the new row; valueForMessage() is called only to describe a refused value.
    template <typename Encode, typename Describe>
    void setField(int field, Encode encode, Describe valueForMessage);
    void flushPending();
    void finishWrites(const Date& today);  // pending rows, end mark, header, index
    std::optional<std::filesystem::path> indexFile() const;
    MdxInfo loadIndexInfo(NativeFile& mdxFile) const;
    void rebuildIndex(const Date& today);
};

Date today();

}  // namespace tables
