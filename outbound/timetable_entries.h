// Horvane's solved timetable (SOLUC) read in one pass and grouped by teacher, as the per-teacher
// filter "PROF= 'abbreviation'" would show it. The rows are held compactly (a large school's SOLUC
// has half a million); a teacher's entries are made when asked for.
#pragma once

#include "dbf/dbf_table.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace outbound {

// A field read as a whole number, or the error reading it raised; the error surfaces only when the
// run uses the value, as it would have when reading that row.
struct WholeNumberField {
    std::int64_t value = 0;
    std::string_view error;  // UTF-8; empty when value holds the number
    std::int64_t get() const;  // throws text::ConversionError(error) when there is one
};

// Texts are views into the TimetableEntries that made the entry.
struct TimetableEntry {
    WholeNumberField day;     // DIA; 0: not placed
    std::string_view dayText; // DIA as text, which starts the slot key
    WholeNumberField slot;    // HORA
    std::string_view asig;
    std::string_view codgrupo;
    std::string_view tarea;
    std::string_view aula;
};

class TimetableEntries {
public:
    // Reads every row of the open table once, in physical order.
    explicit TimetableEntries(tables::DbfTable& soluc);

    // The rows whose PROF equals `abrev` exactly, in record order; valid until the next call. Throws
    // when SOLUC has no PROF.
    std::span<const TimetableEntry> of(std::string_view abrev) const;
    // The teachers of SOLUC that `of` was never asked for, each with its placed rows (DIA not 0), in
    // PROF's order; those without placed rows are left out. Their lessons reach no result.
    std::vector<std::pair<std::string, std::size_t>> placedRowsOfUnaskedTeachers() const;
    // Throws the table's own error when SOLUC lacks a field that a placed entry is read for.
    void checkPlacedEntryFields() const;

private:
    // One row: the numbers, and its five texts one after another in texts_.
    struct StoredRow {
        std::int64_t day = 0;
        std::int64_t slot = 0;
        std::size_t textBegin = 0;
        std::uint32_t dayError = 0;   // 1 + the error's index in errors_; 0 for none
        std::uint32_t slotError = 0;
        std::uint16_t textSizes[5] = {};  // dayText, asig, codgrupo, tarea, aula
    };
    std::uint32_t keepError(std::string error);
    TimetableEntry entryOf(const StoredRow& row) const;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::vector<StoredRow> rows_;  // in record order
    std::string texts_;
    std::vector<std::string> errors_;
    std::unordered_map<std::string, std::vector<std::uint32_t>, Hash, std::equal_to<>> byTeacher_;  // rows_ indices
    mutable std::vector<TimetableEntry> entriesOfLastTeacher_;
    mutable std::unordered_set<std::string, Hash, std::equal_to<>> asked_;
    std::string missingProf_;         // the table's error when it has no PROF
    std::string missingPlacedField_;  // the table's error for the first of ASIG, CODGRUPO, TAREA, AULA it lacks
};

}  // namespace outbound
