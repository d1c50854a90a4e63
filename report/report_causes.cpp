// The catalogue of causes: which block each belongs to and how the summary names it.
#include "report/report_causes.h"

#include <array>
#include <stdexcept>

namespace report {

namespace {

// The array's order is the report's listing order, not the enum's order. Every Lost cause comes
// first, then the notices; the enum instead puts ShortRecordWithoutData between
// ShortRecordWithData and SubjectSameName. The catalogue holds seventeen entries, one for each of
// the seventeen enum values. A cause listed twice would be answered by its first entry.
constexpr std::array catalogue{
    CauseInfo{Cause::MissingGroup, Block::Lost, "Grupos de datos que el documento no trae"},
    CauseInfo{Cause::ShortRecordWithData, Block::Lost, "Registros con datos pero con menos de 2 valores, no convertidos"},
    CauseInfo{Cause::SubjectWithoutRow, Block::Lost, "Materias sin fila en ASIGNOMT (sin oferta en ASIGT)"},
    CauseInfo{Cause::SubjectCourseWithoutGroups, Block::Lost, "Materias cuyo curso no tiene grupos (sin oferta en ASIGT)"},
    CauseInfo{Cause::KeyFieldCut, Block::Lost, "Claves y códigos cortados al ancho del campo"},
    CauseInfo{Cause::LessonWithoutAssignment, Block::Lost, "Clases sin asignatura del grupo en ASIGT"},
    CauseInfo{Cause::LessonWithoutGroup, Block::Lost, "Clases sin grupo en GRUPOST"},
    CauseInfo{Cause::EntryWithoutSlot, Block::Lost, "Entradas sin tramo horario en DIASHORAST"},
    CauseInfo{Cause::EntryOfUnknownTeacher, Block::Lost, "Profesores de SOLUC que no están en PROFT (sus clases no se escriben)"},
    CauseInfo{Cause::ShortRecordWithoutData, Block::Notice, "Registros vacíos o con menos de 2 valores, sin datos"},
    CauseInfo{Cause::SubjectSameName, Block::Notice, "Materias con el mismo nombre que una anterior (comparten su fila)"},
    CauseInfo{Cause::ValueCut, Block::Notice, "Valores cortados al ancho del campo"},
    CauseInfo{Cause::CharacterReplaced, Block::Notice, "Caracteres escritos como «?» (la página de códigos no los tiene)"},
    CauseInfo{Cause::EmptyTimeTables, Block::Notice, "Tablas de la plantilla horaria que quedan vacías"},
    CauseInfo{Cause::DutyWithoutAssignment, Block::Notice, "Guardias y otras actividades sin asignatura (no la llevan)"},
    CauseInfo{Cause::DutyWithoutGroup, Block::Notice, "Guardias y otras actividades sin grupo (no lo llevan)"},
    CauseInfo{Cause::AcademicYearDoubtful, Block::Notice, "Curso académico tomado de un dato dudoso"},
};

}  // namespace

// A view of the static array, valid for the whole run, so callers may keep it.
std::span<const CauseInfo> causeCatalogue() { return catalogue; }

// A linear search over the seventeen entries. lostData calls it once per finding, so its cost
// grows with the number of findings.
const CauseInfo& infoOf(Cause cause)
{
    for (const CauseInfo& info : catalogue)
        if (info.cause == cause)
            return info;
    // Reached only when a Cause value has no entry in the catalogue above, which is why the test
    // walks every cause up to lastCause.
    throw std::logic_error("a cause missing from the catalogue");
}

}  // namespace report
