// The staging folder of an all-or-nothing run, and its commit through a planned replacement.
#include "tables/native_file.h"
#include "tables/table_replacement.h"
#include "tables/working_tables.h"

#include "profiles/conversion_error.h"

#include <system_error>

namespace tables {
namespace {

std::string utf8(const std::filesystem::path& p)
{
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// Tables are the *.DBF files directly in the working directory; Horvane never looks into subfolders.
std::filesystem::path stagingFolder(const std::filesystem::path& live)
{
    return live / (".tessaro-staging-" + std::to_string(processId()));
}

std::filesystem::path asideFolder(const std::filesystem::path& live)
{
    return live / (".tessaro-replaced-" + std::to_string(processId()));
}

std::filesystem::path makeStagingFolder(const std::filesystem::path& live)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(live, ec))
        throw profiles::ConversionError("No existe la carpeta de las tablas de trabajo " + utf8(live));
    const std::filesystem::path folder = stagingFolder(live);
    std::filesystem::remove_all(folder, ec);  // left by an earlier process that had the same id
    if (!std::filesystem::create_directory(folder, ec) || ec)
        throw profiles::ConversionError("No se puede escribir en la carpeta de las tablas de trabajo " + utf8(live));
    return folder;
}

}  // namespace

StagingArea::StagingArea(const WorkingTables& live)
    : live_(live), staging_(makeStagingFolder(live.directory()), live.ansiCodePage())
{
}

StagingArea::~StagingArea()
{
    std::error_code ignored;
    std::filesystem::remove_all(staging_.directory(), ignored);
}

void StagingArea::commit(const std::vector<std::string>& tables, const std::vector<std::string>& alsoDelete,
                         const std::vector<std::string>& keepLiveIndex)
{
    if (committed_) throw profiles::ConversionError("Las tablas de trabajo ya se han reemplazado");
    const ReplacementPlan plan = planReplacement(live_.directory(), staging_.directory(), asideFolder(live_.directory()),
                                                 tables, alsoDelete, keepLiveIndex);
    executeReplacement(plan);
    committed_ = true;
}

}  // namespace tables
