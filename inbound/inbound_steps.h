// The seven inbound steps and what they share. Each step reads its groups from the document and
// rebuilds its tables in `tables` (the run's staging folder); later steps read what earlier ones wrote.
#pragma once

#include "exchange/exchange_document.h"
#include "inbound/inbound_run.h"
#include "profiles/profile.h"
#include "tables/working_tables.h"

#include <filesystem>
#include <string>
#include <vector>

namespace inbound {

class InboundRun {
public:
    InboundRun(const exchange::ExchangeDocument& document, std::filesystem::path documentPath,
               tables::WorkingTables& tables, std::filesystem::path levelTable,
               const profiles::Profile& profile, TemplateChooser& chooser, InboundReport& report);

    // The seven steps in their fixed order.
    void runSteps();

    void ImportSubjects();
    void ImportActivities();
    void ImportTeachers();
    void ImportRooms();
    void ImportCoursesAndGroups();
    void ImportSubjectAssignments();
    void ImportSchoolDays();

    const std::string& plantillaElegida() const { return PlantillaElegida; }

private:
    const exchange::ExchangeDocument& document_;
    std::filesystem::path documentPath_;
    tables::WorkingTables& tables_;
    std::filesystem::path levelTable_;
    const profiles::Profile& profile_;
    TemplateChooser& chooser_;
    InboundReport& report_;

    // The codes given by ImportSubjects, read by ImportActivities, emptied at the end of it.
    std::vector<std::string> ListaCOD;
    std::vector<std::string> ListaCODLARGO;
    std::string PlantillaElegida;
};

}  // namespace inbound
