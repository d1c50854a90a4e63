// The school-days step on real exchange documents and real tables: which slots become periods, their
// numbers and order, the template in PERIODOS, what an empty choice leaves, and bad minutes.
#include "inbound_fixture.h"
#include "school_days_fixture.h"

#include "text/conversion_error.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using schooldays_test::Records;
using schooldays_test::Rows;
using schooldays_test::SchoolDaysTest;

// Seven rows, days 1 to 7, of one slot: DIHO CODDIHO DIA TEXTODIA HORA TEXTOHOR HORADESDE HORAHASTA MINUTOS.
void addWeek(Rows& rows, const std::string& slot, const std::string& code, const std::string& text,
             const std::string& from, const std::string& to, const std::string& minutes, const std::string& orden = {})
{
    // The slot argument is the period number as text, and DIHO is the day digit followed by it, so
    // day 4 of slot "12" is "412".
    for (int day = 1; day <= 7; ++day) {
        std::vector<std::string> row{std::to_string(day) + slot, code, std::to_string(day), "", slot, text, from, to,
                                     minutes};
        // Only the provisional table has ORDEN; the fixture reads only the fields a table has, so
        // numbered rows have nine fields and provisional rows have ten.
        if (!orden.empty())
            row.push_back(orden);
        rows.push_back(row);
    }
}

TEST_F(SchoolDaysTest, ChosenSlotsAreNumberedInStartOrderAfterCollectingInDocumentOrder)
{
    // There is only one template, so it is taken without asking the chooser, and its code is
    // written trimmed to PERIODOS.
    const Records templates{{" JC ", "Jornada continua", "01/09/2025", "30/06/2026"}};
    // The provisional number counts every record with data in document order, including those of
    // other templates, which leaves gaps; a short record adds nothing to the count. Matching a
    // template code ignores surrounding blanks but respects letter case.
    const Records slots{
        {"T3", "Tercera", "600", "655", "JC"},        // provisional 1
        {"X1", "Otra", "480", "535", "OTRA"},         // 2: another template leaves a gap
        {"solo"},                                     // one dato: skipped, counts nothing
        {"T1", "Primera", "510", "565", " JC\t"},     // 3: blanks around the code still match
        {"T2", "Segunda", "510", "540", "JC"},        // 4: same start as T1
        {"T9", "Otra letra", "700", "755", "jc"},     // 5: another letter case does not match
        {"T0", "Madrugada", "0", "30", "JC"},         // 6
    };
    run(document(templates, slots));

    Rows provisional;
    // The provisional table keeps document order and the numbers with gaps (2 and 5 are missing),
    // with the start minutes in ORDEN; minute 0 is shown as 00:00.
    addWeek(provisional, "1", "T3", "Tercera", "10:00", "10:55", "55", "600");
    addWeek(provisional, "3", "T1", "Primera", "08:30", "09:25", "55", "510");
    addWeek(provisional, "4", "T2", "Segunda", "08:30", "09:00", "30", "510");
    addWeek(provisional, "6", "T0", "Madrugada", "00:00", "00:30", "30", "0");
    EXPECT_EQ(read("DIASHORAST2"), provisional);

    Rows numbered;
    // Final numbers follow the start: T0 at minute 0 gets 1, T1 and T2 both start at 510 and share
    // 2 in document order, and T3 at 600 gets 3.
    addWeek(numbered, "1", "T0", "Madrugada", "00:00", "00:30", "30");
    addWeek(numbered, "2", "T1", "Primera", "08:30", "09:25", "55");
    addWeek(numbered, "2", "T2", "Segunda", "08:30", "09:00", "30");
    addWeek(numbered, "3", "T3", "Tercera", "10:00", "10:55", "55");
    EXPECT_EQ(read("DIASHORAST"), numbered);

    EXPECT_EQ(read("PERIODOS"), (Rows{{"JC", "Jornada continua", "01/09/2025", "30/06/2026"}}));
    EXPECT_EQ(run_->plantillaElegida(), "JC");
    EXPECT_TRUE(chooser_.asked.empty());

    // Only the short record is reported, at position 3, its 1-based place in the group; slots
    // whose template differs are left out without any finding.
    ASSERT_EQ(report_.findings.size(), 1u);
    EXPECT_EQ(report_.findings[0].cause, report::Cause::ShortRecordWithData);
    EXPECT_EQ(report_.findings[0].group, "TRAMOS_HORARIOS");
    EXPECT_EQ(report_.findings[0].position, 3u);
    // 28 rows is the four chosen slots times seven days.
    EXPECT_EQ(report_.rowsWritten, (std::vector<std::pair<std::string, std::size_t>>{
                                       {"DIASHORAST", 28}, {"DIASHORAST2", 28}, {"PERIODOS", 1}}));
    EXPECT_TRUE(report_.notes.empty());
}

