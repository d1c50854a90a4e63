// Creating a table from its schema: the physical form of each field type at level 4 or 7, the
// header, the end mark, and an empty production index when the schema has indexes.
#include "dbf/code_page.h"
#include "dbf/detail/dbf_format.h"
#include "dbf/detail/dbf_header.h"
#include "dbf/dbf_table.h"
#include "dbf/detail/dbf_table_impl.h"
#include "dbf/file_names.h"
#include "dbf/detail/mdx_index.h"
#include "dbf/table_errors.h"
#include "text/ascii_case.h"

#include <algorithm>
#include <system_error>

namespace tables {
namespace {

// Upper-cases ASCII letters only; other bytes are left as they are.
std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// A name must be 1 to maxCharacters ASCII letters, digits or underscores; callers check it before
// upper-casing.
bool validName(std::string_view name, std::size_t maxCharacters)
{
    if (name.empty() || name.size() > maxCharacters) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Maps one schema field to its type letter, width, decimals and encoding; offset is left for
// layoutFor to fill.
FieldLayout physicalField(const FieldDef& def, bool level7, std::string_view table)
{
    FieldLayout f;
    // Names are stored upper-case, so "a" and "A" clash in the duplicate check of layoutFor.
    f.name = upper(def.name);
    if (!validName(def.name, level7 ? dbf::kMaxNameCharactersLevel7 : dbf::kMaxNameCharacters))
        throw errors::invalidDefinition(table, "el nombre de campo «" + def.name + "» no es válido");
    switch (def.type) {
    case FieldType::Character:
        if (def.width < 1 || def.width > dbf::kMaxCharacterWidth)
            throw errors::invalidDefinition(table, "el ancho del campo " + f.name + " no es válido");
        f.type = 'C', f.width = def.width, f.encoding = FieldEncoding::Text;
        break;
    case FieldType::Integer:
        // Level 7 stores integers as 4-byte binary 'I' fields; level 4 writes them as 'N' text of
        // a fixed width.
        if (level7) f.type = 'I', f.width = 4, f.encoding = FieldEncoding::Long7;
        else f.type = 'N', f.width = dbf::kIntegerWidth, f.encoding = FieldEncoding::Number;
        break;
    case FieldType::Float:
        // The same for floats: an 8-byte 'O' double at level 7, or an 'N' text field with fixed
        // decimals at level 4.
        if (level7) f.type = 'O', f.width = 8, f.encoding = FieldEncoding::Double7;
        else f.type = 'N', f.width = dbf::kFloatWidth, f.decimals = dbf::kFloatDecimals, f.encoding = FieldEncoding::Number;
        break;
    case FieldType::Numeric:
        // With decimals, the width must leave room for the point and one digit before it: width 5
        // allows up to 3 decimals ("9.999"), while width 4 with 3 decimals fails because 3 > 4 -
        // 2.
        if (def.width < 1 || def.width > dbf::kMaxNumericWidth || def.decimals < 0
            || (def.decimals > 0 && def.decimals > def.width - 2))
            throw errors::invalidDefinition(table, "el ancho del campo " + f.name + " no es válido");
        f.type = 'N', f.width = def.width, f.decimals = def.decimals, f.encoding = FieldEncoding::Number;
        break;
    case FieldType::Logical:
        f.type = 'L', f.width = 1, f.encoding = FieldEncoding::Logical;
        break;
    }
    return f;
}

TableLayout layoutFor(const TableSchema& schema, const CreateOptions& options, const Date& date, std::string_view table)
{
    const bool level7 = options.level == DbaseLevel::Level7;
    TableLayout t;
    t.level7 = level7;
    t.version = level7 ? dbf::kVersionLevel7 : dbf::kVersionDbase;
    t.lastUpdate = date;
    t.codePage = options.ansiCodePage;
    // Level 7 at 1252 names its driver in the header instead; every other case uses a driver id,
    // which is 0 when driverForCodePage has none.
    if (level7 && options.ansiCodePage == 1252) t.driverName = dbf::kDriverNameWindowsUs;
    else t.driverId = driverForCodePage(options.ansiCodePage);
    if (schema.fields.empty()) throw errors::invalidDefinition(table, "no tiene campos");

    // Offset 1 skips the deletion flag byte that starts each row.
    std::size_t offset = 1;
    for (const FieldDef& def : schema.fields) {
        FieldLayout f = physicalField(def, level7, table);
        // Upper-cased names are compared, so fields differing only in letter case are rejected.
        if (std::any_of(t.fields.begin(), t.fields.end(), [&](const FieldLayout& o) { return o.name == f.name; }))
            throw errors::invalidDefinition(table, "el campo " + f.name + " está repetido");
        f.offset = offset;
        offset += static_cast<std::size_t>(f.width);
        t.fields.push_back(std::move(f));
    }
    // The total is checked after all fields are placed, before it is narrowed to 32 bits.
    if (offset > dbf::kMaxRecordLength) throw errors::invalidDefinition(table, "las filas son demasiado largas");
    t.recordLength = static_cast<std::uint32_t>(offset);

    // Indexes are allowed only in level 4 tables, and each must name an existing 'N' field,
    // matched in any letter case.
    if (!schema.indexes.empty() && level7)
        throw errors::invalidDefinition(table, "los índices se crean solo en tablas de nivel 4");
    for (const IndexDef& index : schema.indexes) {
        auto f = std::find_if(t.fields.begin(), t.fields.end(), [&](const FieldLayout& fl) { return text::equalIgnoringAsciiCase(fl.name, index.field); });
        if (f == t.fields.end()) throw errors::invalidDefinition(table, "el índice " + index.name + " se refiere a un campo que no existe");
        if (f->encoding != FieldEncoding::Number)
            throw errors::invalidDefinition(table, "el índice " + index.name + " no está sobre un campo numérico");
        if (!validName(index.name, dbf::kMaxNameCharacters))
            throw errors::invalidDefinition(table, "el nombre de índice «" + index.name + "» no es válido");
        // Sets the index flag in that field's descriptor, marking that a tag keys on it.
        f->indexTag = true;
    }
    t.productionIndex = !schema.indexes.empty();
    return t;
}

// The index extension is lower case only when the table's extension has no upper-case letter:
// "t.dbf" gives "t.mdx", while "T.DBF", "t.Dbf" or no extension give ".MDX".
std::filesystem::path indexPathFor(const std::filesystem::path& table)
{
    std::filesystem::path mdx = table;
    const std::string ext = table.extension().string();
    const bool lower = !ext.empty() && std::none_of(ext.begin(), ext.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    mdx.replace_extension(lower ? ".mdx" : ".MDX");
    return mdx;
}

}  // namespace

void DbfTable::create(const std::filesystem::path& file, const TableSchema& schema, const CreateOptions& options)
{
    std::string name = errors::displayName(file);
    // A given date is read as (year, month, day); without one, today's date is used.
    const Date date = options.lastUpdate
        ? Date{std::get<0>(*options.lastUpdate), std::get<1>(*options.lastUpdate), std::get<2>(*options.lastUpdate)}
        : today();
    // The whole schema is checked before any file is touched, so a bad definition leaves the disk
    // as it was.
    const TableLayout layout = layoutFor(schema, options, date, name);

    // An existing table in any letter case is replaced under its own name rather than written
    // beside it.
    const auto existing = findIgnoringCase(file);
    const std::filesystem::path target = existing.value_or(file);
    name = errors::displayName(target);
    std::filesystem::path directory = target.parent_path();
    if (directory.empty()) directory = ".";
    // An existing table is opened without truncating, so it is emptied only after the lock below
    // is held; a new one is created empty.
    NativeFile out(target, existing ? NativeFile::Mode::ReadWrite : NativeFile::Mode::CreateTruncate);
    // Another program's share mode (deny-write) is a table in use, not a folder we may not write.
    if (out.error() == NativeFile::Error::InUse) throw errors::tableInUse(name);
    if (!out.isOpen()) throw errors::cannotCreate(name, directory, out.lastError());
    // Replacing a table someone else holds would pull it from under them.
    if (!out.tryLock(true)) throw errors::tableInUse(name);

    // The new table has no rows: just the header, then the end mark.
    std::vector<char> bytes = buildHeader(layout);
    bytes.push_back(dbf::kEndOfFile);
    if (!out.truncate(0) || !out.writeAt(0, bytes.data(), bytes.size())) throw errors::cannotWrite(name, out.lastError());

    // An index file already present, in any letter case, is rewritten under its own name, or
    // removed when the schema has no indexes.
    const auto existingIndex = findIgnoringCase(indexPathFor(target));
    if (!schema.indexes.empty()) {
        std::vector<MdxTagContent> tags;
        for (const IndexDef& index : schema.indexes) tags.push_back({upper(index.name), upper(index.field), {}});
        const std::filesystem::path mdxPath = existingIndex.value_or(indexPathFor(target));
        // The tags start with no entries, since the table has no rows, and both the creation and
        // update dates are the table's date.
        const std::vector<char> mdxBytes = buildMdx(std::move(tags), {upper(target.stem().string()), layout.driverId, date, date});
        NativeFile mdxFile(mdxPath, NativeFile::Mode::CreateTruncate);
        if (!mdxFile.isOpen() || !mdxFile.writeAt(0, mdxBytes.data(), mdxBytes.size()))
            throw errors::cannotWrite(errors::displayName(mdxPath), mdxFile.lastError());
    } else if (existingIndex && !options.keepExistingIndexFile) {
        removeFile(*existingIndex);  // the header says there is no index, so a file left behind does no harm
    }
}

}  // namespace tables
