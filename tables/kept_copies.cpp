// Listing the kept copies and restoring one: staged copies of its files, checked, then one commit.
#include "tables/kept_copies.h"

#include "dbf/file_names.h"
#include "dbf/native_file.h"
#include "dbf/table_errors.h"
#include "tables/table_backups.h"
#include "text/ascii_case.h"
#include "text/conversion_error.h"
#include "text/path_text.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace tables {
namespace {

std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool hasExtension(const std::filesystem::path& file, std::string_view ext)
{
    return text::equalIgnoringAsciiCase(file.extension().string(), ext);
}

// The table files of a copy (*.DBF and *.MDX in any letter case), by name.
std::vector<std::filesystem::path> tableFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (!it->is_symlink(ec) && it->is_regular_file(ec)
            && (hasExtension(it->path(), ".DBF") || hasExtension(it->path(), ".MDX")))
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

const TableSchema* schemaOf(const std::string& table)
{
    for (const TableSchema* schema : schema::all())
        if (schema->name == table) return schema;
    return nullptr;
}

// Opens the table, checks that it has every field of its schema, and reads every row and, for our
// indexed tables, the index order: a copy that a crash or a disk cut short, or another table put in
// its place (SOLUC as PROFT), must not become the working tables, which every later run would then
// refuse. Returns its rows.
std::size_t readWhole(const std::filesystem::path& dbf, int ansiCodePage)
{
    DbfTable table = DbfTable::open(dbf, OpenMode::Shared, ansiCodePage);
    const std::string name = upper(dbf.stem().string());
    const TableSchema* schema = schemaOf(name);
    if (schema) {
        std::string lacking;
        for (const FieldDef& field : schema->fields)
            if (!table.hasField(field.name)) lacking += (lacking.empty() ? "" : ", ") + field.name;
        if (!lacking.empty())
            throw text::ConversionError("La tabla " + text::utf8Path(dbf.filename()) + " no tiene los campos de "
                                        + name + " (le faltan " + lacking + ")");
    }
    if (schema && !schema->indexes.empty())
        table.setIndexOrder(schema->indexes.front().name);
    std::size_t rows = 0;
    for (table.first(); !table.atEnd(); table.next()) ++rows;
    table.close();
    return rows;
}

// Copied through the engine's own file calls, so that a full disk or a fault reads as on any write.
void copyFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    NativeFile in(from, NativeFile::Mode::Read);
    if (!in.isOpen()) throw errors::cannotRead(errors::displayName(from));
    NativeFile out(to, NativeFile::Mode::CreateTruncate, NativeFile::Links::Refuse);
    if (!out.isOpen()) throw errors::cannotWrite(errors::displayName(to), out.lastError());
    std::vector<char> buffer(1 << 20);
    std::uint64_t offset = 0;
    for (;;) {
        const std::size_t n = in.readAt(offset, buffer.data(), buffer.size());
        if (n == 0) break;
        if (!out.writeAt(offset, buffer.data(), n)) throw errors::cannotWrite(errors::displayName(to), out.lastError());
        offset += n;
    }
    if (offset != in.size()) throw errors::cannotRead(errors::displayName(from));
}

// Horvane derives JORNADAS from the others and every inbound run removes it, so a copy without one
// is restored without one.
const std::vector<std::string> kDerivedTables = {"JORNADAS"};

// The header byte that says a dBase table has a production index (T.MDX).
constexpr std::uint64_t kProductionIndexFlagOffset = 28;

bool namesProductionIndex(const std::filesystem::path& dbf)
{
    NativeFile in(dbf, NativeFile::Mode::Read);
    unsigned char flag = 0;
    return in.isOpen() && in.readAt(kProductionIndexFlagOffset, &flag, 1) == 1 && (flag & 1) != 0;
}

// The files a restore puts back: the tables a run replaces (and JORNADAS), each with its index file only
// when the table names one. Anything else put into the folder stays out of the working directory.
std::vector<std::filesystem::path> filesOfCopy(const std::filesystem::path& copy, const std::vector<std::string>& required)
{
    std::vector<std::filesystem::path> files = tableFiles(copy);
    const auto isTableOfRun = [&](const std::string& name) {
        return std::find(required.begin(), required.end(), name) != required.end()
            || std::find(kDerivedTables.begin(), kDerivedTables.end(), name) != kDerivedTables.end();
    };
    const auto dbfOf = [&](const std::filesystem::path& mdx) -> std::optional<std::filesystem::path> {
        for (const auto& file : files)
            if (hasExtension(file, ".DBF") && upper(file.stem().string()) == upper(mdx.stem().string())) return file;
        return std::nullopt;
    };
    std::vector<std::filesystem::path> kept;
    for (const auto& file : files) {
        if (!isTableOfRun(upper(file.stem().string()))) continue;
        if (hasExtension(file, ".MDX")) {
            const auto dbf = dbfOf(file);
            if (!dbf || !namesProductionIndex(*dbf)) continue;
        }
        kept.push_back(file);
    }
    return kept;
}

