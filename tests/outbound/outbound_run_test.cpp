// The outbound run end to end over real dBase tables and real XML files: the result document, its
// encodings, the refusals and failures that must leave no file, and SOLUC tables other programs wrote.
#include "outbound/outbound_run.h"

#include "exchange/exchange_document.h"
#include "text/conversion_error.h"
#include "school_fixture.h"
#include "test_tools.h"
#include "unwritable_folder_posix.h"
#include "tables/working_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace outbound_test;
namespace fs = std::filesystem;

// Drives outbound::runOutbound end to end in a temporary folder holding working dBase tables in
// HTEMP and an exchange document in Datos, and compares the result file with text built by the
// dato, activity and teacher helpers. The OutboundRunTest fixture creates both folders and fills
// each request with a fixed fecha so that results compare byte for byte; runToResult serves runs
// that must finish and runError serves runs that must throw a ConversionError. The tests cover the
// report, the academic year under both profiles, refusals made before any table is opened, an
// earlier result that failures leave untouched, and SOLUC tables written by external tools.
const text::AnsiCodePage& cp1252()
{
    static const text::AnsiCodePage cp(1252);
    return cp;
}

std::string dato(const std::string& name, const std::string& value)
{
    // An empty value is expected as a self-closing element, never as an empty pair of tags.
    if (value.empty())
        return "<dato nombre_dato=\"" + name + "\"/>";
    return "<dato nombre_dato=\"" + name + "\">" + value + "</dato>";
}

// The eleven dato of an activity, values already escaped as the file holds them.
std::string activity(int n, const std::vector<std::string>& v)
{
    // The order of these names is the order of the dato in each activity; v must hold at least
    // eleven values, because v.at throws on a shorter vector.
    static const char* names[] = {"N_DIASEMANA", "X_TRAMO",  "X_DEPENDENCIA", "X_UNIDAD", "X_OFERTAMATRIG", "X_MATERIAOMG",
                                  "F_INICIO",    "F_FIN",    "N_HORINI",      "N_HORFIN", "X_ACTIVIDAD"};
    std::string text = "<grupo_datos seq=\"ACTIVIDAD_" + std::to_string(n) + "\">";
    for (std::size_t i = 0; i < 11; ++i)
        text += dato(names[i], v.at(i));
    return text + "</grupo_datos>";
}

std::string teacher(int n, int registros, const std::string& empleado, const std::string& tomapos,
                    const std::string& activities = {})
{
    // registros is given apart from the activities text, so the expected count need not match the
    // number of activities passed, as with teacher 3, which has two registros and no activities.
    return "<grupo_datos seq=\"HORARIO_REGULAR_PROFESOR_" + std::to_string(n) + "\" registros=\"" +
           std::to_string(registros) + "\">" + dato("X_EMPLEADO", empleado) + dato("F_TOMAPOS", tomapos) + activities +
           "</grupo_datos>";
}

// Passed as fixedFecha in every request, so the fecha attribute never depends on the clock.
const std::string sampleFecha = "07/03/2011 14:05:41";

// The sample school's result, with Rayuela's academic year.
std::string expectedSampleResult()
{
    // The course dates come from the sample school's periodos; each activity carries them as
    // F_INICIO and F_FIN, and they vanish once periodos is emptied.
    const std::string s = "01/09/2023", e = "30/06/2024";
    // C_ANNO is five characters long, the length the Rayuela profile keeps. Markup characters
    // appear escaped as &amp;, &lt; and &gt;. The first teacher's third activity has an empty
    // N_DIASEMANA and X_TRAMO and hours of 0, as the report's missing-slot line describes. The
    // blank in " T7" is kept.
    return "<SERVICIO modulo=\"HORARIOS\" tipo=\"I\" autor=\"HORARIOS\" fecha=\"07/03/2011 14:05:41\"><BLOQUE_DATOS>"
           "<grupo_datos seq=\"ANNO_ACADEMICO\">" + dato("C_ANNO", "2023-") + "</grupo_datos>"
           "<grupo_datos seq=\"HORARIOS_REGULARES\" registros=\"4\">" +
           teacher(1, 4, "E1", "01/09/2020",
                   activity(1, {"1", "T11", "A1", "U1A", "C1", "M1", s, e, "510", "565", "1"}) +
                   activity(2, {"2", "T25", "", "", "", "", s, e, "600", "655", "1"}) +
                   activity(3, {"", "", "B2", "U1A", "C1", "M1", s, e, "0", "0", " T7"})) +
           teacher(2, 0, "E2", "") +
           teacher(3, 2, "E3", "F3") +
           teacher(4, 3, "E&amp;4&lt;", "F4",
                   activity(1, {"1", "T110", "", "U1A", "C1", "G1", s, e, "785", "840", "GUARD"}) +
                   activity(2, {"2", "T25", "R&lt;&gt;", "U&amp;", "C&amp;2", "K&amp;1", s, e, "600", "655", "T&amp;"}) +
                   activity(3, {"2", "T26", "C3", "U1A", "", "", s, e, "510", "0", "1"})) +
           "</grupo_datos></BLOQUE_DATOS></SERVICIO>";
}

