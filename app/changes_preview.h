// What an inbound run would change in the working tables, asked before the run replaces them: the run
// goes through its steps in staging, the staged tables are compared with the working ones and thrown
// away. No Qt here.
#pragma once

#include "app/conversions.h"

#include <string>

namespace app {

struct ChangesPreview {
    // The run would not get to its tables (no document, no level table, an error): shown as the run
    // would show it, and nothing is asked.
    std::optional<ConversionResult> stopped;
    // The document changes or removes rows the working tables hold: the person is asked first. A first
    // import, or a document that only adds rows, is not asked about.
    bool asks = false;
    std::string counts;   // one line per kind that changes: "Profesores: 1 nuevo, 1 quitado, 2 cambiados"
    std::string details;  // every change, as "cambios" lists them
};

ChangesPreview previewChanges(const profiles::Profile& profile, const Places& places, const ConversionRequest& request);

// True when the working-table folder holds none of the tables an inbound run writes: nothing to lose.
bool firstImport(const Places& places);

}  // namespace app
