// Every cause a conversion can record, each in one of the report's two blocks.
#pragma once

#include <span>
#include <string_view>

namespace report {

// Lost: data of the document or of SOLUC that did not arrive whole. Notice: expected and harmless.
enum class Block { Lost, Notice };

enum class Cause {
    // Inbound run.
    MissingGroup,
    ShortRecordWithData,
    ShortRecordWithoutData,
    SubjectSameName,
    SubjectWithoutRow,
    SubjectCourseWithoutGroups,
    KeyFieldCut,
    ValueCut,
    CharacterReplaced,
    EmptyTimeTables,
    // Outbound run.
    LessonWithoutAssignment,
    LessonWithoutGroup,
    EntryWithoutSlot,
    DutyWithoutAssignment,
    DutyWithoutGroup,
    EntryOfUnknownTeacher,
    AcademicYearDoubtful,
};
// The last cause above: a test walks every cause up to it through the catalogue.
inline constexpr Cause lastCause = Cause::AcademicYearDoubtful;

struct CauseInfo {
    Cause cause;
    Block block;
    std::string_view title;  // the summary's line for the cause, Spanish, UTF-8
};

// The catalogue, in the order the report lists the causes.
std::span<const CauseInfo> causeCatalogue();
// The catalogue's entry of `cause`.
const CauseInfo& infoOf(Cause cause);

}  // namespace report
