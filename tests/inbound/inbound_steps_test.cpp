// The six steps over small documents: what lands in each table, in which order, and what is skipped.
#include "inbound_fixture.h"

#include "text/conversion_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

using inbound_test::Group;
using inbound_test::InboundScene;
using inbound_test::Values;
using report::Cause;

// The findings of `groups`, as cause, group, position and name, leaving out the causes in `except`.
using Found = std::tuple<Cause, std::string, std::size_t, std::string>;
// Keeps the report's order, so each expected list also fixes the order in which the steps report;
// a finding passes when its group is listed and its cause is not in except.
std::vector<Found> findingsOf(const inbound::InboundReport& report, std::initializer_list<std::string_view> groups,
                              std::initializer_list<Cause> except = {})
{
    std::vector<Found> found;
    for (const auto& f : report.findings)
        if (std::find(groups.begin(), groups.end(), f.group) != groups.end()
            && std::find(except.begin(), except.end(), f.cause) == except.end())
            found.emplace_back(f.cause, f.group, f.position, f.name);
    return found;
}

// 44 characters, so name45 + "X" has 45 and NOMBRE, which keeps 40, must cut it.
const std::string name45 = "Ampliacion de Matematicas para el Bachillera";  // 44, then one more
// Its 40th character is a blank, so a cut at 40 ends in a blank.
const std::string nameBlankAt40 = "Geografia e Historia del Mundo Actual y de Cuarto";

// COD keeps four characters and CODLARGO eight. A code already taken in any letter case keeps its
// first three (COD) or seven (CODLARGO) characters and gets the lowest free digit: Lengua,
// Lenguaje and Lengua Extranjera give Leng, Len1 and Len2. TECNOLOGIA II gives TEC1 because TECN
// folds like Tecn, while DIBUJO TECNICO keeps its long code DIBUJO T, which differs from Dibujo.
TEST(ImportSubjects, GivesUniqueCodesAndNumbersRepeatedLongCodes)
{
    InboundScene scene;
    // Positions in the findings count records from 1: record 12 has one dato, 15 to 17 have empty
    // names, and 18 (ef) meets the taken EF.
    scene.writeDocument({{"MATERIAS",
                          {{"1", "10", "Lengua"},
                           {"1", "11", "Lenguaje"},
                           {"1", "12", "Lengua Extranjera"},
                           {"1", "13", "Matemáticas I"},
                           {"1", "14", "Matemáticas II"},
                           {"1", "15", "Tecnologia"},
                           {"1", "16", "TECNOLOGIA II"},
                           {"1", "17", "Dibujo"},
                           {"1", "18", "DIBUJO TECNICO"},
                           {"1", "19", "EF"},
                           {"1", "20", "EFX"},
                           {"1"},
                           {"1", "21", "  Química \t\n"},
                           {"1", "22", name45 + "X"},
                           {"1", "23", ""},
                           {"1", "24", ""},
                           {"1", "25"},
                           {"1", "26", "ef"}}},
                         {"ACTIVIDADES", {{"0", "GUARD01", "Biblioteca"}, {"0", "GUARD01", "Recreo"}, {"0"}}}});
    const auto result = scene.run();

    // ESTAREA is F for subjects and T for activities. An activity's COD is cut from its code,
    // whose whole text goes to CODTAREA, while CODLARGO and NOMBRE come from its name; the two
    // GUAR rows show that activity codes are not numbered. Química is trimmed before its codes are
    // taken.
    EXPECT_EQ(scene.rows("ASIGNOMT", {"COD", "CODLARGO", "NOMBRE", "MATERIA", "CODTAREA", "ESTAREA"}),
              (std::vector<Values>{
                  {"Leng", "Lengua", "Lengua", "", "", "F"},
                  {"Len1", "Lenguaje", "Lenguaje", "", "", "F"},
                  {"Len2", "Lengua E", "Lengua Extranjera", "", "", "F"},
                  {"Mate", "Matemáti", "Matemáticas I", "", "", "F"},
                  // A long code that repeats one given before, in any letter case, is numbered: the
                  // subject keeps its row and its offers reach ASIGT.
                  {"Mat1", "Matemát1", "Matemáticas II", "", "", "F"},
                  {"Tecn", "Tecnolog", "Tecnologia", "", "", "F"},
                  {"TEC1", "TECNOLO1", "TECNOLOGIA II", "", "", "F"},
                  {"Dibu", "Dibujo", "Dibujo", "", "", "F"},
                  {"DIB1", "DIBUJO T", "DIBUJO TECNICO", "", "", "F"},
                  {"EF", "EF", "EF", "", "", "F"},
                  {"EFX", "EFX", "EFX", "", "", "F"},
                  {"Quím", "Química", "Química", "", "", "F"},
                  {"Ampl", "Ampliaci", name45.substr(0, 40), "", "", "F"},
                  // Only a name stored exactly like an earlier one gets no row: the two empty names after
                  // this one (the last has two dato and reads as empty) share it.
                  {"", "", "", "", "", "F"},
                  {"ef1", "ef1", "ef", "", "", "F"},
                  {"GUAR", "Bibliote", "Biblioteca", "", "GUARD01", "T"},
                  {"GUAR", "Recreo", "Recreo", "", "GUARD01", "T"},
              }));
    // SubjectCourseWithoutGroups is left out because the document has no courses. The
    // SubjectWithoutRow findings come after those of the activities and cover the empty name of
    // record 15 and the two repeats that share its row; the one-dato records get no row and only
    // ShortRecordWithData.
    EXPECT_EQ(findingsOf(result.report, {"MATERIAS", "ACTIVIDADES"}, {Cause::SubjectCourseWithoutGroups}),
              (std::vector<Found>{
                  {Cause::ShortRecordWithData, "MATERIAS", 12, "1"},
                  {Cause::ValueCut, "MATERIAS", 14, name45 + "X"},
                  {Cause::SubjectSameName, "MATERIAS", 16, ""},
                  {Cause::SubjectSameName, "MATERIAS", 17, ""},
                  {Cause::ValueCut, "ACTIVIDADES", 1, "GUARD01"},  // COD; CODTAREA keeps the whole code
                  {Cause::ValueCut, "ACTIVIDADES", 2, "GUARD01"},
                  {Cause::ShortRecordWithData, "ACTIVIDADES", 3, "0"},
                  // The empty name's row has an empty code: its offers cannot reach ASIGT.
                  {Cause::SubjectWithoutRow, "MATERIAS", 15, ""},
                  {Cause::SubjectWithoutRow, "MATERIAS", 16, ""},
                  {Cause::SubjectWithoutRow, "MATERIAS", 17, ""},
              }));
}

