// A realistic school through both conversions: its document becomes the working tables, a solved
// timetable is written over them as Horvane would, and the result document carries the school's keys.
#include "inbound_fixture.h"
#include "outbound/outbound_run.h"
#include "school_fixture.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <set>

namespace {

using inbound_test::Values;

// Every row of a working table, the named fields as ANSI text, exactly as a later step reads them.
std::vector<Values> ansiRows(const std::filesystem::path& table, const std::vector<std::string>& fields)
{
    // Values are returned as raw code-page text, with no conversion to UTF-8, and each field is
    // looked up by name on every row.
    auto t = tables::DbfTable::open(table, tables::OpenMode::Shared);
    std::vector<Values> rows;
    for (t.first(); !t.atEnd(); t.next()) {
        Values row;
        for (const std::string& field : fields)
            row.push_back(t.text(t.fieldIndex(field)));
        rows.push_back(std::move(row));
    }
    return rows;
}

using Dato = std::map<std::string, std::string>;  // nombre_dato to text (UTF-8)
// head holds the dato values of a teacher group, and activities holds one map per direct
// ACTIVIDAD_ child, in document order.
struct ResultTeacher {
    Dato head;
    std::vector<Dato> activities;
};

// Only direct dato children are read, keyed by nombre_dato; if a name repeats, the later value
// replaces the earlier one, and missing content becomes an empty string.
Dato datosOf(xmlNode* group)
{
    Dato values;
    for (xmlNode* n = group->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST "dato")) {
            xmlChar* name = xmlGetProp(n, BAD_CAST "nombre_dato");
            xmlChar* text = xmlNodeGetContent(n);
            values[reinterpret_cast<const char*>(name)] = text ? reinterpret_cast<const char*>(text) : "";
            xmlFree(name);
            xmlFree(text);
        }
    return values;
}

std::string seqOf(xmlNode* n)
{
    // A missing seq attribute gives an empty string, which no prefix check matches.
    xmlChar* seq = xmlGetProp(n, BAD_CAST "seq");
    std::string out = seq ? reinterpret_cast<const char*>(seq) : "";
    xmlFree(seq);
    return out;
}

// The teacher groups of a result document, read with libxml2 alone. The bytes go in from memory: the
// exchange library refuses every external entity process-wide, the document file included.
std::vector<ResultTeacher> readResult(const std::filesystem::path& file)
{
    const std::string bytes = test_files::readFile(file);
    // XML_PARSE_NONET keeps the parser off the network; a document that fails to parse gives no
    // teachers, which the caller's size check then reports.
    xmlDoc* doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!doc)
        return {};
    std::vector<ResultTeacher> teachers;
    // A depth-first walk with an explicit stack; children are pushed last to first so they are
    // popped in document order, and teachers come out in the order they appear.
    std::vector<xmlNode*> pending{xmlDocGetRootElement(doc)};
    while (!pending.empty()) {
        xmlNode* node = pending.back();
        pending.pop_back();
        for (xmlNode* n = node->last; n; n = n->prev)
            if (n->type == XML_ELEMENT_NODE)
                pending.push_back(n);
        // Nodes whose seq lacks the teacher prefix are passed over, but their children are already
        // on the stack and are still visited.
        if (!seqOf(node).starts_with("HORARIO_REGULAR_PROFESOR_"))
            continue;
        ResultTeacher teacher{datosOf(node), {}};
        for (xmlNode* n = node->children; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE && seqOf(n).starts_with("ACTIVIDAD_"))
                teacher.activities.push_back(datosOf(n));
        teachers.push_back(std::move(teacher));
    }
    xmlFreeDoc(doc);
    return teachers;
}

struct Slot {
    std::string start, end;  // minutes after midnight, as the document gives them
};

