// The working table directory: file names matched without regard to case, the recreate procedure.
#include "tables/working_tables.h"

#include "dbf/file_names.h"
#include "dbf/native_file.h"


namespace tables {
namespace {

// A table another program holds is not deleted: its creation or opening then reports it in use.
bool heldByAnother(const std::filesystem::path& dbf)
{
    NativeFile probe(dbf, NativeFile::Mode::Read);
    return probe.error() == NativeFile::Error::InUse || (probe.isOpen() && !probe.tryLock(true));
}

}  // namespace

WorkingTables::WorkingTables(std::filesystem::path directory, int ansiCodePage)
    : directory_(std::move(directory)), ansiCodePage_(ansiCodePage)
{
}

std::filesystem::path WorkingTables::file(std::string_view name, std::string_view ext) const
{
    return resolveIgnoringCase(directory_ / (std::string(name) + "." + std::string(ext)));
}

bool WorkingTables::exists(std::string_view name) const
{
    return findIgnoringCase(directory_ / (std::string(name) + ".DBF")).has_value();
}

void WorkingTables::remove(std::string_view name)
{
    const auto dbfs = findAllIgnoringCase(directory_ / (std::string(name) + ".DBF"));
    for (const auto& dbf : dbfs)
        if (heldByAnother(dbf)) return;
    // As with the table component, a deletion that fails is not examined.
    for (const auto& dbf : dbfs) removeFile(dbf);
    for (const auto& mdx : findAllIgnoringCase(directory_ / (std::string(name) + ".MDX"))) removeFile(mdx);
}

void WorkingTables::recreate(const TableSchema& schema)
{
    remove(schema.name);
    CreateOptions options;
    options.ansiCodePage = ansiCodePage_;
    DbfTable::create(file(schema.name), schema, options);
}

void WorkingTables::create(const TableSchema& schema)
{
    CreateOptions options;
    options.ansiCodePage = ansiCodePage_;
    options.keepExistingIndexFile = true;
    DbfTable::create(file(schema.name), schema, options);
}

DbfTable WorkingTables::open(std::string_view name, OpenMode mode) const
{
    return DbfTable::open(file(name), mode, ansiCodePage_);
}

}  // namespace tables