std::string missingTables(const std::vector<std::filesystem::path>& files, const std::vector<std::string>& required,
                          std::vector<std::string>* list = nullptr)
{
    std::string missing;
    for (const std::string& name : required) {
        const bool there = std::any_of(files.begin(), files.end(), [&](const std::filesystem::path& file) {
            return hasExtension(file, ".DBF") && upper(file.stem().string()) == name;
        });
        if (there) continue;
        missing += (missing.empty() ? "" : ", ") + name + ".DBF";
        if (list) list->push_back(name + ".DBF");
    }
    return missing;
}

}  // namespace

std::vector<KeptCopy> listKeptCopies(const std::filesystem::path& live, int ansiCodePage,
                                     const std::vector<std::string>& required)
{
    std::vector<KeptCopy> copies;
    for (const std::filesystem::path& folder : backups::newestFirst(live)) {
        KeptCopy copy{folder, {}, false, {}};
        const std::vector<std::filesystem::path> restored = filesOfCopy(folder, required);
        for (const std::filesystem::path& file : tableFiles(folder)) {
            if (!hasExtension(file, ".DBF")) continue;
            KeptTable table{text::utf8Path(file.filename()), std::nullopt, {}};
            try {
                table.rows = readWhole(file, ansiCodePage);
            } catch (const text::ConversionError& e) {
                table.problem = e.what();
                // Only a table the restore would put back makes the copy unusable.
                if (std::find(restored.begin(), restored.end(), file) != restored.end()) copy.incomplete = true;
            }
            copy.tables.push_back(std::move(table));
        }
        if (!missingTables(restored, required, &copy.missing).empty()) copy.incomplete = true;
        copies.push_back(std::move(copy));
    }
    return copies;
}

std::filesystem::path findKeptCopy(const std::filesystem::path& live, const std::string& given)
{
    const std::vector<std::filesystem::path> copies = backups::newestFirst(live);
    const std::string root = text::utf8Path(backups::root(live));
    if (given.empty()) {
        if (copies.empty()) throw text::ConversionError("No hay ninguna copia guardada en la carpeta " + root);
        return copies.front();
    }
    // A name, or a path whose last part is one: only folders of the kept copies are ever restored.
    const std::filesystem::path wanted = std::filesystem::path(std::u8string(given.begin(), given.end()));
    std::error_code ec;
    for (const std::filesystem::path& copy : copies) {
        if (wanted == copy.filename()) return copy;
        if (wanted.has_parent_path() && std::filesystem::equivalent(wanted, copy, ec)) return copy;
    }
    throw text::ConversionError("No hay ninguna copia guardada «" + given + "» en la carpeta " + root);
}

Restoration restoreKeptCopy(const RunLock& lock, int ansiCodePage, const std::filesystem::path& copy,
                            const std::vector<std::string>& required,
                            const std::function<void(const Restoration&)>& beforeCommit)
{
    const std::string refused = "No se puede restaurar la copia " + text::utf8Path(copy.filename()) + ": ";
    const std::string nothingChanged = "; no se ha cambiado ninguna tabla";
    // Only the tables a run replaces go back: any other file put into the copy (SOLUC, say) is no
    // table of a run and stays out of the working directory.
    const std::vector<std::filesystem::path> files = filesOfCopy(copy, required);
    std::vector<std::string> tables;
    for (const auto& file : files)
        if (hasExtension(file, ".DBF")) tables.push_back(upper(file.stem().string()));
    const std::string missing = missingTables(files, required);
    if (!missing.empty()) throw text::ConversionError(refused + "le faltan las tablas " + missing + nothingChanged);

    const WorkingTables live(lock.directory(), ansiCodePage);
    StagingArea staging(live);
    // The copy stays what it was: the restore's own kept copy may not push it out of the last five.
    staging.keepFromPruning(copy);
    Restoration done{copy, {}, {}};
    try {
        for (const auto& file : files) copyFile(file, staging.staging().directory() / file.filename());
        for (const auto& file : files)
            if (hasExtension(file, ".DBF"))
                done.rows.emplace_back(upper(file.stem().string()),
                                       readWhole(staging.staging().directory() / file.filename(), ansiCodePage));
    } catch (const text::ConversionError& e) {
        throw text::ConversionError(refused + e.what() + nothingChanged);
    }
    std::vector<std::string> alsoRemoved;
    for (const std::string& derived : kDerivedTables)
        if (std::find(tables.begin(), tables.end(), derived) == tables.end()) alsoRemoved.push_back(derived);
    // As an inbound run: PERIODOS's own index file, which no copy holds, stays where it is.
    done.keptFolder = staging.commit(tables, alsoRemoved, {"PERIODOS"}, [&](const std::filesystem::path& kept) {
        done.keptFolder = kept;
        if (beforeCommit) beforeCommit(done);
    });
    return done;
}

}  // namespace tables