class OutboundRunTest : public ::testing::Test {
protected:
    // Each test gets its own TempDir, so the HTEMP and Datos folders start empty.
    OutboundRunTest()
    {
        fs::create_directories(work());
        fs::create_directories(documents());
    }

    fs::path work() const { return dir_.path() / "HTEMP"; }
    fs::path documents() const { return dir_.path() / "Datos"; }
    fs::path document() const { return documents() / "centro.xml"; }
    // The result name is "ResultadoHorvan" followed by the document's file name, in the same
    // folder; ASecondRunReplacesTheFirstResult checks this through resultFileFor.
    fs::path result() const { return documents() / "ResultadoHorvancentro.xml"; }

    outbound::OutboundResult run(const profiles::Profile& profile = profiles::rayuela())
    {
        outbound::OutboundRequest request;
        request.document = document();
        request.workingDirectory = work();
        // The request keeps a pointer, so the profile must outlive the run; the default refers to
        // the profile object that profiles::rayuela returns.
        request.profile = &profile;
        request.codePage = &cp1252();
        request.fixedFecha = sampleFecha;
        return outbound::runOutbound(request);
    }

    // Runs, expects a result, and checks it with xmllint.
    std::string runToResult(const profiles::Profile& profile = profiles::rayuela())
    {
        const auto outcome = run(profile);
        // The report is kept for AcademicYearTest, which reads the findings after each run.
        lastReport = outcome.report;
        // These are EXPECTs, not ASSERTs, so the file is still read after a failed run and
        // readFile may then fail as well.
        EXPECT_EQ(outcome.outcome, outbound::OutboundOutcome::Finished);
        std::string diagnostics;
        EXPECT_TRUE(wellFormedForXmllint(result(), &diagnostics)) << diagnostics;
        return readFile(result());
    }

    // The message of the error the run throws; empty when it does not throw.
    std::string runError()
    {
        // Only ConversionError is caught; any other exception leaves the test and fails it.
        try {
            run();
        } catch (const text::ConversionError& e) {
            return e.what();
        }
        return {};
    }

    TempDir dir_;
    // Left in its default state until the first runToResult.
    outbound::OutboundReport lastReport;  // of the last runToResult
};

