// The frame of the inbound run: the checks before any table is touched, the steps in staging, and the
// one commit that replaces the live tables.
#include "inbound/inbound_conversion.h"

#include "exchange/declared_encoding_check.h"
#include "inbound/inbound_run.h"
#include "inbound/time_template_choice.h"
#include "text/conversion_error.h"
#include "dbf/table_errors.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace inbound {

namespace {

// Every group the seven steps read.
constexpr std::array<std::string_view, 8> groupsRead = {"MATERIAS", "ACTIVIDADES", "EMPLEADOS", "DEPENDENCIAS",
                                                        "CURSOS_DEL_CENTRO", "UNIDADES", "JORNADAS_ESCOLARES",
                                                        "TRAMOS_HORARIOS"};

// A document with none of them (the timetable result, another program's XML) would empty every table
// while the run said it had finished; one that lacks some still converts, and the report says which.
void checkGroups(const exchange::ExchangeDocument& document, InboundReport& report)
{
    std::vector<std::string_view> missing;
    for (const std::string_view group : groupsRead)
        if (document.records(group).empty())
            missing.push_back(group);
    if (missing.size() == groupsRead.size())
        throw text::ConversionError("El documento no contiene datos del centro para Horvane");
    for (const std::string_view group : missing)
        report.add(report::Cause::MissingGroup, std::string(group), 0, "",
                   "el documento no trae registros de este grupo");
}

// Without a chooser nobody can answer, so a document with several templates is refused.
class NoChooser : public TemplateChooser {
public:
    std::string chooseTemplate(const TimeTemplates&) override
    {
        throw text::ConversionError("El documento tiene varias plantillas horarias y no se ha elegido ninguna");
    }
};

// The run up to its commit: the checks, the lock, the steps in staging; `finish` then gets the staged
// and the live tables while the lock is still held.
InboundResult runToStaging(const InboundRequest& request, const StagedTablesVisitor& finish)
{
    if (!request.profile)
        throw std::invalid_argument("runInbound needs a profile");
    std::error_code ec;
    if (request.document.empty() || !std::filesystem::is_regular_file(request.document, ec))
        return {InboundOutcome::NoDocument, {}};
    if (!std::filesystem::is_regular_file(request.levelTable, ec))
        return {InboundOutcome::NoLevelTable, {}};

    const auto& codePage = request.codePage ? *request.codePage : text::AnsiCodePage::user();
    const exchange::DeclaredEncodingCheck encoding = exchange::checkDeclaredEncoding(request.document);
    if (encoding.refusal)
        throw text::ConversionError("No se ha podido leer el documento XML; no se ha cambiado ninguna tabla: "
                                        + *encoding.refusal);
    profiles::report(request.progress, "leyendo el documento", 0, kInboundStages);
    const auto document = exchange::ExchangeDocument::load(request.document, codePage);
    if (!document.loaded())
        throw text::ConversionError("No se ha podido leer el documento XML; no se ha cambiado ninguna tabla: "
                                        + document.loadProblem());

    // One conversion at a time in the working directory; tables half replaced by a run that was
    // stopped dead are put back before anything else.
    tables::errors::requireWorkingDirectory(request.workingDirectory);
    InboundResult result{InboundOutcome::Finished, {}};
    checkGroups(document, result.report);
    // The template is asked for, and an answer the document does not know refused, before any table is touched.
    NoChooser noChooser;
    TemplateChooser& chooser = request.chooser ? *request.chooser : noChooser;
    const std::string chosenTemplate = chooseTimeTemplate(document, chooser);

    const tables::RunLock lock = tables::RunLock::acquire(request.workingDirectory);
    const std::string recovered = tables::recoverInterruptedReplacement(lock);

    const tables::WorkingTables live(request.workingDirectory, codePage.number());
    tables::StagingArea staging(live);
    if (!recovered.empty())
        result.report.notes.push_back(recovered);
    if (encoding.warning)
        result.report.notes.push_back(*encoding.warning);
    InboundRun run(document, staging.staging(), request.levelTable, *request.profile, chooser,
                   result.report);
    run.useTemplate(chosenTemplate);
    run.runSteps(request.progress);
    finish(staging, live, result);
    return result;
}

// What the commit replaces: every table the steps write, JORNADAS removed, PERIODOS's index kept
// (PERIODOS is created over the old one, never deleted first: an index file of it stays).
std::vector<std::string> replacedTables()
{
    std::vector<std::string> tables;
    for (const auto* schema : tables::schema::all())
        tables.push_back(schema->name);
    return tables;
}
const std::vector<std::string> kRemovedTables = {"JORNADAS"};
const std::vector<std::string> kKeptLiveIndexes = {"PERIODOS"};

}  // namespace

std::string restoreCommand(const profiles::Profile& profile, const std::filesystem::path& keptFolder)
{
    const std::u8string name = keptFolder.filename().u8string();
    return std::string(profile.cliName) + " restaurar " + std::string(name.begin(), name.end());
}

InboundResult runInbound(const InboundRequest& request)
{
    return runToStaging(request, [&](tables::StagingArea& staging, const tables::WorkingTables&, InboundResult& result) {
        if (request.preview) {
            // Everything the commit would refuse is refused; then the staging folder goes with the run.
            staging.rehearseCommit(replacedTables(), kRemovedTables, kKeptLiveIndexes);
            result.report.notes.push_back("Vista previa: no se ha cambiado ninguna tabla de trabajo");
            return;
        }
        profiles::report(request.progress, "sustituyendo las tablas", kInboundStages - 1, kInboundStages);
        const auto recordKeptFolder = [&](const std::filesystem::path& kept) {
            const std::u8string folder = kept.u8string();
            result.report.backupFolder.assign(folder.begin(), folder.end());
            result.report.restoreCommand = kept.empty() ? std::string() : restoreCommand(*request.profile, kept);
        };
        const std::filesystem::path kept =
            staging.commit(replacedTables(), kRemovedTables, kKeptLiveIndexes, [&](const std::filesystem::path& folder) {
                recordKeptFolder(folder);
                if (request.beforeCommit)
                    request.beforeCommit(result.report);
            });
        recordKeptFolder(kept);
    });
}

InboundResult inspectInbound(const InboundRequest& request, const StagedTablesVisitor& inspect)
{
    return runToStaging(request, inspect);
}

}  // namespace inbound
