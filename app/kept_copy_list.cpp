// The list read under the run lock, as "restaurar --lista" reads it.
#include "app/kept_copy_list.h"

#include "dbf/table_errors.h"
#include "tables/kept_copies.h"
#include "tables/run_lock.h"
#include "text/ansi_code_page.h"
#include "text/path_text.h"

#include <algorithm>

namespace app {
namespace {

std::string rowsText(std::size_t rows) { return std::to_string(rows) + (rows == 1 ? " fila" : " filas"); }

std::string upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool lacksRequiredTable(const tables::KeptCopy& copy)
{
    for (const tables::TableSchema* schema : tables::schema::all()) {
        const std::string wanted = upper(std::string(schema->name) + ".DBF");
        const auto found = std::find_if(copy.tables.begin(), copy.tables.end(),
                                        [&](const tables::KeptTable& table) { return upper(table.file) == wanted; });
        if (found == copy.tables.end() || !found->rows)
            return true;
    }
    return false;
}

}  // namespace

std::string keptCopyTime(const std::string& name)
{
    if (name.size() < 19 || name[4] != '-' || name[10] != '_')
        return name;
    return name.substr(8, 2) + "/" + name.substr(5, 2) + "/" + name.substr(0, 4) + " " + name.substr(11, 2) + ":"
         + name.substr(14, 2) + ":" + name.substr(17, 2);
}

std::vector<KeptCopyEntry> keptCopyEntries(const Places& places)
{
    const std::filesystem::path& live = places.workingDirectory;
    tables::errors::requireWorkingDirectory(live);
    const tables::RunLock lock = tables::RunLock::acquire(live);
    std::vector<KeptCopyEntry> entries;
    for (const tables::KeptCopy& copy : tables::listKeptCopies(live, text::AnsiCodePage::user().number())) {
        KeptCopyEntry entry;
        entry.folder = text::utf8Path(copy.folder.filename());
        entry.when = keptCopyTime(entry.folder);
        for (const tables::KeptTable& table : copy.tables)
            entry.tableLines.push_back(table.file + ": " + (table.rows ? rowsText(*table.rows) : table.problem));
        entry.incomplete = lacksRequiredTable(copy);
        const std::size_t count = copy.tables.size();
        entry.contents = std::to_string(count) + (count == 1 ? " tabla" : " tablas") + (entry.incomplete ? " — incompleta" : "");
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace app

namespace app {

namespace {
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
