// The list as "restaurar --lista" reads it (under the run lock, each copy checked as a restore checks it),
// worded for the window.
#include "app/kept_copy_list.h"

#include "app/kept_copies.h"
#include "text/path_text.h"

namespace app {
namespace {

// Same wording as the listing in kept_copies.cpp: 1 gives "1 fila", any other count "N filas".
std::string rowsText(std::size_t rows) { return std::to_string(rows) + (rows == 1 ? " fila" : " filas"); }

}  // namespace

std::string keptCopyTime(const std::string& name)
{
    // Only names shaped like a date, an underscore and a time are rearranged. A name shorter than
    // 19 characters, or one without '-' at 4 and '_' at 10, comes back unchanged.
    // "2025-03-14_10-22-05_2" gives "14/03/2025 10:22:05", because characters past the 19th are
    // dropped.
    if (name.size() < 19 || name[4] != '-' || name[10] != '_')
        return name;
    return name.substr(8, 2) + "/" + name.substr(5, 2) + "/" + name.substr(0, 4) + " " + name.substr(11, 2) + ":"
         + name.substr(14, 2) + ":" + name.substr(17, 2);
}

std::vector<KeptCopyEntry> keptCopyEntries(const Places& places)
{
    std::vector<KeptCopyEntry> entries;
    // Each copy comes from keptCopies, so the listing is read under the run lock and throws as
    // that does.
    for (const tables::KeptCopy& copy : keptCopies(places)) {
        KeptCopyEntry entry;
        entry.folder = text::utf8Path(copy.folder.filename());
        entry.when = keptCopyTime(entry.folder);
        for (const tables::KeptTable& table : copy.tables)
            entry.tableLines.push_back(table.file + ": " + (table.rows ? rowsText(*table.rows) : table.problem));
        // Missing tables follow the ones present, one line each.
        for (const std::string& table : copy.missing)
            entry.tableLines.push_back(table + ": falta en la copia");
        entry.incomplete = copy.incomplete;
        // Counts only the tables present, so an incomplete copy with 8 of 9 tables reads "8 tablas
        // — incompleta".
        const std::size_t count = copy.tables.size();
        entry.contents = std::to_string(count) + (count == 1 ? " tabla" : " tablas") + (entry.incomplete ? " — incompleta" : "");
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace app

namespace app {

namespace {
// The closing sentence shared by both questions below.
constexpr const char* currentTablesKept = "Las tablas actuales se guardan como una copia más; podrá volver a ellas.";
}

std::string restoreQuestion(const std::string& when)
{
    return "¿Restaurar las tablas de trabajo de la copia del " + when + "?\n\n" + currentTablesKept;
}

std::string undoQuestion(const std::string& when)
{
    return "¿Deshacer la importación? Las tablas de trabajo vuelven a estar como antes de ella (copia del " + when
         + ").\n\n" + currentTablesKept;
}

}  // namespace app