TEST(InboundRun, ADocumentWithoutTheSchoolsGroupsIsRefusedOneLackingSomeConverts)
{
    InboundScene scene;
    // A document with none of the school's groups is refused with an exception, and no table is
    // created.
    scene.writeDocument({{"OTRO", {{"a", "b"}}}});
    try {
        scene.run();
        ADD_FAILURE() << "not refused";
    } catch (const text::ConversionError& error) {
        EXPECT_STREQ(error.what(), "El documento no contiene datos del centro para Horvane");
    }
    EXPECT_FALSE(std::filesystem::exists(scene.htemp() / "ASIGNOMT.DBF"));

    // One known group is enough: the run finishes, writes every other table with no rows and
    // reports each missing group, in this fixed order, as lost data.
    scene.writeDocument({{"EMPLEADOS", {{"E1", "2001", "", "Ana", "Bel", "Cruz"}}}});
    const auto result = scene.run();
    for (const char* table : {"ASIGNOMT", "AULAT", "CURSOST", "GRUPOST", "ASIGT"}) {
        SCOPED_TRACE(table);
        EXPECT_TRUE(std::filesystem::exists(scene.htemp() / (std::string(table) + ".DBF")));
        EXPECT_TRUE(scene.rows(table, {}).empty());
    }
    std::vector<std::string> missing;
    for (const auto& f : result.report.findings)
        if (f.cause == Cause::MissingGroup)
            missing.push_back(f.group);
    EXPECT_EQ(missing, (std::vector<std::string>{"MATERIAS", "ACTIVIDADES", "DEPENDENCIAS", "CURSOS_DEL_CENTRO",
                                                 "UNIDADES", "JORNADAS_ESCOLARES", "TRAMOS_HORARIOS"}));
    EXPECT_TRUE(result.report.lostData());
}

