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

// The report for the window: the same text, with the lost records, which the file lists with the other
// causes, first and apart.
struct RunReportView {
    std::string text;                    // reportFileText
    std::string lostHeading;             // "2 datos no han llegado a Horvane: …"; empty when none
    std::vector<std::string> lostLines;  // every lost record
    std::filesystem::path folder;        // "Abrir la carpeta": the tables', or the result document's
    std::string suggestedFileName;       // for "Guardar el informe…"
};

}  // namespace app
