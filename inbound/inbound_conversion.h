// The inbound run: an exchange document becomes Horvane's working tables, all of them or none.
#pragma once

#include "exchange/ansi_text.h"
#include "inbound/time_templates.h"
#include "profiles/profile.h"
#include "profiles/progress.h"
#include "report/run_report.h"

#include <filesystem>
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
    std::string backupFolder;  // where the replaced tables were kept, when they were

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
};

struct InboundResult {
    InboundOutcome outcome;
    InboundReport report;
};

// Checks the document and the level table, loads the document, runs the seven steps in staging and
// replaces the live tables only when all finished. Throws text::ConversionError for a document that
// did not load and for every error of a step; the live tables are then exactly as they were.
InboundResult runInbound(const InboundRequest& request);

}  // namespace inbound