// ABREV is the initials of the three name parts, numbered with the lowest free digit when taken in
// any letter case; NOMBRE joins them as first second, third, keeping the blank where a part is
// empty. The third dato (ignorado) reaches neither DEPART nor DNI.
TEST(ImportTeachers, BuildsNamesAndAbbreviationsFromTheNameParts)
{
    InboundScene scene;
    // Identifier and date are trimmed; the trimmed identifier has 11 characters and is then cut to
    // X_EMPLEADO's 10.
    scene.writeDocument({{"EMPLEADOS",
                          {{"E1", "2001", "ignorado", "Aaa", "Bbb", "Ccc"},
                           {"E2", "2002", "", "Ana", "Bel", "Cruz"},
                           {"E3", "2003", "", "Alba", "Bosch", "Costa"},
                           {"E4", "2004", "", "alicia", "blanco", "cano"},
                           {"E5", "2005", "", "Aaa", "", "Ccc"},
                           {"E6", "2006", "", "Aaa", "", "Ccc"},
                           {"E7"},
                           {" 12345678901 ", "01/09/2024 ", "", " Luis", "Mar", "Paz"},
                           {"E9", "2009"}}}});
    const auto result = scene.run();
    // A record holding only its identifier (E7) gets no row and is reported, while one with
    // identifier and date (E9) gets a row with the name parts read as empty and no finding.
    EXPECT_EQ(scene.rows("PROFT", {"ABREV", "NOMBRE", "DEPART", "DNI", "X_EMPLEADO", "F_TOMAPOS"}),
              (std::vector<Values>{
                  {"ABC", "Aaa Bbb, Ccc", "", "", "E1", "2001"},
                  {"ABC1", "Ana Bel, Cruz", "", "", "E2", "2002"},
                  {"ABC2", "Alba Bosch, Costa", "", "", "E3", "2003"},
                  // abc1 and abc2 fold like the taken ABC1 and ABC2.
                  {"abc3", "alicia blanco, cano", "", "", "E4", "2004"},
                  {"AC", "Aaa , Ccc", "", "", "E5", "2005"},
                  {"AC1", "Aaa , Ccc", "", "", "E6", "2006"},
                  // The initials are taken before trimming: the blank in front of Luis is one.
                  {" MP", "Luis Mar, Paz", "", "", "1234567890", "01/09/2024"},
                  // Two dato: the name parts read as empty.
                  {"", " ,", "", "", "E9", "2009"},
              }));
    // The identifier cut to its 10 characters no longer names the teacher in the result: lost data.
    EXPECT_EQ(findingsOf(result.report, {"EMPLEADOS"}),
              (std::vector<Found>{{Cause::ShortRecordWithData, "EMPLEADOS", 7, "E7"},
                                  {Cause::KeyFieldCut, "EMPLEADOS", 8, "12345678901"}}));
}