TEST_F(OutboundRunTest, JoinsEveryPlacedEntryIntoTheTeachersTimetables)
{
    writeWorkingTables(work(), sampleSchool());
    writeFile(document(), exchangeDocument());

    const auto outcome = run();
    ASSERT_EQ(outcome.outcome, outbound::OutboundOutcome::Finished);
    EXPECT_TRUE(wellFormedForXmllint(result()));
    EXPECT_EQ(servicioElement(readFile(result())), expectedSampleResult());

    const auto& report = outcome.report;
    // Nine SOLUC entries with six placed; the missing-* counts are checked one by one, because the
    // categories need not add up to the three unplaced entries.
    EXPECT_EQ(report.teachers, 4u);
    EXPECT_EQ(report.entries, 9u);
    EXPECT_EQ(report.placedEntries, 6u);
    EXPECT_EQ(report.missingAssignment, 2u);
    EXPECT_EQ(report.missingSlot, 1u);
    EXPECT_EQ(report.missingGroup, 1u);
    EXPECT_EQ(report.resultFile, result());
    const std::u8string path = result().u8string();
    EXPECT_EQ(report.summary(),
              "Documento de resultado: " + std::string(path.begin(), path.end()) + "\n"
              "Profesores: 4\n"
              "Entradas del horario: 9\n"
              "Entradas colocadas (actividades escritas): 6\n"
              "Datos que no han llegado al documento de resultado:\n"
              "  Clases sin asignatura del grupo en ASIGT: 2\n"
              "  Clases sin grupo en GRUPOST: 1\n"
              "  Entradas sin tramo horario en DIASHORAST: 1\n"
              "  Profesores de SOLUC que no están en PROFT (sus clases no se escriben): 2\n"
              "Avisos:\n"
              "  Curso académico tomado de un dato dudoso: 1\n");
    // SOLUC's "ana" and " ANA" match no ABREV exactly: their placed lessons reach no result, and say so.
    const auto lost = report.lostLines();
    // Guards the subtraction below: lost.end() - 3 needs at least three lines.
    ASSERT_GE(lost.size(), 3u);
    // The lines not in PROFT name the SOLUC text exactly, including the leading blank and the
    // lower case, and they come last.
    EXPECT_EQ(std::vector<std::string>(lost.end() - 3, lost.end()),
              (std::vector<std::string>{
                  "Entradas sin tramo horario en DIASHORAST: SOLUC, profesor ANA, registro 4, «MAT / 1A»: el tramo 3/1 no "
                  "está en DIASHORAST: N_DIASEMANA y X_TRAMO quedan vacíos",
                  "Profesores de SOLUC que no están en PROFT (sus clases no se escriben): SOLUC, « ANA»: 1 entrada "
                  "colocada de un profesor que no está en PROFT (ABREV)",
                  "Profesores de SOLUC que no están en PROFT (sus clases no se escriben): SOLUC, «ana»: 1 entrada "
                  "colocada de un profesor que no está en PROFT (ABREV)"}));

    // Markup characters are escaped in the file and read back unchanged.
    const auto readBack = exchange::ExchangeDocument::load(result(), cp1252());
    // Loading the result again undoes the escaping, so "E&amp;4&lt;" reads back as plain text.
    const auto teachers = readBack.records("HORARIOS_REGULARES");
    ASSERT_EQ(teachers.size(), 4u);
    EXPECT_EQ(teachers[3].text(0), "E&4<");

    // The chosen document is never written, and the tables are closed: Horvane may open them again.
    EXPECT_EQ(readFile(document()), exchangeDocument());
    // Exclusive opens succeed only if the run closed every table it used, including on the path
    // that finished.
    for (const char* table : {"SOLUC", "GRUPOST", "CURSOST", "PROFT", "AULAT", "ASIGNOMT", "DIASHORAST", "ASIGT"})
        EXPECT_NO_THROW(tables::WorkingTables(work(), 1252).open(table, tables::OpenMode::Exclusive).close()) << table;
}

TEST_F(OutboundRunTest, ASecondRunReplacesTheFirstResult)
{
    writeWorkingTables(work(), sampleSchool());
    writeFile(document(), exchangeDocument());
    writeFile(result(), "an earlier result");
    // The first run must replace "an earlier result"; the second shows a run over its own earlier
    // result gives the same document.
    runToResult();
    EXPECT_EQ(servicioElement(runToResult()), expectedSampleResult());
    EXPECT_EQ(outbound::resultFileFor("/Datos/centro.xml"), fs::path("/Datos/ResultadoHorvancentro.xml"));
    // The extension keeps its case: .XML stays .XML.
    EXPECT_EQ(outbound::resultFileFor("centro.XML"), fs::path("ResultadoHorvancentro.XML"));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(documents()))
        ++files;
    // Two entries, the document and the result: a temporary file used while saving would make
    // three.
    EXPECT_EQ(files, 2u) << "no temporary file stays behind";
}

TEST_F(OutboundRunTest, TablesWithoutRowsGiveEmptyGroupsAndValues)
{
    School school = sampleSchool();
    // With periodos empty the activities are still written, but F_INICIO and F_FIN are empty, and
    // no course date appears anywhere.
    school.periodos.clear();
    writeWorkingTables(work(), school);
    writeFile(document(), exchangeDocument());
    const std::string withoutPeriodos = servicioElement(runToResult());
    EXPECT_NE(withoutPeriodos.find(dato("F_INICIO", "") + dato("F_FIN", "") + dato("N_HORINI", "510")),
              std::string::npos);
    EXPECT_EQ(withoutPeriodos.find("01/09/2023"), std::string::npos);

    // The document written above is reused because runs never change it; with PROFT empty the
    // timetable group is expected as a self-closing element with registros="0".
    school.proft.clear();
    writeWorkingTables(work(), school);
    EXPECT_EQ(servicioElement(runToResult()),
              "<SERVICIO modulo=\"HORARIOS\" tipo=\"I\" autor=\"HORARIOS\" fecha=\"07/03/2011 14:05:41\"><BLOQUE_DATOS>"
              "<grupo_datos seq=\"ANNO_ACADEMICO\"><dato nombre_dato=\"C_ANNO\">2023-</dato></grupo_datos>"
              "<grupo_datos seq=\"HORARIOS_REGULARES\" registros=\"0\"/></BLOQUE_DATOS></SERVICIO>");
}

