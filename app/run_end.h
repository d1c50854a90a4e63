// What the window says when a run has finished: how much did not arrive and why, where the result
// document went, and the report as the command line's --informe file holds it. No Qt here.
#pragma once

#include "app/conversions.h"
#include "app/places.h"
#include "report/run_report.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Where the lost data should have gone, as the loss line names it.
inline constexpr std::string_view toHorvane = "a Horvane";
inline constexpr std::string_view toResultDocument = "al documento de resultado";

// "2 datos no han llegado a Horvane: materias cuyo curso no tiene grupos (sin oferta en ASIGT)", with
// every cause of the lost block; empty when nothing was lost.
std::string lossLine(const report::RunReport& report, std::string_view destination);

// "El documento de resultado ResultadoHorvancentro.xml está en la carpeta C:\…", the folder as the
// person knows it.
std::string resultDocumentLine(const std::filesystem::path& resultFile, const Places& places);

// The report of a finished run as the command line writes it into its --informe file: the one line
// for the person, then the whole report.
std::string reportFileText(const ConversionResult& result);

// The name "Guardar el informe…" offers: "Informe de centro.txt" for the document centro.xml.
std::string reportFileName(const std::filesystem::path& document);

// A part of the report as the window shows it: a heading and its lines.
struct ReportSection {
    std::string heading;
    std::vector<std::string> lines;
    bool lost = false;          // data that did not arrive: marked
    bool preformatted = false;  // lines of the report's own text, shown as they are
};

// The report for the window: what did not arrive first and marked, then the notices, then the rows per
// table and the counts, then the kept copy; saved and copied as `text`, the command line's report.
struct RunReportView {
    std::string text;                    // reportFileText
    std::vector<ReportSection> sections;  // empty: `text` is shown as it is
    std::filesystem::path folder;        // "Abrir la carpeta": the tables', or the result document's
    std::string suggestedFileName;       // for "Guardar el informe…"
};

// The sections of a finished run's report: `lossLine` heads the lost records.
std::vector<ReportSection> reportSections(const report::RunReport& report, const ConversionResult& result,
                                          const std::string& lossLine);

}  // namespace app
