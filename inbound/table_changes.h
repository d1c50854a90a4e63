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
    // Teachers, subjects, rooms, courses, groups, subject offers, time slots, template, template periods.
    std::vector<KindChanges> kinds;
    // Working tables that are not there (every row of the document's then counts as added); all of them
    // on a first import.
    std::vector<std::string> missingTables;
    bool firstImport = false;

    bool any() const;
    // The counts of every kind first, then the records of each kind that changed (UTF-8).
    std::string describe() const;
};

// Compares every table a document gives (`fromDocument`, staged by the inbound steps) with the working
// tables (`current`): teachers by X_EMPLEADO, subjects by name, rooms by code, courses and groups by
// their keys, subject offers by subject, group and course, the time slots and the template's periods
// by day and slot (shown by day name, slot name and times), the template by its code. A working table
// that is not there counts as empty. Reads only. Throws text::ConversionError when a table cannot be read.
DocumentChanges compareTables(const tables::WorkingTables& current, const tables::WorkingTables& fromDocument);

}  // namespace inbound
