// What an exchange document would change in the working tables, kind by kind: the records it adds,
// those it no longer has, and those whose name or values differ, matched by each kind's key.
#pragma once

#include "tables/working_tables.h"

#include <cstddef>
#include <string>
#include <vector>

namespace inbound {

struct KindChanges {
    std::string kind;  // "Profesores"
    std::size_t added = 0;
    std::size_t removed = 0;
    std::size_t changed = 0;
    std::vector<std::string> lines;  // "alta: ...", "baja: ...", "cambio: ..." (UTF-8)
};

struct DocumentChanges {
    std::vector<KindChanges> kinds;  // teachers, subjects, rooms, courses, groups, time slots, template

    bool any() const;
    // The counts of every kind first, then the records of each kind that changed (UTF-8).
    std::string describe() const;
};

// Compares the tables a document gives (`fromDocument`, staged by the inbound steps) with the working
// tables (`current`): teachers by X_EMPLEADO, subjects by name, rooms by code, courses and groups by
// their keys, the time slots by day and slot, the template by its code. Reads only. Throws
// text::ConversionError when a table of either side is missing or cannot be read.
DocumentChanges compareTables(const tables::WorkingTables& current, const tables::WorkingTables& fromDocument);

}  // namespace inbound
