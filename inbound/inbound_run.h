// The seven inbound steps and what they share. Each step reads its groups from the document and
// rebuilds its tables in `tables` (the run's staging folder); later steps read what earlier ones wrote.
#pragma once

#include "exchange/exchange_document.h"
#include "inbound/abbreviation_list.h"
#include "inbound/inbound_conversion.h"
#include "profiles/profile.h"
#include "profiles/progress.h"
#include "tables/working_tables.h"

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace inbound {

// Loading the document, the seven steps, and replacing the tables: the units of work a person is shown.
inline constexpr std::size_t kInboundStages = 9;

class InboundRun {
public:
    InboundRun(const exchange::ExchangeDocument& document, tables::WorkingTables& tables, std::filesystem::path levelTable,
               const profiles::Profile& profile, TemplateChooser& chooser, InboundReport& report);

    // The seven steps in their fixed order.
    // Runs the seven steps in order, telling `progress` (when given) which one is under way.
    void runSteps(profiles::Progress* progress = nullptr);

    void ImportSubjects();
    void ImportActivities();
    void ImportTeachers();
    void ImportRooms();
    void ImportCoursesAndGroups();
    void ImportSubjectAssignments();
    void ImportSchoolDays();

    const std::string& plantillaElegida() const { return PlantillaElegida; }
    // The template chosen before the steps ran; ImportSchoolDays then asks nobody.
    void useTemplate(std::string code) { chosenTemplate_ = std::move(code); }

private:
    const exchange::ExchangeDocument& document_;
    tables::WorkingTables& tables_;
    std::filesystem::path levelTable_;
    const profiles::Profile& profile_;
    TemplateChooser& chooser_;
    InboundReport& report_;

    // The codes given by ImportSubjects, discarded at the end of ImportActivities. ListaCODLARGO holds
    // the long codes folded to lower case.
    std::optional<AbbreviationList> ListaCOD;
    std::unordered_set<std::string> ListaCODLARGO;
    std::string PlantillaElegida;
    std::optional<std::string> chosenTemplate_;
};

}  // namespace inbound
