// The rows an activity is joined with: assignment (ASIGT), activity code (ASIGNOMT), slot (DIASHORAST)
// and group (GRUPOST), each read once into a first-match map the first time it is asked for.
#pragma once

#include "outbound/first_match_map.h"
#include "dbf/dbf_table.h"

#include <optional>
#include <string>
#include <string_view>

namespace outbound {

struct AssignmentRow {
    std::string subjectKey;      // CLAVE
    std::string courseOfferKey;  // CLAVECURSO
};

struct SlotRow {
    std::string day;        // DIA
    std::string slotCode;   // CODDIHO
    std::string startTime;  // HORADESDE
    std::string endTime;    // HORAHASTA
};

// Answers exactly as a walk of the open table from its first row, stopping at the first equal text.
// A table is read only when first asked, so a field it lacks is an error only where the walk would read it.
class WorkingLookups {
public:
    WorkingLookups(tables::DbfTable& asigt, tables::DbfTable& asignomt, tables::DbfTable& diashorast,
                   tables::DbfTable& grupost);

    // The first ASIGT row whose CASIG equals `asig` and whose CGRUP equals `codgrupo`.
    const AssignmentRow* assignment(std::string_view asig, std::string_view codgrupo);
    // CODTAREA of the first ASIGNOMT row whose COD equals `asig`.
    const std::string* activityCode(std::string_view asig);
    // The first DIASHORAST row whose DIHO equals `slotKey`.
    const SlotRow* slot(std::string_view slotKey);
    // CLAVE of the first GRUPOST row whose ABREV equals `codgrupo`.
    const std::string* unitKey(std::string_view codgrupo);

private:
    tables::DbfTable& asigt_;
    tables::DbfTable& asignomt_;
    tables::DbfTable& diashorast_;
    tables::DbfTable& grupost_;
    std::optional<FirstMatchMap<AssignmentRow>> assignments_;
    std::optional<FirstMatchMap<std::string>> activityCodes_;
    std::optional<FirstMatchMap<SlotRow>> slots_;
    std::optional<FirstMatchMap<std::string>> units_;
};

}  // namespace outbound