// ABREV takes the code, or the name when the code is empty, cut to four characters. A taken
// abbreviation, compared in any letter case, keeps its first two characters and gets the lowest
// free digit: the second A12 gives A11, so the later A11 gets A13, and b1 meets B1 and gives b11.
TEST(ImportRooms, TakesTheCodeOrTheNameAndNumbersTakenOnes)
{
    InboundScene scene;
    // Of the two empty records, the first keeps the empty abbreviation and the second gets 1; the
    // one-dato x gets no row. AULAGRANDE is cut to AULA, taken by Aula, so it becomes AU1, and its
    // long name is cut to 40 characters.
    scene.writeDocument({{"DEPENDENCIAS",
                          {{"B12", "Laboratorio"},
                           {"", "Aula 12"},
                           {"A12", "Uno"},
                           {"A12", "Dos"},
                           {"A11", "Tres"},
                           {"B1", "Cuatro"},
                           {"b1", "Cinco"},
                           {"", ""},
                           {"", ""},
                           {"x"},
                           {"", "Aul Norte"},
                           {"AULAGRANDE", "Salón de actos con un nombre muy largo que no cabe"}}}});
    scene.run();
    EXPECT_EQ(scene.rows("AULAT", {"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "DEPCENTRO"}),
              (std::vector<Values>{
                  {"B12", "Laboratorio", "", "", ""},
                  {"Aula", "Aula 12", "", "", ""},
                  {"A12", "Uno", "", "", ""},
                  {"A11", "Dos", "", "", ""},
                  {"A13", "Tres", "", "", ""},
                  {"B1", "Cuatro", "", "", ""},
                  {"b11", "Cinco", "", "", ""},
                  {"", "", "", "", ""},
                  {"1", "", "", "", ""},
                  {"Aul", "Aul Norte", "", "", ""},  // "Aul " as stored
                  {"AU1", "Salón de actos con un nombre muy largo q", "", "", ""},  // AULA as stored is taken
              }));
}

class CoursesAndGroups : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Key 123 appears twice and the first row wins, so OTRO is never used; key 7 has an empty
        // level and key 456 an empty study.
        inbound_test::writeLevelTable(scene.levelTable(), {{7, "", "Sin nivel"},
                                                           {123, "ESO", "Educación Secundaria Obligatoria"},
                                                           {123, "OTRO", "Fila posterior"},
                                                           {456, "BACH", ""}});
    }
    InboundScene scene;
};

TEST_F(CoursesAndGroups, LooksCoursesUpByNumberAndJoinsUnitsToThem)
{
    // Course keys are found in the level table by value, so 00123 and +456 match 123 and 456,
    // while CLAVE keeps their text.
    scene.writeDocument({{"CURSOS_DEL_CENTRO",
                          {{"00123", "1º ESO"},
                           {"456", "2 Bach"},
                           {"999", "1 Ciclo"},
                           {"7", ""},
                           {"00007"},
                           {"+456", "3 Bach"}}},
                         {"UNIDADES",
                          {{"U1", "1 ESO A", "00123"},
                           {"U2", "2 Bach B", "456"},
                           {"U3", "2 Bach C", "456"},
                           {"U4", "1 A B", "999"},
                           {"U5", "Grupo X", "123"},
                           {"U6", "1C A", "7"},
                           {"U7", "Largo", "12345678901"},
                           {"U8", "Sin curso"},
                           {"U9"}}}});
    const auto result = scene.run();
    // NIVEL falls back to Niv both for a key the table lacks (999) and for a level left empty (7);
    // CURSO is the name's first character, and the one-dato 00007 gets no row.
    EXPECT_EQ(scene.rows("CURSOST", {"ABREV", "TURNO", "NIVEL", "CURSO", "CLAVE", "ESTUD"}),
              (std::vector<Values>{
                  {"", "", "ESO", "1", "00123", "Educación Secundaria Obligatoria"},
                  {"", "", "BACH", "2", "456", ""},
                  {"", "", "Niv", "1", "999", ""},
                  {"", "", "Niv", "", "7", "Sin nivel"},
                  {"", "", "BACH", "3", "+456", ""},
              }));
    // Units join courses by comparing CLAVECURSO with the course key as text. ABREV is the name
    // cut to four characters and numbered (2 Ba, 2 B1), GRUPO the name's last character, and
    // DESCRIP the course's study or, when empty, level, course and group each preceded by a blank:
    // BACH, 2 and B give " BACH 2 B".
    EXPECT_EQ(scene.rows("GRUPOST", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "CLAVE", "CLAVECURSO", "DESCRIP"}),
              (std::vector<Values>{
                  {"1 ES", "", "ESO", "1", "A", "U1", "00123", "Educación Secundaria Obligatoria"},
                  {"2 Ba", "", "BACH", "2", "B", "U2", "456", " BACH 2 B"},
                  {"2 B1", "", "BACH", "2", "C", "U3", "456", " BACH 2 C"},
                  {"1 A", "", "Niv", "1", "B", "U4", "999", " Niv 1 B"},
                  {"Grup", "", "", "", "X", "U5", "123", "   X"},  // keys are compared as text
                  {"1C A", "", "Niv", "", "A", "U6", "7", "Sin nivel"},
                  {"Larg", "", "", "", "o", "U7", "1234567890", "   o"},
                  {"Sin", "", "", "", "o", "U8", "", "   o"},
              }));
    // With cut keys and values left out, only the two one-dato records remain: 00007 among the
    // courses and U9, record 9 of the units.
    const auto shortRecords = findingsOf(result.report, {"CURSOS_DEL_CENTRO", "UNIDADES"},
                                         {Cause::KeyFieldCut, Cause::ValueCut});
    ASSERT_EQ(shortRecords.size(), 2u);
    EXPECT_EQ(std::get<1>(shortRecords[0]), "CURSOS_DEL_CENTRO");
    EXPECT_EQ(std::get<1>(shortRecords[1]), "UNIDADES");
    EXPECT_EQ(std::get<2>(shortRecords[1]), 9u);
}