TEST_F(OutboundRunTest, KeepsTheDeclaredEncodingAndWhatStandsOutsideTheRoot)
{
    School school = sampleSchool();
    // The PROFT values are given as code-page 1252 bytes; each case below says how the file's
    // encoding should hold them.
    school.proft = {{{"ABREV", "ANA"}, {"X_EMPLEADO", "\xC9\x80"}, {"F_TOMAPOS", "a\xF1o"}}};  // "É€", "año"
    writeWorkingTables(work(), school);
    const struct {
        const char* declaration;
        const char* expectedStart;
        const char* empleado;  // É and € as the file's encoding holds them
        const char* tomapos;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
         "\xC9&#8364;", "a\xF1o"},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>",
         "\xC9\x80", "a\xF1o"},
        {"", "", "\xC3\x89\xE2\x82\xAC", "a\xC3\xB1o"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration);
        // Comments and processing instructions before and after the old root test that the prolog
        // and the epilog both survive.
        writeFile(document(), std::string(c.declaration) + "<!--before--><?app x?>" + exchangeDocument() +
                                  "<!--after--><?app y?>");
        const std::string bytes = runToResult();
        EXPECT_EQ(bytes.rfind(c.expectedStart, 0), 0u) << bytes.substr(0, 60);
        const auto before = bytes.find("<!--before-->");
        const auto after = bytes.find("<!--after-->");
        const auto pi = bytes.find("<?app y?>");
        const auto root = bytes.find("<SERVICIO");
        EXPECT_LT(before, after);
        // The processing instruction after the old root comes before the new root, so the new root
        // is written as the document's last child.
        EXPECT_LT(pi, root) << "the new root is the document's last child";
        EXPECT_LT(after, root);
        EXPECT_EQ(bytes.find("EXPORTACION"), std::string::npos) << "nothing of the old root stays";
        EXPECT_NE(bytes.find(dato("X_EMPLEADO", c.empleado) + dato("F_TOMAPOS", c.tomapos)), std::string::npos);
    }
}

// Parameterised over profile pointers, so the same cases run once with each profile.
class AcademicYearTest : public OutboundRunTest, public ::testing::WithParamInterface<const profiles::Profile*> {};

