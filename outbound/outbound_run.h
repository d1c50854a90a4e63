// The outbound run: Horvane's solved timetable and the working tables become the timetable result document.
#pragma once

#include "exchange/ansi_text.h"
#include "profiles/profile.h"
#include "profiles/progress.h"
#include "report/run_report.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace outbound {

// What an outbound run did: the counts, then the records of each cause.
struct OutboundReport : report::RunReport {
    OutboundReport() : RunReport("Datos que no han llegado al documento de resultado") {}
    std::size_t teachers = 0;
    std::size_t entries = 0;        // SOLUC rows of all teachers
    std::size_t placedEntries = 0;  // entries with DIA not 0, one activity each
    std::size_t missingAssignment = 0;
    std::size_t missingSlot = 0;
    std::size_t missingGroup = 0;
    std::filesystem::path resultFile;
    // The whole report for the person (UTF-8): the result file and the counts, then at most `perCause`
    // records of each cause, all when unset.
    std::string describe(std::optional<std::size_t> perCause = std::nullopt) const;
};

enum class OutboundOutcome {
    Finished,     // "Proceso finalizado"
    NoDocument,   // "No existe archivo"
    NoPeriodos,   // the profile's re-import message
};

struct OutboundRequest {
    std::filesystem::path document;
    std::filesystem::path workingDirectory;
    const profiles::Profile* profile = nullptr;
    const text::AnsiCodePage* codePage = nullptr;  // the user's when null
    // The result's "fecha" (ANSI); the moment of the run in the user's regional settings when unset.
    std::optional<std::string> fixedFecha;
    profiles::Progress* progress = nullptr;  // told the teacher under way, when given
    // Everything as in a real run (checks, lock, report), but no result document and no temporary file.
    bool preview = false;
    // Called with the finished report before the result document takes its name; what it throws ends
    // the run with no result written and an earlier one intact. Not called for a preview.
    std::function<void(const OutboundReport&)> beforeSave;
};

struct OutboundResult {
    OutboundOutcome outcome;
    OutboundReport report;
};

// The result document's path: "ResultadoHorvan" followed by the document's file name, beside it.
std::filesystem::path resultFileFor(const std::filesystem::path& document);

// Throws text::ConversionError for a document that did not load and every error of the run;
// no result file is then written and an earlier one stays intact.
OutboundResult runOutbound(const OutboundRequest& request);

}  // namespace outbound
