// The same probes as the run's replacement: a table another program holds refuses a share or a lock.
#include "app/before_run_checks.h"

#include "app/detail/folder_access.h"
#include "dbf/file_names.h"
#include "dbf/native_file.h"
#include "dbf/table_errors.h"
#include "tables/working_tables.h"
#include "text/path_text.h"

namespace app {

// Reports only the first problem found, so when several tables are held only one is named; tables
// are checked in the order tables::schema::all() gives them.
std::string workingTablesProblem(const Places& places)
{
    const std::filesystem::path& live = places.workingDirectory;
    std::error_code ec;
    // A folder that is missing, or that cannot be queried (ec set), gives an empty answer here
    // rather than a message.
    if (!std::filesystem::is_directory(live, ec))
        return {};
    if (!detail::mayCreateFilesIn(live))
        return "No se puede escribir en la carpeta de las tablas de trabajo " + text::utf8Path(live);
    for (const tables::TableSchema* schema : tables::schema::all()) {
        // findAllIgnoringCase can yield more than one file for one schema name when the folder
        // holds the same name in different letter cases; each of them is probed.
        for (const auto& dbf : tables::findAllIgnoringCase(live / (std::string(schema->name) + ".DBF"))) {
            tables::NativeFile probe(dbf, tables::NativeFile::Mode::Read);
            // A table counts as held when opening it reports InUse, or when it opened but the lock
            // attempt is refused; a file that failed to open for any other reason does not stop
            // the check.
            if (probe.error() == tables::NativeFile::Error::InUse || (probe.isOpen() && !probe.tryLock(true)))
                return tables::errors::tableInUse(tables::errors::displayName(dbf)).what();
        }
    }
    return {};
}

}  // namespace app