TEST_F(SchoolDaysTest, TwoTemplatesAskTheChooserAndEveryRecordWithTheCodeGoesToPeriodos)
{
    // A 45-character name written into the 40-character JORNADA field must be cut and reported.
    const std::string longName(45, 'n');
    // Three records but two distinct codes once blanks are trimmed, so the chooser is asked; both
    // records with code A end up in PERIODOS.
    const Records templates{
        {"A", "Primera jornada", "01/09/2025", "31/12/2025"},
        {"B", "Otra", "01/09/2025", "30/06/2026"},
        {" A ", longName, "01/01/2026", "30/06/2026 y algo más"},
    };
    const Records slots{
        {"CODIGO-LARGO-DEL-TRAMO", "Un texto de veinte c", "480", "535", "A"},
        {"B1", "Para B", "480", "535", "B"},
    };
    // The answer is trimmed before it is compared, so " A " picks template A and the chosen code
    // is stored as "A".
    chooser_.answer = " A ";
    run(document(templates, slots));

    // Asked once, with what the run read: codes trimmed for the check and the listing, values as written
    // for the dialog, all decoded to UTF-8.
    ASSERT_EQ(chooser_.asked.size(), 1u);
    const inbound::TimeTemplates& offered = chooser_.asked[0];
    std::vector<std::vector<std::string>> offeredTemplates;
    for (const inbound::TimeTemplate& t : offered.templates)
        offeredTemplates.push_back({t.code, t.writtenCode, t.name, t.lastDay});
    // The chooser gets code trimmed, writtenCode exactly as in the document, and the name and last
    // day uncut.
    EXPECT_EQ(offeredTemplates, (std::vector<std::vector<std::string>>{
                                    {"A", "A", "Primera jornada", "31/12/2025"},
                                    {"B", "B", "Otra", "30/06/2026"},
                                    {"A", " A ", longName, "30/06/2026 y algo más"}}));
    std::vector<std::pair<std::string, std::string>> offeredSlots;
    for (const inbound::TimeSlot& slot : offered.timeSlots)
        offeredSlots.emplace_back(slot.name, slot.templateCode);
    EXPECT_EQ(offeredSlots, (std::vector<std::pair<std::string, std::string>>{{"Un texto de veinte c", "A"},
                                                                               {"Para B", "B"}}));
    EXPECT_EQ(run_->plantillaElegida(), "A");
    // Both records with code A are written with the code trimmed, the name cut to 40 characters
    // and FECFIN cut to 10.
    EXPECT_EQ(read("PERIODOS"), (Rows{{"A", "Primera jornada", "01/09/2025", "31/12/2025"},
                                      {"A", std::string(40, 'n'), "01/01/2026", "30/06/2026"}}));
    Rows cut;
    // One week of the chosen slot, with CODDIHO cut to 10 characters and TEXTOHOR to 15; 535-480
    // gives 55 minutes.
    addWeek(cut, "1", "CODIGO-LAR", "Un texto de vei", "08:00", "08:55", "55");
    EXPECT_EQ(read("DIASHORAST"), cut);

    // Every cut is listed once per record, not once per day; the slot's code goes back to the regional
    // system, so its cut is lost data.
    std::vector<std::tuple<report::Cause, std::string, std::size_t, std::string, std::string>> cuts;
    // There are four findings in all, slot cuts first and then template cuts, each with its
    // 1-based record position; the slot-code cut is a KeyFieldCut, the others are ValueCut.
    for (const auto& f : report_.findings)
        cuts.emplace_back(f.cause, f.group, f.position, f.name, f.why);
    using C = report::Cause;
    EXPECT_EQ(cuts, (decltype(cuts){
                        {C::KeyFieldCut, "TRAMOS_HORARIOS", 1, "CODIGO-LARGO-DEL-TRAMO",
                         "DIASHORAST2.CODDIHO guarda 10 caracteres: «CODIGO-LAR»"},
                        {C::ValueCut, "TRAMOS_HORARIOS", 1, "Un texto de veinte c",
                         "DIASHORAST2.TEXTOHOR guarda 15 caracteres: «Un texto de vei»"},
                        {C::ValueCut, "JORNADAS_ESCOLARES", 3, longName,
                         "PERIODOS.JORNADA guarda 40 caracteres: «" + std::string(40, 'n') + "»"},
                        {C::ValueCut, "JORNADAS_ESCOLARES", 3, "30/06/2026 y algo más",
                         "PERIODOS.FECFIN guarda 10 caracteres: «30/06/2026»"},
                    }));
}

