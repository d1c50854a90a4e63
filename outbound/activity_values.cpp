// The joins of one placed entry, in the order Horvane's users know from the old converter: assignment,
// activity code, slot, room, group, minutes, and the "1" for an activity without a code.
#include "outbound/activity_values.h"

#include "outbound/clock_text.h"

namespace outbound {
namespace {

bool isBlank(std::string_view text) { return exchange::trimValue(text).empty(); }

}  // namespace

ActivityValues workOutActivity(const TimetableEntry& entry, WorkingLookups& lookups, const TemplateDates& dates,
                               const text::AnsiCodePage& codePage)
{
    ActivityValues v;
    if (const auto row = lookups.assignment(entry.asig, entry.codgrupo)) {
        v.subjectKey = row->subjectKey;
        v.courseOfferKey = row->courseOfferKey;
        v.assignmentFound = true;
    }

    v.activityCode = entry.tarea;
    v.isActivity = !isBlank(entry.tarea);
    if (isBlank(entry.tarea))
        if (const auto code = lookups.activityCode(entry.asig)) {
            v.activityCode = *code;
            v.isActivity = !isBlank(*code);
        }

    std::string_view startTime;
    std::string_view endTime;
    if (const auto row = lookups.slot(slotKey(entry.dayText, entry.slot.get()))) {
        v.day = row->day;
        v.slotCode = row->slotCode;
        startTime = row->startTime;
        endTime = row->endTime;
        v.slotFound = true;
    }

    if (!isBlank(entry.aula))
        v.room = entry.aula;

    if (const auto unit = lookups.unitKey(entry.codgrupo)) {
        v.unitKey = *unit;
        v.groupFound = true;
    }

    v.startDate = dates.start;
    v.endDate = dates.end;
    v.startMinute = clockTextToMinutes(startTime, codePage);
    v.endMinute = clockTextToMinutes(endTime, codePage);

    if (isBlank(v.activityCode))
        v.activityCode = "1";
    return v;
}

}  // namespace outbound
