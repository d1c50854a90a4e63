// restaurar and restaurar --lista over the working store's kept copies.
#include "app/kept_copies.h"

#include "app/kept_copy_list.h"

#include "dbf/table_errors.h"
#include "inbound/inbound_conversion.h"
#include "tables/kept_copies.h"
#include "tables/table_backups.h"
#include "text/ansi_code_page.h"
#include "text/path_text.h"

namespace app {
namespace {

// Singular only for exactly one: 1 gives "1 fila", while 0 and 40 give "0 filas" and "40 filas".
std::string rowsText(std::size_t rows) { return std::to_string(rows) + (rows == 1 ? " fila" : " filas"); }

// Every schema's table name, the set a copy is checked against. The list and the restore both pass
// it, so a copy the list marks incomplete is judged by the same names when it is restored.
std::vector<std::string> requiredTables()
{
    std::vector<std::string> names;
    for (const tables::TableSchema* schema : tables::schema::all()) names.push_back(schema->name);
    return names;
}

}  // namespace

std::vector<tables::KeptCopy> keptCopies(const Places& places)
{
    const std::filesystem::path& live = places.workingDirectory;
    tables::errors::requireWorkingDirectory(live);
    // Read under the lock, so that no run prunes a copy while it is being read.
    const tables::RunLock lock = tables::RunLock::acquire(live);
    // The same code page number and required names as the restore below, so both judge a copy
    // alike.
    return tables::listKeptCopies(live, text::AnsiCodePage::user().number(), requiredTables());
}

ConversionResult listKeptCopies(const Places& places)
{
    return guarded([&] {
        const std::filesystem::path& live = places.workingDirectory;
        const auto copies = keptCopies(places);
        ConversionResult listed;
        listed.outcome = Outcome::Finished;
        const std::string root = text::utf8Path(tables::backups::root(live));
        // With no copies, the report names only the backups folder and ends there.
        if (copies.empty()) {
            listed.report = "No hay ninguna copia guardada en la carpeta " + root + "\n";
            return listed;
        }
        listed.report = "Copias guardadas en " + root + " (la más reciente primero):\n";
        for (const tables::KeptCopy& copy : copies) {
            const std::string name = text::utf8Path(copy.folder.filename());
            listed.report += name + "  (" + keptCopyTime(name) + ")"
                           + (copy.incomplete ? "  INCOMPLETA: no se puede restaurar" : "") + "\n";
            // A copy without tables gets only "sin tablas". The missing names are listed just when
            // some tables are present, so an empty copy does not repeat every required name.
            if (copy.tables.empty()) listed.report += "  sin tablas\n";
            if (!copy.missing.empty() && !copy.tables.empty()) {
                std::string missing;
                for (const std::string& table : copy.missing) missing += (missing.empty() ? "" : ", ") + table;
                listed.report += "  le faltan " + missing + "\n";
            }
            for (const tables::KeptTable& table : copy.tables)
                listed.report += "  " + table.file + ": " + (table.rows ? rowsText(*table.rows) : table.problem) + "\n";
        }
        return listed;
    });
}

ConversionResult restoreKeptCopy(const profiles::Profile& profile, const Places& places, const std::string& folder,
                                 const std::function<void(const ConversionResult&)>& beforeCommit)
{
    return guarded([&] {
        const std::filesystem::path& directory = places.workingDirectory;
        tables::errors::requireWorkingDirectory(directory);
        const tables::RunLock lock = tables::RunLock::acquire(directory);
        // Taken under the lock, before the copy is looked up; its text, when not empty, opens
        // closingLines of the result.
        const std::string recovered = tables::recoverInterruptedReplacement(lock);
        const std::filesystem::path copy = tables::findKeptCopy(directory, folder);
        // Builds the result from a restoration, both for the planned one handed to beforeCommit
        // and for the one done, so the caller sees the same wording twice. For example, rows
        // {PROFT.DBF: 40} give the summary line "  PROFT.DBF: 40 filas".
        const auto resultOf = [&](const tables::Restoration& done) {
            ConversionResult restored;
            restored.outcome = Outcome::Finished;
            restored.message = "Tablas restauradas desde la copia " + text::utf8Path(copy.filename());
            restored.summary = "Filas por tabla:\n";
            for (const auto& [table, rows] : done.rows) restored.summary += "  " + table + ": " + rowsText(rows) + "\n";
            if (!recovered.empty()) restored.closingLines = recovered + "\n";
            // An empty keptFolder adds no lines about replaced tables or the command that returns
            // to them.
            if (!done.keptFolder.empty())
                restored.closingLines += "Las tablas sustituidas se guardaron en " + text::utf8Path(done.keptFolder)
                                       + "\nPara volver a ellas: " + inbound::restoreCommand(profile, done.keptFolder) + "\n";
            restored.report = restored.message + "\n" + restored.summary + restored.closingLines;
            return restored;
        };
        const tables::Restoration done = tables::restoreKeptCopy(
            lock, text::AnsiCodePage::user().number(), copy, requiredTables(), [&](const tables::Restoration& planned) {
                if (beforeCommit) beforeCommit(resultOf(planned));
            });
        return resultOf(done);
    });
}

}  // namespace app
