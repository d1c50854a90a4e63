// The header of a dBase table: read and checked against the file's size, or built for a new table.
#pragma once

#include "dbf/detail/field_codec.h"
#include "dbf/native_file.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tables {

struct Date {
    int year = 1900, month = 1, day = 1;
};

struct TableLayout {
    std::uint8_t version = 0;
    bool level7 = false;     // 68-byte header, 48-byte descriptors
    bool visualFox = false;  // 263-byte backlink after the descriptors, Fox binary types
    Date lastUpdate;
    std::uint32_t recordCount = 0;
    std::uint32_t headerLength = 0;
    std::uint32_t recordLength = 0;
    bool productionIndex = false;
    std::uint8_t driverId = 0;
    std::string driverName;  // level 7 only
    int codePage = 0;        // 0 when the table names none
    std::vector<FieldLayout> fields;
};

// Reads and checks the header; a damaged one throws an error naming `table`.
TableLayout readHeader(NativeFile& file, std::string_view table);

// The header bytes of `layout` (fields with names, types, widths and decimals; offsets computed).
std::vector<char> buildHeader(const TableLayout& layout);

// Writes the update date and record count into the first bytes of a header.
void putDateAndCount(char* header, const Date& date, std::uint32_t recordCount);

// The encoding of a type letter in a table of the given kind; nullopt for an unknown letter.
std::optional<FieldEncoding> encodingOf(char type, bool level7, bool visualFox, int width);

std::uint32_t readLittleEndian32(const char* p);
std::uint16_t readLittleEndian16(const char* p);
void putLittleEndian32(char* p, std::uint32_t v);
void putLittleEndian16(char* p, std::uint16_t v);

}  // namespace tables