// Each subject gets one ASIGT row per unit whose CLAVECURSO equals its course key.
TEST(ImportSubjectAssignments, JoinsEverySubjectWithTheGroupsOfItsCourse)
{
    InboundScene scene;
    scene.writeDocument({{"MATERIAS",
                          {{"1", "M1", "Lengua"},
                           {"2", "M2", "Historia"},
                           {"1", "M3", "Lengua"},
                           {"3", "M4", "Música"},
                           {"1", "M5", nameBlankAt40},
                           {"1", "M6", name45 + "X"},
                           {"1", "M7", "lengua"},
                           {"1"},
                           {"12345678901", "M9", "Física"}}},
                         {"ACTIVIDADES", {{"0", "ACT", "Lengua"}}},
                         {"CURSOS_DEL_CENTRO", {{"1", "1 ESO"}}},
                         {"UNIDADES",
                          {{"G1", "1 A", "1"}, {"G2", "2 A", "2"}, {"G3", "1 B", "1"}, {"G4", "1 C", "1"},
                           {"G5", "F A", "1234567890"}}}});
    const auto result = scene.run();
    const std::vector<std::string> fields{"CASIG", "CPROF", "CGRUP", "CAULA", "TURNO", "NIVEL", "CURSO",
                                          "GRUPO", "HORAS", "SESIONES", "CLAVE", "CLAVECURSO", "CTAREA"};
    const auto rows = scene.rows("ASIGT", fields);
    std::vector<Values> keys;
    // Each row keeps CASIG, CGRUP, CLAVE and CLAVECURSO for the order check; every row must hold
    // the same defaults: no teacher, room or shift, 4 hours, sessions 1111 and CTAREA 1.
    for (const auto& row : rows) {
        keys.push_back({row[0], row[2], row[10], row[11]});
        EXPECT_EQ(row[1], "");
        EXPECT_EQ(row[3], "");
        EXPECT_EQ(row[4], "");
        EXPECT_EQ(std::stod(row[8]), 4.0);
        EXPECT_EQ(row[9], "1111");
        EXPECT_EQ(row[12], "1");
    }
    // Course key 1 has three units and key 2 one, so M1, M3, M5, M6 and M7 give three rows each
    // and M2 one: 16 rows.
    EXPECT_EQ(keys, (std::vector<Values>{
                        {"Leng", "1 A", "M1", "1"}, {"Leng", "1 B", "M1", "1"}, {"Leng", "1 C", "M1", "1"},
                        {"Hist", "2 A", "M2", "2"},
                        // A dropped repeat finds the first row of its name, not the activity's.
                        {"Leng", "1 A", "M3", "1"}, {"Leng", "1 B", "M3", "1"}, {"Leng", "1 C", "M3", "1"},
                        {"Geog", "1 A", "M5", "1"}, {"Geog", "1 B", "M5", "1"}, {"Geog", "1 C", "M5", "1"},
                        {"Ampl", "1 A", "M6", "1"}, {"Ampl", "1 B", "M6", "1"}, {"Ampl", "1 C", "M6", "1"},
                        // Another letter case is another name: its own row, so its offers arrive.
                        {"len1", "1 A", "M7", "1"}, {"len1", "1 B", "M7", "1"}, {"len1", "1 C", "M7", "1"},
                    }));
    EXPECT_EQ(rows[0][5], "Niv");  // the group's level and course, read from GRUPOST
    EXPECT_EQ(rows[0][6], "1");
    EXPECT_EQ(rows[1][7], "B");

    // Reading findings come before those of the assignment step. M4's course 3 has no units, and
    // M9's eleven-digit key finds none either, not even G5, whose key is its first ten digits.
    EXPECT_EQ(findingsOf(result.report, {"MATERIAS"}, {Cause::ValueCut}),
              (std::vector<Found>{
                  {Cause::SubjectSameName, "MATERIAS", 3, "Lengua"},
                  {Cause::ShortRecordWithData, "MATERIAS", 8, "1"},
                  {Cause::SubjectCourseWithoutGroups, "MATERIAS", 4, "Música"},
                  {Cause::SubjectCourseWithoutGroups, "MATERIAS", 9, "Física"},
              }));
    // The first six counts in the report's order: ASIGNOMT holds seven subjects plus the activity
    // (M3 repeats a name, M8 is short), CURSOST one course, GRUPOST the five units and ASIGT the
    // 16 rows above.
    const std::vector<std::pair<std::string, std::size_t>> firstRows(result.report.rowsWritten.begin(),
                                                                      result.report.rowsWritten.begin() + 6);
    EXPECT_EQ(firstRows, (std::vector<std::pair<std::string, std::size_t>>{
                             {"ASIGNOMT", 8}, {"PROFT", 0}, {"AULAT", 0}, {"CURSOST", 1}, {"GRUPOST", 5}, {"ASIGT", 16}}));
}

}  // namespace

