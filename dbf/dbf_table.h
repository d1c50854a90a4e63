// The dBase engine: creates dBase IV (and level 7) tables with a production .MDX index, and reads
// tables of dBase III to 7 and FoxPro. Every failure throws text::ConversionError naming the table.
#pragma once

#include "text/conversion_error.h"
#include "dbf/field.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace tables {

enum class DbaseLevel { Level4, Level7 };
enum class OpenMode { Shared, Exclusive };

struct CreateOptions {
    DbaseLevel level = DbaseLevel::Level4;
    int ansiCodePage = 1252;  // names the language driver in the header
    // The last-update date written in the header; today when unset (tests fix it for exact bytes).
    std::optional<std::tuple<int, int, int>> lastUpdate;  // year, month, day
    // Leaves an existing T.MDX alone when the schema has no index (instead of removing it).
    bool keepExistingIndexFile = false;
};

// One open table with a cursor, in the manner of the BDE's table component:
// first()/next()/atEnd() walk the rows (physical order, the active index order, skipping deleted rows
// and rows the filter rejects); fields are read at the cursor; appends go through beginAppend()/post().
class DbfTable {
public:
    // Creates `file` (replacing a table of that name; an existing .MDX of that name is replaced or removed).
    static void create(const std::filesystem::path& file, const TableSchema& schema, const CreateOptions& options = {});
    // Opens an existing table, its file name matched without regard to case; a read-only file opens for
    // reading. Text in an OEM code page is translated to `ansiCodePage` on read (and back on append).
    // Exclusive mode takes a lock that other processes see; a table held by another is an error.
    static DbfTable open(const std::filesystem::path& file, OpenMode mode, int ansiCodePage = 1252);

    DbfTable(DbfTable&&) noexcept;
    DbfTable& operator=(DbfTable&&) noexcept;
    ~DbfTable();  // closes without throwing; call close() to see errors

    // Writes the header's record count and date after appends, flushes, releases the lock. Throws.
    void close();
    // The last-update date close() writes after appends; today when unset (tests fix it for exact bytes).
    void setUpdateDate(int year, int month, int day);

    const std::string& tableName() const;  // the file name as found on disk, for messages
    int fieldIndex(std::string_view name) const;  // throws when the table lacks the field
    bool hasField(std::string_view name) const;

    // --- appending (opened shared or exclusive) ---
    void beginAppend();  // a blank row
    void setText(int field, std::string_view ansi);  // cut to the field width
    void setInteger(int field, std::int64_t value);
    void setFloat(int field, double value);
    void setLogical(int field, bool value);
    void post();  // writes the row at the end of the table

    // --- reading ---
    void first();
    void next();
    bool atEnd() const;
    // The field as text without trailing blanks (numbers as stored, trimmed; logical "T"/"F" or "").
    std::string text(int field) const;
    // The field as a whole number; throws "'%s' no es un valor entero válido" when it holds none.
    std::int64_t integer(int field) const;

    // A numeric field read by value, whatever its dBase type: the whole number it holds (a null reads 0);
    // a value with a fraction throws an error naming the table, the field and the record. A text field
    // reads as integer() reads it.
    std::int64_t wholeValue(int field) const;
    // The field as text with numbers read by value: "4" for a numeric field holding 4 (stored "4.00",
    // 4.0 as a double ...), "" for a null one, the error above for a fraction; other fields as text().
    std::string valueText(int field) const;

    // Only rows whose field equals `ansiText` exactly (as text(field) reads it) pass; nullopt clears.
    void setFilter(std::optional<std::pair<int, std::string>> fieldEqualsText);
    // Rows that pass the active filter (all undeleted rows without one).
    std::size_t count();
    // Moves to the first row, in physical order, whose field equals `value`; false when there is none.
    bool locate(int field, std::int64_t value);
    // Reads rows in the order of the named index of the table's production index; empty name: physical order.
    void setIndexOrder(std::string_view indexName);

private:
    struct Impl;
    explicit DbfTable(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tables
