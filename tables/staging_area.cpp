// The staging folder of an all-or-nothing run, and its commit through a planned replacement.
#include "dbf/native_file.h"
#include "tables/table_backups.h"
#include "dbf/table_errors.h"
#include "tables/table_replacement.h"
#include "tables/working_tables.h"

#include "text/conversion_error.h"
#include "text/path_text.h"

#include <system_error>

namespace tables {
namespace {

// Tables are the *.DBF files directly in the working directory; Horvane never looks into subfolders.
std::filesystem::path stagingFolder(const std::filesystem::path& live)
{
    return live / (".tessaro-staging-" + std::to_string(processId()));
}

std::filesystem::path makeStagingFolder(const std::filesystem::path& live)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(live, ec))
        throw tables::errors::missingWorkingDirectory(live);
    const std::filesystem::path folder = stagingFolder(live);
    // Left by an earlier process that had the same id (recovery removes the others).
    std::error_code cause;
    if (!removeTree(folder, &cause) || !makeDirectories(folder, &cause))
        throw text::ConversionError(tables::errors::withCause(
            "No se puede escribir en la carpeta de las tablas de trabajo " + text::utf8Path(live), cause));
    return folder;
}

}  // namespace

StagingArea::StagingArea(const WorkingTables& live)
    : live_(live), staging_(makeStagingFolder(live.directory()), live.ansiCodePage())
{
}

StagingArea::~StagingArea()
{
    removeTree(staging_.directory());  // what stays is removed by the next recovery
}

void StagingArea::rehearseCommit(const std::vector<std::string>& tables, const std::vector<std::string>& alsoDelete,
                                 const std::vector<std::string>& keepLiveIndex) const
{
    const std::filesystem::path& live = live_.directory();
    rehearseReplacement(planReplacement(live, staging_.directory(), backups::newFolder(live), tables, alsoDelete,
                                        keepLiveIndex));
}

std::filesystem::path StagingArea::commit(const std::vector<std::string>& tables, const std::vector<std::string>& alsoDelete,
                                          const std::vector<std::string>& keepLiveIndex,
                                          const BeforeReplacing& beforeReplacing)
{
    if (committed_) throw text::ConversionError("Las tablas de trabajo ya se han reemplazado");
    const std::filesystem::path& live = live_.directory();
    const ReplacementPlan plan =
        planReplacement(live, staging_.directory(), backups::newFolder(live), tables, alsoDelete, keepLiveIndex);
    if (beforeReplacing) {
        // A held table refuses the run before its report is written as if it had finished.
        refuseHeldTables(plan);
        beforeReplacing(plan.moveAside.empty() ? std::filesystem::path() : plan.asideFolder);
    }
    try {
        executeReplacement(plan);
    } catch (...) {
        backups::removeRootIfEmpty(live);
        throw;
    }
    committed_ = true;
    if (plan.moveAside.empty()) {
        backups::removeRootIfEmpty(live);
        return {};
    }
    backups::recordAsNewest(plan.asideFolder);
    std::vector<std::filesystem::path> alwaysKept = keptFromPruning_;
    alwaysKept.push_back(plan.asideFolder);
    backups::prune(live, alwaysKept);
    return plan.asideFolder;
}

}  // namespace tables