TEST_P(AcademicYearTest, IsTheFirstChildsTextCutToTheProfilesLengthAndADoubtfulOneIsANotice)
{
    const profiles::Profile& profile = *GetParam();
    writeWorkingTables(work(), sampleSchool());
    const struct {
        std::string firstChild;
        std::string rayuela, yedra;
        std::string notice;  // the start of the report's why; empty: no notice
    } cases[] = {
        {R"(<grupo_datos seq="ANNO_ACADEMICO"><dato>2023-24</dato></grupo_datos>)", "2023-", "2023", "no es un número"},
        {R"(<grupo_datos seq="ANNO_ACADEMICO"><dato>2023</dato><dato>2024</dato></grupo_datos>)", "20232", "2023", ""},
        {R"(<grupo_datos seq="ANNO_ACADEMICO"><dato>23</dato></grupo_datos>)", "23", "23", ""},
        {R"(<grupo_datos seq="ANNO"><dato>A&amp;&lt;B</dato></grupo_datos>)", "A&amp;&lt;B", "A&amp;&lt;B",
         "su primer elemento no es el grupo ANNO_ACADEMICO"},
        {R"(<grupo_datos seq="ANNO"/>)", "", "", "su primer elemento no es el grupo ANNO_ACADEMICO"},
        // The school's code standing first used to give its first digits as the year, silently.
        {R"(<grupo_datos seq="CENTRO"><dato>10099871</dato></grupo_datos>)", "10099", "1009",
         "su primer elemento no es el grupo ANNO_ACADEMICO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstChild);
        writeFile(document(), exchangeDocument(c.firstChild));
        // A profile whose academic year is five characters long takes the Rayuela column, any
        // other takes the Yedra column.
        const std::string expected = profile.academicYearLength == 5 ? c.rayuela : c.yedra;
        EXPECT_NE(runToResult(profile).find("<grupo_datos seq=\"ANNO_ACADEMICO\">" + dato("C_ANNO", expected) +
                                            "</grupo_datos>"),
                  std::string::npos);
        std::vector<std::string> notices;
        for (const auto& f : lastReport.findings)
            if (f.cause == report::Cause::AcademicYearDoubtful)
                notices.push_back(f.why);
        if (c.notice.empty()) {
            EXPECT_TRUE(notices.empty());
        } else {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_TRUE(notices[0].starts_with(c.notice)) << notices[0];
            // The result holds the value escaped and the report holds it as text, so the wording
            // check is made only when the expected value contains no '&'.
            if (expected.find('&') == std::string::npos) {  // the result holds it escaped, the report as text
                EXPECT_NE(notices[0].find("el resultado lleva «" + expected + "»"), std::string::npos) << notices[0];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothProfiles, AcademicYearTest, ::testing::Values(&profiles::rayuela(), &profiles::yedra()),
                         [](const auto& info) { return std::string(info.param->id); });

TEST_F(OutboundRunTest, WithoutAnExchangeDocumentNothingIsOpenedOrWritten)
{
    // No working tables at all: a refusal of the document must come before any table is looked for.
    const struct {
        const char* content;
        const char* messagePart;
    } cases[] = {
        {"<SERVICIO><BLOQUE_DATOS>", ""},
        {"", ""},
        {"<OTRO><BLOQUE_DATOS><x/></BLOQUE_DATOS></OTRO>", ""},
        {"<SERVICIO><BLOQUE_DATOS></BLOQUE_DATOS></SERVICIO>", "BLOQUE_DATOS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        writeFile(document(), c.content);
        const std::string message = runError();
        EXPECT_FALSE(message.empty());
        EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
        // No ".DBF" in the message proves the document was refused before any table was looked
        // for.
        EXPECT_EQ(message.find(".DBF"), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(result()));
    }
    fs::remove(document());
    // A missing document is an outcome, not an error, and so is a request with every field left
    // empty.
    EXPECT_EQ(run().outcome, outbound::OutboundOutcome::NoDocument);
    EXPECT_EQ(outbound::runOutbound({}).outcome, outbound::OutboundOutcome::NoDocument);
}

TEST_F(OutboundRunTest, WithoutPeriodosNothingIsWrittenAndTheTablesAreClosed)
{
    // Working tables written without periodos: the run stops with NoPeriodos, leaves the earlier
    // result as it was and closes SOLUC.
    writeWorkingTables(work(), sampleSchool(), /*withPeriodos=*/false);
    writeFile(document(), exchangeDocument());
    writeFile(result(), "an earlier result");
    EXPECT_EQ(run().outcome, outbound::OutboundOutcome::NoPeriodos);
    EXPECT_EQ(readFile(result()), "an earlier result");
    EXPECT_NO_THROW(tables::WorkingTables(work(), 1252).open("SOLUC", tables::OpenMode::Exclusive).close());
}

TEST_F(OutboundRunTest, AnErrorLeavesNoNewFileAndTheTablesClosed)
{
    writeFile(document(), exchangeDocument());
    const School sample = sampleSchool();
    struct Case {
        const char* what;
        std::function<void(School&)> change;
        const char* removedTable;
        std::string message;
    };
    const Case cases[] = {
        {"clock text 9:5 in a slot row in use", [](School& s) { s.soluc[0][1].second = s.soluc[0][2].second = "9"; }, nullptr,
         "':5' no es un valor entero válido"},
        {"missing DIASHORAST", [](School&) {}, "DIASHORAST", "DIASHORAST.DBF"},
        {"missing SOLUC", [](School&) {}, "SOLUC", "SOLUC.DBF"},
        {"missing ASIGT", [](School&) {}, "ASIGT", "ASIGT.DBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        School school = sample;
        // Each case starts from a fresh copy of the sample, so one case's change never reaches the
        // next.
        c.change(school);
        writeWorkingTables(work(), school);
        if (c.removedTable)
            fs::remove(work() / (std::string(c.removedTable) + ".DBF"));
        writeFile(result(), "an earlier result");
        const std::string message = runError();
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(readFile(result()), "an earlier result");
        for (const char* table : {"SOLUC", "PROFT", "DIASHORAST", "ASIGT"}) {
            // The removed table is skipped, since opening it would throw on its absence, not
            // because it was left open.
            if (!c.removedTable || std::string(table) != c.removedTable) {
                EXPECT_NO_THROW(tables::WorkingTables(work(), 1252).open(table, tables::OpenMode::Exclusive).close());
            }
        }
        // Only the document and the earlier result may remain in Datos: a failed run must leave no
        // temporary file.
        for (const auto& f : fs::directory_iterator(documents()))
            EXPECT_TRUE(f.path() == document() || f.path() == result()) << f.path();
    }
}

// SOLUC as other programs write it: dBase III with numeric DIA and HORA, level 7 with binary integers.
// Each result must equal the one from the same rows written by our own engine as a dBase IV table.
TEST_F(OutboundRunTest, ReadsSolucAsOtherProgramsWriteIt)
{
    // These come from the build; without the tools the test is skipped.
    SKIP_WITHOUT(PYTHON3_DBF);
    SKIP_WITHOUT(SOLUC_WRITER_LEVEL7);
    writeWorkingTables(work(), sampleSchool());
    writeFile(document(), exchangeDocument());
    const fs::path lines = dir_.path() / "soluc.txt";

    // python3-dbf strips the blanks around every text it stores.
    School stripped = sampleSchool();
    for (Row& row : stripped.soluc)
        for (auto& [name, value] : row) {
            // Trims blanks and tabs from both ends; a value of only blanks becomes empty, since
            // find_first_not_of then returns npos.
            const auto first = value.find_first_not_of(" \t");
            value = first == std::string::npos ? "" : value.substr(first, value.find_last_not_of(" \t") - first + 1);
        }

    const struct {
        const char* writer;
        School school;
        std::function<void()> write;
    } cases[] = {
        {"python3-dbf, dBase III", stripped,
         [&] {
             EXPECT_EQ(runCommand(std::string(PYTHON3_DBF) + " '" SOLUC_WRITER_DB3 "' '" +
                                  (work() / "soluc.dbf").string() + "' '" + lines.string() + "'"),
                       0);
         }},
        {"Free Pascal TDbf, level 7", sampleSchool(),
         [&] { EXPECT_EQ(runCommand("'" SOLUC_WRITER_LEVEL7 "' '" + work().string() + "' '" + lines.string() + "'"), 0); }},
        {"our engine, level 7", sampleSchool(),
         [&] { writeTable(work() / "SOLUC.DBF", solucSchema(), sampleSchool().soluc, tables::DbaseLevel::Level7); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writer);
        // Each case first builds its expected result from the same rows written by this engine in
        // its default format, then writes SOLUC with the program under test.
        writeTable(work() / "SOLUC.DBF", solucSchema(), c.school.soluc);
        const std::string expected = servicioElement(runToResult());

        fs::remove(work() / "SOLUC.DBF");
        // The external writers read the rows from this text file.
        writeFile(lines, solucAsLines(c.school));
        c.write();
        EXPECT_EQ(servicioElement(runToResult()), expected);
        // Removes every file with the lowercase stem soluc, so the next case starts without the
        // previous writer's table.
        for (const auto& f : fs::directory_iterator(work()))
            if (f.path().stem() == "soluc")
                fs::remove(f.path());
    }
}

// DIA and HORA stored with decimals ("4.00"), as doubles or as currency, by GDAL, LibreOffice, python3-dbf
// and others: read as text they gave slot keys like "4.002" that match no DIHO, and every activity lost its
// day and slot while the run said it had finished.
TEST_F(OutboundRunTest, ReadsDiaAndHoraByValueWhateverTheirNumericType)
{
    SKIP_WITHOUT(PYTHON3_DBF);
    SKIP_WITHOUT(OGR2OGR);
    writeWorkingTables(work(), sampleSchool());
    writeFile(document(), exchangeDocument());
    const fs::path lines = dir_.path() / "soluc.txt";

    School stripped = sampleSchool();  // python3-dbf strips the blanks around every text it stores
    for (Row& row : stripped.soluc)
        for (auto& [name, value] : row) {
            const auto first = value.find_first_not_of(" \t");
            value = first == std::string::npos ? "" : value.substr(first, value.find_last_not_of(" \t") - first + 1);
        }
    const auto python = [&](const std::string& type, const std::string& number) {
        // The type and number are copied into the returned closure because they are parameters of
        // the outer lambda and end when it returns.
        return [&, type, number] {
            writeFile(lines, solucAsLines(stripped));
            EXPECT_EQ(runCommand(std::string(PYTHON3_DBF) + " '" SOLUC_WRITER_DB3 "' '" + (work() / "SOLUC.DBF").string()
                                 + "' '" + lines.string() + "' " + type + " '" + number + "'"),
                      0);
        };
    };
    // GDAL from a CSV whose .csvt makes DIA and HORA reals: N(24,15) in the table it writes.
    const auto gdal = [&] {
        std::string csv = "PROF,DIA,HORA,ASIG,CODGRUPO,TAREA,AULA\n";
        for (const Row& row : stripped.soluc) {
            // Every value is quoted, so commas or blanks inside a text stay in one CSV field.
            for (std::size_t i = 0; i < row.size(); ++i) csv += (i ? ",\"" : "\"") + row[i].second + "\"";
            csv += "\n";
        }
        const fs::path folder = dir_.path() / "gdal";
        fs::create_directories(folder);
        writeFile(folder / "soluc.csv", csv);
        // The .csvt gives one type per CSV column, in the header's order, making DIA and HORA
        // reals.
        writeFile(folder / "soluc.csvt", "\"String(4)\",\"Real(24.15)\",\"Real(24.15)\",\"String(4)\",\"String(4)\","
                                         "\"String(12)\",\"String(4)\"\n");
        EXPECT_EQ(runCommand("cd '" + folder.string() + "' && '" OGR2OGR "' -f 'ESRI Shapefile' out soluc.csv"), 0);
        fs::copy_file(folder / "out" / "soluc.dbf", work() / "SOLUC.DBF");
        fs::remove_all(folder);
    };
    const auto ours = [&](tables::FieldDef number, tables::DbaseLevel level, char typeLetter = 0) {
        // Copies number, level and typeLetter for the same reason as in python: the closure runs
        // after the outer call has returned.
        return [&, number, level, typeLetter] {
            tables::TableSchema schema = solucSchema();
            for (auto& f : schema.fields)
                if (f.name == "DIA" || f.name == "HORA") f = {f.name, number.type, number.width, number.decimals};
            writeTable(work() / "SOLUC.DBF", schema, sampleSchool().soluc, level);
            if (typeLetter != 0) {  // the same bytes under another numeric letter (F is laid out as N)
                std::string bytes = readFile(work() / "SOLUC.DBF");
                // A dBase header is 32 bytes and each field descriptor 32 more, with the type
                // letter at byte 11; these are the second and third descriptors, DIA and HORA
                // after PROF.
                for (const std::size_t at : {32u + 32u + 11u, 32u + 64u + 11u}) bytes[at] = typeLetter;
                writeFile(work() / "SOLUC.DBF", bytes);
            }
        };
    };
    using tables::FieldType;
    const struct {
        const char* type;
        School school;  // the rows as the writer stores them
        std::function<void()> write;
    } cases[] = {
        {"N(2,0)", stripped, python("db3", "N(2,0)")},
        {"N(5,2)", stripped, python("db3", "N(5,2)")},
        {"F(5,2)", sampleSchool(), ours({"", FieldType::Numeric, 5, 2}, tables::DbaseLevel::Level4, 'F')},
        {"N(24,15)", stripped, gdal},
        {"Y (Visual FoxPro currency)", stripped, python("vfp", "Y")},
        {"B (Visual FoxPro double)", stripped, python("vfp", "B")},
        {"I (Visual FoxPro integer)", stripped, python("vfp", "I")},
        {"O (level 7 double)", sampleSchool(), ours({"", FieldType::Float}, tables::DbaseLevel::Level7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Per the case's label, the expected document comes from DIA and HORA stored as N(11,0).
        writeTable(work() / "SOLUC.DBF", solucSchema(), c.school.soluc);  // DIA and HORA as N(11,0)
        const std::string expected = servicioElement(runToResult());
        fs::remove(work() / "SOLUC.DBF");
        c.write();
        // An exception from one writer's table fails that case but lets the following cases run.
        try {
            EXPECT_EQ(servicioElement(runToResult()), expected);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST_F(OutboundRunTest, ADiaWithAFractionIsAConversionError)
{
    School school = sampleSchool();
    writeWorkingTables(work(), school);
    writeFile(document(), exchangeDocument());
    writeFile(result(), "an earlier result");
    tables::TableSchema schema = solucSchema();
    for (auto& f : schema.fields)
        if (f.name == "DIA") f = {"DIA", tables::FieldType::Numeric, 5, 2};
    for (auto& [name, value] : school.soluc[0])
        if (name == "DIA") value = "2.5";  // ANA's first placed entry
    writeTable(work() / "SOLUC.DBF", schema, school.soluc);
    // Record 1 in the message is SOLUC's first row, counted from one; the earlier result must
    // survive the error.
    EXPECT_EQ(runError(), "El campo DIA de la tabla SOLUC.DBF tiene en el registro 1 el valor 2.50, que no es un número entero");
    EXPECT_EQ(readFile(result()), "an earlier result");
}

// A read-only earlier result was replaced silently; temporary results of a run killed while saving
// (tens of megabytes each) stayed beside the document for good.
// A preview used to finish where the real run could not write its result.
TEST_F(OutboundRunTest, APreviewTriesTheResultsFolderAsTheSaveWould)
{
    writeWorkingTables(work(), sampleSchool());
    writeFile(document(), exchangeDocument());
    const auto before = test_files::treeSnapshot(dir_.path());
    // Runs the same request as a real run or as a preview and returns the error message, or "(no
    // error)" when none is thrown.
    const auto attempt = [&](bool preview) {
        outbound::OutboundRequest request;
        request.document = document();
        request.workingDirectory = work();
        request.profile = &profiles::rayuela();
        request.codePage = &cp1252();
        request.fixedFecha = sampleFecha;
        request.preview = preview;
        try {
            outbound::runOutbound(request);
        } catch (const text::ConversionError& e) {
            return std::string(e.what());
        }
        return std::string("(no error)");
    };
    {
        // The folder stays unwritable only inside this block, so the checks after it run with
        // normal permissions.
        UnwritableFolder unwritable(documents());
        if (!unwritable.ok()) SKIP_OR_FAIL("cannot make a folder unwritable here (root needs the immutable flag)");
        const std::string real = attempt(false);
        EXPECT_EQ(real, "No se puede escribir el archivo " + result().string());
        // The preview must fail with the same message as the real run.
        EXPECT_EQ(attempt(true), real);
    }
    EXPECT_EQ(attempt(true), "(no error)");
    // The whole tree equals its snapshot from before both runs, so the preview's trial file is
    // removed again.
    EXPECT_EQ(test_files::treeSnapshot(dir_.path()), before) << "the trial file goes again";
}

TEST_F(OutboundRunTest, TheResultsPlaceIsCheckedAndCleanedFirst)
{
    writeWorkingTables(work(), sampleSchool());
    writeFile(document(), exchangeDocument());
    const fs::path folder = result().parent_path();
    const std::string name = result().filename().string();

    writeFile(result(), "an earlier result, kept by its owner");
    fs::permissions(result(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // A read-only earlier result is refused with its own message and left unchanged; write
    // permission is then restored so TempDir can remove it.
    EXPECT_EQ(runError(), "El documento de resultado " + result().string() + " es de solo lectura");
    EXPECT_EQ(readFile(result()), "an earlier result, kept by its owner");
    fs::permissions(result(), fs::perms::owner_write, std::filesystem::perm_options::add);

    // Names the run must treat as its own leftovers: a dot, the result's name, a middle part and
    // ".tmp".
    const std::vector<std::string> stale = {"." + name + ".1f2e3d4c5b6a7980.tmp", "." + name + ".a.tmp"};
    // Near misses that must survive: another middle part, another result's name, no leading dot,
    // or an extra suffix.
    const std::vector<std::string> notOurs = {"." + name + ".notas.tmp", ".ResultadoHorvanotro.xml.1f2e.tmp",
                                              name + ".1f2e.tmp", "." + name + ".1f2e.tmp.bak"};
    for (const auto& f : stale) writeFile(folder / f, "half a result");
    for (const auto& f : notOurs) writeFile(folder / f, "someone else's");
    runToResult();
    for (const auto& f : stale) EXPECT_FALSE(fs::exists(folder / f)) << f;
    for (const auto& f : notOurs) EXPECT_TRUE(fs::exists(folder / f)) << f;
}

}  // namespace
