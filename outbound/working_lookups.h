// The rows an activity is joined with: assignment (ASIGT), activity code (ASIGNOMT), slot (DIASHORAST)
// and group (GRUPOST), each read once into a first-match map the first time it is asked for.
#pragma once

#include "outbound/first_match_map.h"
#include "dbf/dbf_table.h"

#include <optional>
#include <string>
#include <string_view>

namespace outbound {

// Texts are views into the lookups that found them.
struct AssignmentRow {
    std::string_view subjectKey;      // CLAVE
    std::string_view courseOfferKey;  // CLAVECURSO
};

struct SlotRow {
    std::string_view day;        // DIA
    std::string_view slotCode;   // CODDIHO
    std::string_view startTime;  // HORADESDE
    std::string_view endTime;    // HORAHASTA
};

// Answers exactly as a walk of the open table from its first row, stopping at the first equal text.
// A table is read only when first asked, so a field it lacks is an error only where the walk would read it.
class WorkingLookups {
public:
    WorkingLookups(tables::DbfTable& asigt, tables::DbfTable& asignomt, tables::DbfTable& diashorast,
                   tables::DbfTable& grupost);

    // The first ASIGT row whose CASIG equals `asig` and whose CGRUP equals `codgrupo`.
    std::optional<AssignmentRow> assignment(std::string_view asig, std::string_view codgrupo);
    // CODTAREA of the first ASIGNOMT row whose COD equals `asig`.
    std::optional<std::string_view> activityCode(std::string_view asig);
    // The first DIASHORAST row whose DIHO equals `slotKey`.
    std::optional<SlotRow> slot(std::string_view slotKey);
    // CLAVE of the first GRUPOST row whose ABREV equals `codgrupo`.
    std::optional<std::string_view> unitKey(std::string_view codgrupo);

private:
    tables::DbfTable& asigt_;
    tables::DbfTable& asignomt_;
    tables::DbfTable& diashorast_;
    tables::DbfTable& grupost_;
    std::optional<FirstMatchMap<2>> assignments_;
    std::optional<FirstMatchMap<1>> activityCodes_;
    std::optional<FirstMatchMap<4>> slots_;
    std::optional<FirstMatchMap<1>> units_;
};

}  // namespace outbound
