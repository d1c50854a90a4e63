// The inbound run's frame of steps: what they share, and the seven in their fixed order.
#include "inbound/inbound_run.h"

#include <utility>

namespace inbound {

// Only the level table path is owned (moved in); the document, tables, profile, chooser and report
// are held by reference, so each must outlive the run.
InboundRun::InboundRun(const exchange::ExchangeDocument& document, tables::WorkingTables& tables, std::filesystem::path levelTable,
                       const profiles::Profile& profile, TemplateChooser& chooser, InboundReport& report)
    : document_(document), tables_(tables),
      levelTable_(std::move(levelTable)), profile_(profile), chooser_(chooser), report_(report)
{
}

void InboundRun::runSteps(profiles::Progress* progress)
{
    const std::pair<std::string_view, void (InboundRun::*)()> steps[] = {
        {"materias", &InboundRun::ImportSubjects},
        {"actividades", &InboundRun::ImportActivities},
        {"profesores", &InboundRun::ImportTeachers},
        {"aulas", &InboundRun::ImportRooms},
        {"cursos y grupos", &InboundRun::ImportCoursesAndGroups},
        {"asignaciones", &InboundRun::ImportSubjectAssignments},
        {"jornadas y tramos horarios", &InboundRun::ImportSchoolDays},
    };
    // Each step is reported with the count of units finished before it: "materias" with 1 (the
    // loaded document), the last step with 7, out of kInboundStages.
    std::size_t done = 1;  // the document is loaded
    for (const auto& [name, step] : steps) {
        profiles::report(progress, name, done++, kInboundStages);
        (this->*step)();
    }
}

}  // namespace inbound