namespace {

TEST(InboundReport, ReplacedCharactersAndCutValuesNameTableFieldAndValueBeforeAndAfter)
{
    // Windows-1252 has no Ω nor Ł: they are written as "?", as always, but no longer silently.
    InboundScene scene;
    // A 12-character identifier cut to X_EMPLEADO's 10, a first name starting with Ł and a room
    // name ending in Ω.
    scene.writeDocument({{"EMPLEADOS", {{"123456789012", "01/09/2024", "", "Łopez", "Gil", "Ana"}}},
                         {"DEPENDENCIAS", {{"Z9", "Sala Ω"}}}});
    const auto result = scene.run();
    EXPECT_EQ(scene.rows("PROFT", {"X_EMPLEADO", "NOMBRE"}), (std::vector<Values>{{"1234567890", "?opez Gil, Ana"}}));
    std::vector<std::tuple<Cause, std::string, std::size_t, std::string, std::string>> found;
    // MissingGroup and EmptyTimeTables are left out, so only the findings about these two records
    // remain.
    for (const auto& f : result.report.findings)
        if (f.cause != Cause::MissingGroup && f.cause != Cause::EmptyTimeTables)
            found.emplace_back(f.cause, f.group, f.position, f.name, f.why);
    // A CharacterReplaced finding names the whole value built for the field, here the teacher's
    // joined name, and its why gives table, field and the text stored.
    EXPECT_EQ(found, (decltype(found){
                         {Cause::CharacterReplaced, "EMPLEADOS", 1, "Łopez Gil, Ana", "PROFT.NOMBRE recibe «?opez Gil, Ana»"},
                         {Cause::KeyFieldCut, "EMPLEADOS", 1, "123456789012",
                          "PROFT.X_EMPLEADO guarda 10 caracteres: «1234567890»"},
                         {Cause::CharacterReplaced, "DEPENDENCIAS", 1, "Sala Ω", "AULAT.NOMBRE recibe «Sala ?»"},
                     }));
    // The cut key lands in the lost-data block, while a replaced character is only a notice.
    EXPECT_EQ(report::infoOf(Cause::KeyFieldCut).block, report::Block::Lost);
    EXPECT_EQ(report::infoOf(Cause::CharacterReplaced).block, report::Block::Notice);
}

}  // namespace