TEST(RoundTrip, RealisticSchoolKeysReachTheResultDocument)
{
    inbound_test::InboundScene scene;
    // The chooser answers "JM", the template whose slots are expected below.
    scene.chooser = inbound_test::ScriptedChooser("JM");
    inbound_test::writeLevelTable(scene.levelTable(), {{3012, "ESO", "Educación Secundaria Obligatoria"},
                                                       {3013, "ESO", ""},
                                                       {4001, "BACH", "Bachillerato"},
                                                       {4002, "BACH", ""}});
    std::filesystem::copy_file(std::filesystem::path(TEST_DATA_DIR) / "inbound" / "centro_realista.xml",
                               scene.document(), std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(scene.run().outcome, inbound::InboundOutcome::Finished);

    const auto dir = scene.htemp();
    const auto proft = ansiRows(dir / "PROFT.DBF", {"ABREV", "X_EMPLEADO"});
    const auto asigt = ansiRows(dir / "ASIGT.DBF", {"CASIG", "CGRUP", "CLAVE", "CLAVECURSO"});
    const auto slots = ansiRows(dir / "DIASHORAST.DBF", {"DIA", "HORA", "CODDIHO"});
    const auto groups = ansiRows(dir / "GRUPOST.DBF", {"ABREV", "CLAVE"});
    ASSERT_EQ(proft.size(), 6u);
    ASSERT_EQ(asigt.size(), 33u);  // 25 before subjects sharing eight letters kept their rows
    // 42 rows means six slots times seven days; the slot count also gives the six entries of
    // tramos.
    ASSERT_EQ(slots.size(), 42u);  // six slots on each of the seven days
    ASSERT_EQ(groups.size(), 6u);

    // The school's own keys, straight from its document.
    const std::set<std::string> employees{"00012345", "00023456", "00034567", "00045678", "00056789", "00067890"};
    const std::set<std::string> units{"20001", "20002", "20003", "20004", "20005", "20006"};
    // 4002 reaches the result only since subjects sharing their first eight letters keep their rows.
    const std::set<std::string> offers{"3012", "3013", "4001", "4002"};
    // Each slot code is mapped to the start and end minutes the result must carry, including the
    // "R" slot from 620 to 650.
    const std::map<std::string, Slot> tramos{{"1", {"510", "565"}}, {"2", {"565", "620"}}, {"R", {"620", "650"}},
                                             {"3", {"650", "705"}}, {"4", {"705", "760"}}, {"5", {"760", "815"}}};

    // Each teacher takes assignments in turn on successive slots; every third entry is left unplaced.
    tables::DbfTable::create(dir / "SOLUC.DBF", outbound_test::solucSchema());
    struct Expected {
        std::string employee, tramo, unit, offer, subject;
    };
    std::map<std::string, std::vector<Expected>> expected;  // by employee
    {
        auto t = tables::DbfTable::open(dir / "SOLUC.DBF", tables::OpenMode::Exclusive);
        // Entry i goes to teacher i%6 and slot i%42, which is slot i here since 33 is less than
        // 42; entries 2, 5, …, 32 are unplaced, leaving 11 unplaced and 22 placed.
        for (std::size_t i = 0; i < asigt.size(); ++i) {
            const Values& teacher = proft[i % proft.size()];
            const Values& assignment = asigt[i];
            const Values& slot = slots[i % slots.size()];
            const bool placed = i % 3 != 2;
            t.beginAppend();
            t.setText(t.fieldIndex("PROF"), teacher[0]);
            // Unplaced entries get day and hour 0 and are left out of the expectations.
            t.setText(t.fieldIndex("DIA"), placed ? slot[0] : "0");
            t.setText(t.fieldIndex("HORA"), placed ? slot[1] : "0");
            t.setText(t.fieldIndex("ASIG"), assignment[0]);
            t.setText(t.fieldIndex("CODGRUPO"), assignment[1]);
            t.post();
            // The first assignment row and group row of the pair answer, as Horvane's lookups do.
            const Values* first = nullptr;
            for (const Values& row : asigt)
                if (!first && row[0] == assignment[0] && row[1] == assignment[1])
                    first = &row;
            std::string unit;
            // The group whose ABREV equals the entry's CGRUP gives the unit key; the first match
            // wins.
            for (const Values& g : groups)
                if (unit.empty() && g[0] == assignment[1])
                    unit = g[1];
            // Expectations are keyed by X_EMPLEADO and kept in SOLUC order, which is the order the
            // activities are compared in.
            if (placed)
                expected[teacher[1]].push_back({teacher[1], slot[2], unit, (*first)[3], (*first)[2]});
        }
        t.close();
    }

    outbound::OutboundRequest request;
    request.document = scene.document();
    request.workingDirectory = dir;
    request.profile = &profiles::rayuela();
    request.codePage = &inbound_test::cp1252();
    // A fixed date keeps the result document's date the same on every run.
    request.fixedFecha = "15/07/2024 10:00:00";
    const outbound::OutboundResult result = outbound::runOutbound(request);
    ASSERT_EQ(result.outcome, outbound::OutboundOutcome::Finished);
    EXPECT_EQ(result.report.entries, 33u);
    // 22 placed entries follows from the i%3 pattern above.
    EXPECT_EQ(result.report.placedEntries, 22u);
    EXPECT_EQ(result.report.missingAssignment + result.report.missingSlot + result.report.missingGroup, 0u);

    std::string xmllint;
    EXPECT_TRUE(outbound_test::wellFormedForXmllint(result.report.resultFile, &xmllint)) << xmllint;
    const auto teachers = readResult(result.report.resultFile);
    // On failure, the first 2000 characters of the result are shown to help find what went wrong.
    ASSERT_EQ(teachers.size(), proft.size()) << test_files::readFile(result.report.resultFile).substr(0, 2000);
    std::size_t placed = 0;
    for (std::size_t i = 0; i < teachers.size(); ++i) {
        const std::string employee = teachers[i].head.at("X_EMPLEADO");
        SCOPED_TRACE(employee);
        // Teachers must appear in the result in PROFT order.
        EXPECT_EQ(employee, proft[i][1]);
        EXPECT_TRUE(employees.contains(employee));
        const auto& want = expected[employee];
        ASSERT_EQ(teachers[i].activities.size(), want.size());
        for (std::size_t a = 0; a < want.size(); ++a) {
            const Dato& got = teachers[i].activities[a];
            SCOPED_TRACE(a);
            EXPECT_EQ(got.at("X_TRAMO"), want[a].tramo);
            ASSERT_TRUE(tramos.contains(got.at("X_TRAMO")));
            // Start and end in the result are the minutes the document gives for that slot.
            EXPECT_EQ(got.at("N_HORINI"), tramos.at(got.at("X_TRAMO")).start);
            EXPECT_EQ(got.at("N_HORFIN"), tramos.at(got.at("X_TRAMO")).end);
            EXPECT_EQ(got.at("X_UNIDAD"), want[a].unit);
            EXPECT_TRUE(units.contains(got.at("X_UNIDAD")));
            EXPECT_EQ(got.at("X_OFERTAMATRIG"), want[a].offer);
            EXPECT_TRUE(offers.contains(got.at("X_OFERTAMATRIG")));
            EXPECT_EQ(got.at("X_MATERIAOMG"), want[a].subject);
            EXPECT_TRUE(got.at("X_MATERIAOMG").starts_with("1000")) << got.at("X_MATERIAOMG");
            // Every activity must carry these same start and end dates.
            EXPECT_EQ(got.at("F_INICIO"), "01/09/2024");
            EXPECT_EQ(got.at("F_FIN"), "30/06/2025");
            ++placed;
        }
    }
    EXPECT_EQ(placed, 22u);
}

}  // namespace

