// The two conversions as both front ends run them: the places filled in, every failure caught into an
// outcome, and the Spanish message and report to show. The window turns the result into dialogs and
// the result flag, the command-line converter into its streams and exit status.
#pragma once

#include "app/places.h"
#include "inbound/inbound_conversion.h"
#include "outbound/outbound_run.h"
#include "profiles/profile.h"
#include "profiles/progress.h"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Outcome {
    Finished,    // "Proceso finalizado"
    NoDocument,  // the document is not there
    Refused,     // the run would not start: no level table, nothing to re-import
    Failed,      // a conversion error or any other exception; the tables are as they were
};

// What a script is told: 0 finished, 3 finished with data lost, 1 refused or failed.
enum class ExitClass { Finished = 0, Refused = 1, FinishedWithLoss = 3 };

struct ConversionResult {
    Outcome outcome = Outcome::Failed;
    // The one line for the person (UTF-8), without a final full stop: "Proceso finalizado", the missing
    // document, the profile's refusal, or the error.
    std::string message;
    // Filled when finished: the report as asked for, its summary, the records lost, and the closing
    // lines (notes, where the replaced tables went).
    std::string report;
    std::string summary;
    std::vector<std::string> lostLines;
    std::string closingLines;
    bool lostData = false;

    ExitClass exitClass() const;
};

using InboundRunner = std::function<inbound::InboundResult(const inbound::InboundRequest&)>;
using OutboundRunner = std::function<outbound::OutboundResult(const outbound::OutboundRequest&)>;

struct ConversionRequest {
    std::filesystem::path document;
    // A level table the person named instead of the one beside the program (inbound only).
    std::optional<std::filesystem::path> levelTable;
    inbound::TemplateChooser* chooser = nullptr;  // inbound only
    profiles::Progress* progress = nullptr;
    // Runs everything, reports as a real run, and changes nothing: no table, no result document.
    bool preview = false;
    // Records shown of each cause in `report`; all when unset.
    std::optional<std::size_t> perCause;
    // Given the finished result once every check has passed and before the run changes anything (the
    // tables replaced, the result document renamed into place); what it throws (text::ConversionError)
    // ends the run Failed with nothing changed. The command line writes its report file here, so that
    // a report that cannot be written never follows tables that were replaced.
    std::function<void(const ConversionResult&)> beforeCommit;
};

ConversionResult convertInbound(const profiles::Profile& profile, const Places& places,
                                const ConversionRequest& request, const InboundRunner& run = &inbound::runInbound);
ConversionResult convertOutbound(const profiles::Profile& profile, const Places& places,
                                 const ConversionRequest& request,
                                 const OutboundRunner& run = &outbound::runOutbound);

// "cambios": what the document would change in the working tables, in `report` (counts first); changes
// nothing. Finished, or refused or failed when either side cannot be read.
ConversionResult compareDocument(const profiles::Profile& profile, const Places& places,
                                 const ConversionRequest& request);

// The error boundary of every verb: the body's result, or Failed with the text of what it threw.
ConversionResult guarded(const std::function<ConversionResult()>& body);
// What the person reads for an error that ended a run: a ConversionError's own text, anything else as
// "Error inesperado: ..." (the one place that wording lives).
std::string failureMessage(const std::exception& error);

// Puts back tables left half replaced by a converter that was stopped dead. Each front end calls this
// once as it starts. Finished with the note for the person in `message` (empty when there was nothing
// to do), or Failed with why the tables could not be put back: through the same boundary as a run.
ConversionResult recoverAtStartUp(const Places& places);

}  // namespace app
