// The inbound run: an exchange document becomes Horvane's working tables, all of them or none.
#pragma once

#include "exchange/ansi_text.h"
#include "inbound/time_templates.h"
#include "profiles/profile.h"
#include "profiles/progress.h"
#include "report/run_report.h"
#include "tables/working_tables.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace inbound {

// Asks the person which time template to use when the document carries two or more.
// The window shows its dialog, the command-line converter answers from --plantilla, tests script it.
class TemplateChooser {
public:
    virtual ~TemplateChooser() = default;
    // Asked only when the document has two or more templates, with what the run read of them. Returns the
    // chosen code as the person gave it (UTF-8); the run converts and trims it, once, where it checks it
    // against the document's codes. May throw text::ConversionError to refuse.
    virtual std::string chooseTemplate(const TimeTemplates& offered) = 0;
};

// What an inbound run did: rows per table, the records of each cause, where the replaced tables went.
struct InboundReport : report::RunReport {
    InboundReport() : RunReport("Datos que no han llegado a Horvane") {}
    std::string backupFolder;    // where the replaced tables were kept, when they were
    std::string restoreCommand;  // the command line that puts them back, then

    // The closing lines about the kept copy: its folder and the command that restores it; empty when none.
    std::string backupLines() const;

    // The whole report for the person (UTF-8): at most `perCause` records of each cause, all when unset.
    std::string describe(std::optional<std::size_t> perCause = std::nullopt) const;
};

enum class InboundOutcome {
    Finished,      // "Proceso finalizado"
    NoDocument,    // "No existe archivo"
    NoLevelTable,  // the profile's level-table message
};

struct InboundRequest {
    std::filesystem::path document;         // empty when none was ever chosen
    std::filesystem::path workingDirectory;  // the working table directory
    std::filesystem::path levelTable;        // the level table beside the executable
    const profiles::Profile* profile = nullptr;
    TemplateChooser* chooser = nullptr;
    const text::AnsiCodePage* codePage = nullptr;  // the user's when null
    profiles::Progress* progress = nullptr;             // told the step under way, when given
    // Everything as in a real run (checks, lock, steps, refusals, report), then the staged tables are
    // thrown away: the working directory is left as it was.
    bool preview = false;
    // Called with the finished report (its kept copy's folder filled in) after every check and before
    // the first table is replaced; what it throws ends the run with the tables as they were. So a report
    // that cannot be written never follows a run that changed the tables. Not called for a preview.
    std::function<void(const InboundReport&)> beforeCommit;
};

struct InboundResult {
    InboundOutcome outcome;
    InboundReport report;
};

// Checks the document and the level table, loads the document, runs the seven steps in staging and
// replaces the live tables only when all finished. Throws text::ConversionError for a document that
// did not load and for every error of a step; the live tables are then exactly as they were.
InboundResult runInbound(const InboundRequest& request);

// Runs the checks and the steps as runInbound does, then, with the run lock still held, hands the
// staged tables and the live ones to `inspect` instead of committing; the staging is then thrown away.
using StagedTablesVisitor =
    std::function<void(tables::StagingArea& staging, const tables::WorkingTables& live, InboundResult& result)>;
InboundResult inspectInbound(const InboundRequest& request, const StagedTablesVisitor& inspect);

// "tessaro-cli restaurar 2025-03-14_10-22-05": the command that puts back the kept copy in `keptFolder`.
std::string restoreCommand(const profiles::Profile& profile, const std::filesystem::path& keptFolder);

}  // namespace inbound