// Each refusal is thrown as text::ConversionError, with a message naming the rejected answer and
// listing each template as code: name.
TEST_F(SchoolDaysTest, AChoiceTheDocumentDoesNotHaveIsRefusedWithItsCodes)
{
    // These used to end "finished" with empty tables: the person never learnt that the timetable was gone.
    const struct {
        const char* name;
        std::string answer;
        std::string error;
    } cases[] = {
        {"typed code in another letter case", "mañana",
         "El documento no tiene la plantilla horaria «mañana»; no se ha cambiado ninguna tabla. Sus plantillas "
         "son:\n  Mañana: M\n  Tarde: T"},
        {"slots without their template", "C",
         "El documento no tiene la plantilla horaria «C»; no se ha cambiado ninguna tabla. Sus plantillas "
         "son:\n  Mañana: M\n  Tarde: T"},
        {"no answer", "", "El documento no tiene la plantilla horaria «»; no se ha cambiado ninguna tabla. Sus "
                          "plantillas son:\n  Mañana: M\n  Tarde: T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new directory, chooser and report so that nothing carries over
        // from the previous case.
        reset();
        chooser_.answer = c.answer;
        try {
            // In this document the codes are "Mañana" and "Tarde"; "mañana" differs only in letter
            // case, and "C" is only the slots' own template code, so neither matches.
            run(document({{"Mañana", "M", "", ""}, {"Tarde", "T", "", ""}}, {{"T1", "Primera", "480", "535", "C"}}));
            ADD_FAILURE() << "not refused";
        } catch (const text::ConversionError& error) {
            EXPECT_EQ(error.what(), c.error);
        }
    }
}

// Empty time tables produce an EmptyTimeTables finding that names the template code (empty when
// there is none) and does not count as lost data.
TEST_F(SchoolDaysTest, TablesLeftEmptyAreANotice)
{
    const struct {
        const char* name;
        Records templates;
        std::size_t periods;
        std::string code;
        std::string why;
    } cases[] = {
        {"no template", {}, 0, "",
         "el documento no tiene ninguna plantilla horaria: DIASHORAST, DIASHORAST2 y PERIODOS quedan vacías"},
        {"template without slots", {{"Vacía", "Sin tramos", "01/09/2025", "30/06/2026"}}, 1, "Vacía",
         "la plantilla horaria no tiene tramos horarios: DIASHORAST y DIASHORAST2 quedan vacías"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // The only slot belongs to template "Otra", which neither case offers, so DIASHORAST and
        // DIASHORAST2 stay empty in both.
        run(document(c.templates, {{"T1", "Primera", "480", "535", "Otra"}}));
        EXPECT_EQ(read("PERIODOS").size(), c.periods);
        EXPECT_TRUE(read("DIASHORAST").empty());
        EXPECT_TRUE(read("DIASHORAST2").empty());
        ASSERT_EQ(report_.findings.size(), 1u);
        EXPECT_EQ(report_.findings[0].cause, report::Cause::EmptyTimeTables);
        EXPECT_EQ(report_.findings[0].name, c.code);
        EXPECT_EQ(report_.findings[0].why, c.why);
        EXPECT_FALSE(report_.lostData());
    }
}

// Start and end minutes of chosen slots must be integers once surrounding blanks are trimmed: " "
// is reported as '' and "\t510 " is accepted. The last case shows that slots of a template that
// was not chosen are not parsed.
TEST_F(SchoolDaysTest, MinutesOfChosenSlotsMustBeWholeNumbers)
{
    const struct {
        Records slots;
        const char* error;  // nullptr: no error
    } cases[] = {
        {{{"T1", "Primera", "8:30", "565", "A"}}, "'8:30' no es un valor entero válido en el grupo TRAMOS_HORARIOS, registro 1"},
        {{{"T1", "Primera", "510", " ", "A"}}, "'' no es un valor entero válido en el grupo TRAMOS_HORARIOS, registro 1"},
        {{{"T1", "Primera", "\t510 ", "565", "A"}}, nullptr},
        {{{"T1", "Primera", "mañana", "565", "A"}}, "'mañana' no es un valor entero válido en el grupo TRAMOS_HORARIOS, registro 1"},
        {{{"T1", "Primera", "510", "565", "A"}, {"T2", "Otra", "ocho", "nueve", "B"}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error ? c.error : "no error");
        reset();
        // With a single template A, no chooser answer is needed.
        const Records templates{{"A", "Única", "", ""}};
        const Records slots = c.slots;
        if (c.error) {
            try {
                run(document(templates, slots));
                ADD_FAILURE() << "no error";
            } catch (const text::ConversionError& error) {
                EXPECT_STREQ(error.what(), c.error);
            }
        } else {
            EXPECT_NO_THROW(run(document(templates, slots)));
            // Seven rows means one slot written on each of the seven days.
            EXPECT_EQ(read("DIASHORAST2").size(), 7u);
        }
    }
}

TEST_F(SchoolDaysTest, LeftoversGoAndPeriodosIsReplaced)
{
    writeFile("JORNADAS.DBF", "leftover");
    // The leftover index is found even though its name is in lower case, and it is removed.
    writeFile("diashorast.mdx", "stale index of a table deleted by hand");
    writeFile("DIASHORAST2.MDX", "stale");
    // A PERIODOS table with a different layout is replaced by one with the step's own fields, not
    // reused.
    makeTable("PERIODOS", {{"OTRO", tables::FieldType::Character, 5}});

    run(document({{"A", "Única", "01/09/2025", "30/06/2026"}}, {{"T1", "Primera", "480", "535", "A"}}));

    EXPECT_FALSE(std::filesystem::exists(dir() / "JORNADAS.DBF"));
    EXPECT_FALSE(std::filesystem::exists(dir() / "diashorast.mdx"));
    EXPECT_FALSE(tables_->exists("JORNADAS"));
    // The stale DIASHORAST2.MDX is overwritten by a real index instead of being left in place.
    EXPECT_TRUE(std::filesystem::exists(tables_->file("DIASHORAST2", "MDX")));
    tables::DbfTable periodos = tables_->open("PERIODOS", tables::OpenMode::Shared);
    EXPECT_FALSE(periodos.hasField("OTRO"));
    EXPECT_TRUE(periodos.hasField("FECFIN"));
    EXPECT_EQ(read("PERIODOS"), (Rows{{"A", "Única", "01/09/2025", "30/06/2026"}}));
}

// This test uses the inbound scene fixture: the whole run writes its working tables only once
// every step has finished.
TEST(SchoolDaysRun, ReachTheWorkingTablesOnlyWhenTheWholeRunFinishes)
{
    inbound_test::InboundScene scene;
    scene.chooser = inbound_test::ScriptedChooser("A");
    std::vector<inbound_test::Group> school{
        {"JORNADAS_ESCOLARES", {{"A", "Mañanas", "01/09/2025", "30/06/2026"}, {"B", "Tardes", "", ""}}},
        {"TRAMOS_HORARIOS", {{"T2", "2ª", "565", "620", "A"}, {"T1", "1ª", "510", "565", "A"}}},
    };
    scene.writeDocument(school);
    EXPECT_EQ(scene.run().outcome, inbound::InboundOutcome::Finished);
    EXPECT_EQ(scene.chooser.calls, 1);
    std::vector<inbound_test::Values> periods;
    for (const char* slot : {"1", "2"})
        for (int day = 1; day <= 7; ++day)
            periods.push_back({std::to_string(day) + slot, slot == std::string("1") ? "T1" : "T2"});
    EXPECT_EQ(scene.rows("DIASHORAST", {"DIHO", "CODDIHO"}), periods);
    EXPECT_EQ(scene.rows("PERIODOS", {"CJORNADA", "JORNADA"}), (std::vector<inbound_test::Values>{{"A", "Mañanas"}}));
    EXPECT_TRUE(std::filesystem::exists(scene.htemp() / "DIASHORAST2.MDX"));

    // This snapshot of the working directory after the successful run is compared with the
    // directory after the failed run below.
    const auto before = inbound_test::snapshot(scene.htemp());
    // " A " matches the chosen template once trimmed, so this slot is parsed, and its "ocho" start
    // fails at record 3.
    school[1].records.push_back({"T3", "3ª", "ocho", "665", " A "});
    scene.writeDocument(school);
    try {
        scene.run();
        ADD_FAILURE() << "no error";
    } catch (const text::ConversionError& error) {
        // The group and the record's place in it, so the person can find the value in the document.
        EXPECT_STREQ(error.what(), "'ocho' no es un valor entero válido en el grupo TRAMOS_HORARIOS, registro 3");
    }
    // The failed run leaves every file exactly as the previous finished run left it.
    EXPECT_EQ(inbound_test::snapshot(scene.htemp()), before);
}

}  // namespace