TEST(RoundTrip, SubjectsWhoseNamesShareEightLettersBothReachTheResult)
{
    // Matemáticas I and II, offered in two courses, once dropped the second for its long code: its
    // lessons never reached ASIGT nor the result.
    inbound_test::InboundScene scene;
    // Both courses are written to the level table so the inbound run can resolve the offers 3012
    // and 4001.
    inbound_test::writeLevelTable(scene.levelTable(), {{3012, "BACH", "Bachillerato"}, {4001, "BACH", ""}});
    scene.writeDocument({
        {"MATERIAS",
         {{"3012", "S1", "Matemáticas I"}, {"4001", "S2", "Matemáticas II"}, {"4001", "S3", "Matemáticas I"}}},
        {"ACTIVIDADES", {{"0", "GUARD", "Guardia"}}},
        {"EMPLEADOS", {{"00012345", "01/09/2024", "", "Ana", "Bel", "Cruz"}}},
        {"DEPENDENCIAS", {{"A1", "Aula 1"}}},
        {"CURSOS_DEL_CENTRO", {{"3012", "1º Bachillerato"}, {"4001", "2º Bachillerato"}}},
        {"UNIDADES", {{"U1", "1 BACH A", "3012"}, {"U2", "2 BACH A", "4001"}}},
        {"JORNADAS_ESCOLARES", {{"J1", "Mañana", "01/09/2024", "30/06/2025"}}},
        {"TRAMOS_HORARIOS", {{"T1", "1ª", "510", "565", "J1"}, {"T2", "2ª", "565", "620", "J1"}}},
    });
    const auto inboundResult = scene.run();
    EXPECT_FALSE(inboundResult.report.lostData()) << inboundResult.report.describe();

    const auto dir = scene.htemp();
    // Names sharing their first eight letters get distinct codes: the second distinct name gets
    // Mat1 and its own long code, while Guardia keeps its own.
    EXPECT_EQ(ansiRows(dir / "ASIGNOMT.DBF", {"COD", "CODLARGO"}),
              (std::vector<Values>{{"Mate", "Matem\xE1ti"}, {"Mat1", "Matem\xE1t1"}, {"GUAR", "Guardia"}}));
    const auto asigt = ansiRows(dir / "ASIGT.DBF", {"CASIG", "CGRUP", "CLAVE", "CLAVECURSO"});
    ASSERT_EQ(asigt.size(), 3u);
    // CGRUP holds the unit name cut to four characters.
    EXPECT_EQ(asigt[0], (Values{"Mate", "1 BA", "S1", "3012"}));
    EXPECT_EQ(asigt[1][0], "Mat1");
    EXPECT_EQ(asigt[1][2], "S2");
    // S3 repeats the name of S1 in the other course, so it uses the same short code, Mate.
    EXPECT_EQ(asigt[2][0], "Mate");  // the same name in the other course shares the first row
    EXPECT_EQ(asigt[2][2], "S3");

    const std::string teacher = ansiRows(dir / "PROFT.DBF", {"ABREV"}).at(0).at(0);
    tables::DbfTable::create(dir / "SOLUC.DBF", outbound_test::solucSchema());
    {
        auto t = tables::DbfTable::open(dir / "SOLUC.DBF", tables::OpenMode::Exclusive);
        int hora = 0;
        for (const Values& row : asigt) {
            t.beginAppend();
            t.setText(t.fieldIndex("PROF"), teacher);
            t.setText(t.fieldIndex("DIA"), "1");
            // ++hora%2+1 gives hours 2, 1, 2 for the three rows, all on day 1, so each row lands
            // on one of the two slots.
            t.setText(t.fieldIndex("HORA"), std::to_string(++hora % 2 + 1));
            t.setText(t.fieldIndex("ASIG"), row[0]);
            t.setText(t.fieldIndex("CODGRUPO"), row[1]);
            t.post();
        }
        t.close();
    }
    outbound::OutboundRequest request;
    request.document = scene.document();
    request.workingDirectory = dir;
    request.profile = &profiles::rayuela();
    request.codePage = &inbound_test::cp1252();
    request.fixedFecha = "15/07/2024 10:00:00";
    const outbound::OutboundResult result = outbound::runOutbound(request);
    ASSERT_EQ(result.outcome, outbound::OutboundOutcome::Finished);
    // No lost data means no row was dropped while the result was being written.
    EXPECT_FALSE(result.report.lostData()) << result.report.describe();
    const auto teachers = readResult(result.report.resultFile);
    ASSERT_EQ(teachers.size(), 1u);
    std::vector<std::pair<std::string, std::string>> subjects;
    for (const Dato& activity : teachers[0].activities)
        subjects.emplace_back(activity.at("X_MATERIAOMG"), activity.at("X_OFERTAMATRIG"));
    // All three subjects reach the result, each with its own CLAVE and course, in SOLUC order.
    EXPECT_EQ(subjects, (std::vector<std::pair<std::string, std::string>>{
                            {"S1", "3012"}, {"S2", "4001"}, {"S3", "4001"}}));
}
