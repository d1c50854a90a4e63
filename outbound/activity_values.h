// The eleven values of one activity: a placed timetable entry joined with its assignment, activity code,
// slot and group rows, with the blanks and defaults the regional system expects.
#pragma once

#include "exchange/ansi_text.h"
#include "outbound/timetable_entries.h"
#include "outbound/working_lookups.h"

#include <string>

namespace outbound {

// FECINI and FECFIN of the first PERIODOS row; empty when it has none.
struct TemplateDates {
    std::string start;
    std::string end;
};

// ANSI texts, in the order the activity group carries them.
struct ActivityValues {
    std::string day;             // N_DIASEMANA
    std::string slotCode;        // X_TRAMO
    std::string room;            // X_DEPENDENCIA
    std::string unitKey;         // X_UNIDAD
    std::string courseOfferKey;  // X_OFERTAMATRIG
    std::string subjectKey;      // X_MATERIAOMG
    std::string startDate;       // F_INICIO
    std::string endDate;         // F_FIN
    int startMinute = 0;         // N_HORINI
    int endMinute = 0;           // N_HORFIN
    std::string activityCode;    // X_ACTIVIDAD, never empty
    bool assignmentFound = false;
    bool slotFound = false;
    bool groupFound = false;
    bool isActivity = false;  // a duty or other activity (TAREA, or CODTAREA of its ASIGNOMT row): no subject, no group
};

// Values start empty for every entry, so a missing row never carries the previous activity's values.
// Throws text::ConversionError for a HORA that is not a whole number and for a slot time that is not hh:mm.
ActivityValues workOutActivity(const TimetableEntry& entry, WorkingLookups& lookups, const TemplateDates& dates,
                               const text::AnsiCodePage& codePage);

}  // namespace outbound
