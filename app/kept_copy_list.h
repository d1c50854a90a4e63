// The kept copies as the window lists them: one entry per copy with its date and time as the person
// reads them, its tables with their rows, and whether it lacks a table a restore needs. No Qt here.
#pragma once

#include "app/places.h"

#include <string>
#include <vector>

namespace app {

struct KeptCopyEntry {
    std::string folder;                   // the folder's name, what restoreKeptCopy takes
    std::string when;                     // "14/03/2025 10:22:05"
    std::vector<std::string> tableLines;  // "PROFT.DBF: 40 filas", or why a table does not open
    std::string contents;                 // "9 tablas", and "incompleta" when it is
    // A table that every restore needs is missing or does not open: restoring it would be refused.
    bool incomplete = false;
};

// The kept copies of the working tables, newest first. Reads only; throws text::ConversionError when
// the working-table folder is missing or another converter holds it.
std::vector<KeptCopyEntry> keptCopyEntries(const Places& places);

// "14/03/2025 10:22:05" for a kept copy named "2025-03-14_10-22-05" (or "..._2"); other names as they are.
std::string keptCopyTime(const std::string& folderName);

}  // namespace app

namespace app {

// The one question before "Restaurar" and before "Deshacer", naming what happens to the tables.
std::string restoreQuestion(const std::string& when);
std::string undoQuestion(const std::string& when);

}  // namespace app
