// The real tessaro-cli and tessane-cli programs, each copied beside its level table and run with a
// temporary Wine prefix, as a script or Horvane's installer would run them.
#include "cli_fixture.h"
#include "school_fixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

namespace {

using cli_test::CommandLine;
using cli_test::Program;
using cli_test::school;
using inbound_test::Group;
using inbound_test::Values;

// Each test here runs the copied program through a shell in the fixture's folder, so relative
// paths such as centro.xml resolve against `dir`.
TEST_P(CommandLine, ExportarRebuildsTheWorkingTables)
{
    inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(school));
    inbound_test::writeFile(htemp / "JORNADAS.DBF", "old");
    const auto output = run("exportar centro.xml");
    ASSERT_EQ(output.status, 0) << output.err;
    EXPECT_EQ(output.err, "");
    EXPECT_TRUE(output.out.starts_with("Proceso finalizado\nFilas escritas por tabla:\n  ASIGNOMT: 3 filas\n"))
        << output.out;
    EXPECT_NE(output.out.find("\nDatos que no han llegado a Horvane: ninguno\nAvisos:\n"
                              "  Valores cortados al ancho del campo: 1\n"),
              std::string::npos)
        << output.out;
    // ASIGT holds one row per subject and group: 2 subjects times the 2 units of course 1 gives 4
    // rows, ordered by subject first.
    EXPECT_EQ(inbound_test::readRows(htemp / "ASIGT.DBF", {"CASIG", "CGRUP"}),
              (std::vector<Values>{{"Leng", "1 ES"}, {"Leng", "1 E1"}, {"Mate", "1 ES"}, {"Mate", "1 E1"}}));
    // The course's level is read from the level table SetUp puts beside the program, whose only
    // row says ESO.
    EXPECT_EQ(inbound_test::readRows(htemp / "CURSOST.DBF", {"NIVEL"}), (std::vector<Values>{{"ESO"}}));
    EXPECT_FALSE(std::filesystem::exists(htemp / "JORNADAS.DBF"));
}

// Exit 3 means the run finished but some data did not arrive; every lost item is named on standard
// error and in the report, and the summary on standard output gives only counts.
TEST_P(CommandLine, LostDataExitsWithThreeListsItOnStandardErrorAndInTheReportFile)
{
    // A subject without a name gets a row without a code, so its offers never reach ASIGT; and the
    // document brings no activities.
    auto lossy = school;
    // Inserting at position 1 makes the nameless subject the document's second MATERIAS record,
    // which is why the messages say `registro 2`.
    lossy[0].records.insert(lossy[0].records.begin() + 1, {"1", "M2"});
    // ACTIVIDADES is the last group of `school`, so pop_back leaves the document without
    // activities, the second kind of lost data.
    lossy.pop_back();
    inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(lossy));
    const auto output = run("exportar centro.xml --informe informe.txt");
    EXPECT_EQ(output.status, 3);
    EXPECT_NE(output.out.find("\nDatos que no han llegado a Horvane:\n"
                              "  Grupos de datos que el documento no trae: 1\n"
                              "  Materias sin fila en ASIGNOMT (sin oferta en ASIGT): 1\nAvisos: ninguno\n"),
              std::string::npos)
        << output.out;
    // The lost-data lines carry no prefix() and do not count as errors: each starts with its
    // category and then names the record.
    EXPECT_EQ(output.err, "Grupos de datos que el documento no trae: ACTIVIDADES: el documento no trae registros "
                          "de este grupo\n"
                          "Materias sin fila en ASIGNOMT (sin oferta en ASIGT): MATERIAS, registro 2: no tiene código "
                          "en ASIGNOMT\n");
    const std::string report = inbound_test::readFile(dir / "informe.txt");
    EXPECT_TRUE(report.starts_with("Proceso finalizado\nFilas escritas por tabla:\n")) << report;
    // The report file lists each category with its count in parentheses, and then one indented
    // line per item.
    EXPECT_NE(report.find("\nMaterias sin fila en ASIGNOMT (sin oferta en ASIGT) (1):\n"
                          "  MATERIAS, registro 2: no tiene código en ASIGNOMT\n"),
              std::string::npos)
        << report;

    // A report file that cannot be written refuses the run before any table is touched.
    const auto before = inbound_test::snapshot(htemp);
    // The report's folder does not exist, so the run must refuse with exit 1 before writing; the
    // snapshot comparison proves that no table was touched.
    const auto unwritable = run("exportar centro.xml --informe no/existe/informe.txt");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err, prefix() + "No se puede escribir el informe no/existe/informe.txt\n");
    EXPECT_EQ(inbound_test::snapshot(htemp), before);
}

TEST_P(CommandLine, ExportarConvertsARealisticDocument)
{
    // This replaces the one-row level table written by SetUp with four levels, two of them without
    // a description; the expected GRUPOST descriptions depend on this table.
    inbound_test::writeLevelTable(dir / "bin" / GetParam().levelTable,
                                  {{3012, "ESO", "Educación Secundaria Obligatoria"}, {3013, "ESO", ""},
                                   {4001, "BACH", "Bachillerato"}, {4002, "BACH", ""}});
    std::filesystem::copy_file(std::filesystem::path(TEST_DATA_DIR) / "inbound" / "centro_realista.xml",
                               dir / "centro.xml");
    const auto output = run("exportar centro.xml");
    ASSERT_EQ(output.status, 0) << output.err;
    EXPECT_TRUE(output.out.starts_with("Proceso finalizado\n"
                                       "Filas escritas por tabla:\n"
                                       "  ASIGNOMT: 20 filas\n"
                                       "  PROFT: 6 filas\n"
                                       "  AULAT: 7 filas\n"
                                       "  CURSOST: 4 filas\n"
                                       "  GRUPOST: 6 filas\n"
                                       "  ASIGT: 33 filas\n"))
        << output.out;
    // Rows are compared in order, so these checks also fix the order in which the rows are
    // written.
    EXPECT_EQ(inbound_test::readRows(htemp / "PROFT.DBF", {"ABREV"}),
              (std::vector<Values>{{"ABC"}, {"ABC1"}, {"MLN"}, {"JMP"}, {"ÁRS"}, {"abc2"}}));
    EXPECT_EQ(inbound_test::readRows(htemp / "AULAT.DBF", {"ABREV"}),
              (std::vector<Values>{{"A01"}, {"A02"}, {"Labo"}, {"LAB"}, {"Gimn"}, {"A03"}, {"INF1"}}));
    EXPECT_EQ(inbound_test::readRows(htemp / "GRUPOST.DBF", {"ABREV", "DESCRIP"}),
              (std::vector<Values>{{"1º E", "Educación Secundaria Obligatoria"},
                                   {"1º 1", "Educación Secundaria Obligatoria"},
                                   {"2º E", " ESO 2 A"},
                                   {"1º B", "Bachillerato"},
                                   {"1º 2", "Bachillerato"},
                                   {"2º B", " BACH 2 A"}}));
    // Only the count is checked for ASIGNOMT, and it agrees with the 20 rows in the summary.
    EXPECT_EQ(inbound_test::readRows(htemp / "ASIGNOMT.DBF", {"COD"}).size(), 20u);
}

TEST_P(CommandLine, ImportarWritesTheResultBesideTheDocument)
{
    inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(school));
    // An import reads the working tables, so an export must first create them.
    ASSERT_EQ(run("exportar centro.xml").status, 0);
    // A duty has neither subject nor group: a notice, not lost data.
    writeSoluc({"GUAR"});

    const auto output = run("importar centro.xml");
    ASSERT_EQ(output.status, 0) << output.err;
    EXPECT_TRUE(output.out.starts_with("Proceso finalizado\nDocumento de resultado: ")) << output.out;
    EXPECT_NE(output.out.find("\nDatos que no han llegado al documento de resultado: ninguno\nAvisos:\n"
                              "  Guardias y otras actividades sin asignatura (no la llevan): 1\n"
                              "  Guardias y otras actividades sin grupo (no lo llevan): 1\n"),
              std::string::npos)
        << output.out;
    // The result document is written beside the source document, under its name with a fixed
    // prefix in front.
    EXPECT_NE(output.out.find("ResultadoHorvancentro.xml\n"), std::string::npos) << output.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "ResultadoHorvancentro.xml"));
    EXPECT_EQ(output.err, "");
}

TEST_P(CommandLine, NivelesNamesAnotherLevelTable)
{
    inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(school));
    // With the installed level table removed, the run can succeed only by reading the one given
    // with `--niveles`.
    std::filesystem::remove(dir / "bin" / GetParam().levelTable);
    inbound_test::writeLevelTable(dir / "otros.dbf", {{1, "BACH", ""}});
    const auto output = run("exportar centro.xml --niveles otros.dbf");
    ASSERT_EQ(output.status, 0) << output.err;
    EXPECT_EQ(inbound_test::readRows(htemp / "CURSOST.DBF", {"NIVEL"}), (std::vector<Values>{{"BACH"}}));
}

TEST_P(CommandLine, RefusalsAndErrorsExitWithOneAndChangeNothing)
{
    inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(school));
    // A successful export first, so there are tables that the refusals below must leave as they
    // are.
    ASSERT_EQ(run("exportar centro.xml").status, 0);
    const auto before = inbound_test::snapshot(htemp);

    auto badKey = school;
    // Group 3 is CURSOS_DEL_CENTRO; the appended record becomes its second one, and its key `X1`
    // is not an integer.
    badKey[3].records.push_back({"X1", "2 ESO"});
    inbound_test::writeFile(dir / "malo.xml", inbound_test::exchangeXml(badKey));
    inbound_test::writeFile(dir / "roto.xml", "<SERVICIO><BLOQUE_DATOS>");
    std::filesystem::create_directory(dir / "carpeta.xml");
    // A 300-character file name is too long for the system, which the message must say instead of
    // only that the file is missing.
    const std::string longName(300, 'x');
    // Each message names what it speaks of: the path looked for and why it is no file, the level table
    // given, the record.
    const std::pair<std::string, std::string> cases[] = {
        {"exportar nada.xml", "No existe archivo: nada.xml\n"},
        {"importar sub/nada.xml", "No existe archivo: sub/nada.xml\n"},
        {"exportar carpeta.xml", "No existe archivo: carpeta.xml (es una carpeta, no un archivo)\n"},
        {"importar " + longName, "No existe archivo: " + longName + " (la ruta es demasiado larga para el sistema)\n"},
        {"exportar malo.xml", "'X1' no es un valor entero válido en el grupo CURSOS_DEL_CENTRO, registro 2\n"},
        {"exportar centro.xml --niveles nada.dbf", "No existe la tabla de niveles nada.dbf\n"},
    };
    for (const auto& [args, error] : cases) {
        SCOPED_TRACE(args);
        // Each refused run also writes `--informe`; the file must hold the same message as
        // standard error, without the program prefix.
        const auto output = run(args + " --informe informe.txt");
        EXPECT_EQ(output.status, 1);
        EXPECT_EQ(output.out, "");
        EXPECT_EQ(output.err, prefix() + error);
        // The report says why nothing was converted; it used to be left empty for a refusal.
        EXPECT_EQ(inbound_test::readFile(dir / "informe.txt"), error);
    }
    const auto broken = run("exportar roto.xml");
    EXPECT_EQ(broken.status, 1);
    // Only the start of the message is checked, because the rest is the XML reader's own detail.
    EXPECT_TRUE(broken.err.starts_with(prefix() + "No se ha podido leer el documento XML")) << broken.err;

    // The installed level table missing is a matter of reinstalling, as the window says.
    std::filesystem::remove(dir / "bin" / GetParam().levelTable);
    const auto noLevelTable = run("exportar centro.xml");
    EXPECT_EQ(noLevelTable.status, 1);
    // Each profile names its own level table and installation message, so the expected text comes
    // from the test parameter.
    EXPECT_EQ(noLevelTable.err, prefix() + GetParam().levelTableMessage + "\n");
    EXPECT_EQ(inbound_test::snapshot(htemp), before);
}

// Every start used to leave .tessaro-conversion.lock behind, even one refused before its work.
TEST_P(CommandLine, LeavesNothingOfItsOwnInTheWorkingDirectory)
{
    // Names are sorted so that the comparison does not depend on the order in which the directory
    // lists them.
    const auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(htemp)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(school));
    EXPECT_EQ(run("exportar nada.xml").status, 1);
    EXPECT_EQ(run("importar nada.xml").status, 1);
    EXPECT_EQ(run("exportar centro.xml --niveles nada.dbf").status, 1);
    // SetUp leaves the working folder empty, so any entry after these refused runs would be
    // something the program created.
    EXPECT_EQ(entries(), std::vector<std::string>{}) << "a refused run changes nothing";

    ASSERT_EQ(run("exportar centro.xml").status, 0);
    // The second export keeps the first one's tables in the kept-copies folder, so after two runs
    // only tables, their index files and that folder may remain.
    ASSERT_EQ(run("exportar centro.xml").status, 0);
    for (const std::string& name : entries())
        EXPECT_TRUE(name.ends_with(".DBF") || name.ends_with(".MDX") || name == "Tablas anteriores") << name;
}

TEST_P(CommandLine, SeveralTemplatesNeedPlantilla)
{
    auto twoTemplates = school;
    // Groups 5 and 6 are the school-day templates and their time slots; this adds a second
    // template J2 with one slot of its own.
    twoTemplates[5].records.push_back({"J2", "Jornada de tarde", "01/09/2024", "30/06/2025"});
    twoTemplates[6].records.push_back({"T2", "1ª tarde", "960", "1015", "J2"});
    inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(twoTemplates));

    const auto refused = run("exportar centro.xml");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              prefix() + "El documento trae varias plantillas horarias; indique cuál se aplica con --plantilla CÓDIGO:\n"
              "  J1: Jornada de mañana (del 01/09/2024 al 30/06/2025)\n"
              "  J2: Jornada de tarde (del 01/09/2024 al 30/06/2025)\n");
    // Neither refusal may write any table, so ASIGNOMT.DBF must still be absent after each one.
    EXPECT_FALSE(std::filesystem::exists(htemp / "ASIGNOMT.DBF"));

    const auto unknown = run("exportar centro.xml --plantilla J3");
    EXPECT_EQ(unknown.status, 1);
    // For an unknown code the list gives only codes and names, without the date ranges shown in
    // the refusal above.
    EXPECT_EQ(unknown.err, prefix() + "El documento no tiene la plantilla horaria «J3»; no se ha cambiado ninguna tabla. Sus "
                                      "plantillas son:\n  J1: Jornada de mañana\n  J2: Jornada de tarde\n");
    EXPECT_FALSE(std::filesystem::exists(htemp / "ASIGNOMT.DBF"));

    const auto chosen = run("exportar centro.xml --plantilla J2");
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    // PERIODOS takes its rows only from the chosen template, so the single slot of J2 gives one
    // row.
    EXPECT_EQ(inbound_test::readRows(htemp / "PERIODOS.DBF", {"CJORNADA"}), (std::vector<Values>{{"J2"}}));
}

TEST_P(CommandLine, WithoutTheWorkingFolderBothConversionsSayTheSame)
{
    inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(school));
    // With the working folder removed, both directions must refuse in the same words, naming its
    // full path.
    std::filesystem::remove_all(htemp);
    for (const char* args : {"exportar centro.xml", "importar centro.xml"}) {
        SCOPED_TRACE(args);
        const auto output = run(args);
        EXPECT_EQ(output.status, 1);
        EXPECT_EQ(output.err, prefix() + "No existe la carpeta de las tablas de trabajo " + htemp.string() + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(htemp)) << "the folder is Horvane's to create";
}

TEST_P(CommandLine, CommandWordsInAnyCase)
{
    inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(school));
    const auto output = run("EXPORTAR centro.xml");
    EXPECT_EQ(output.status, 0) << output.err;
    EXPECT_TRUE(std::filesystem::exists(htemp / "PROFT.DBF"));
    // Import is refused (exit 1) because there is no SOLUC yet; it is not a usage error (exit 2),
    // which shows the capitalised word was understood.
    EXPECT_EQ(run("Importar centro.xml").status, 1) << "no SOLUC yet: refused, but understood";
}

TEST_P(CommandLine, UsageErrorsExitWithTwoHelpAndVersionWithZero)
{
    // The help text and messages use the file name of the running program, which differs between
    // the two profiles.
    const std::string program = std::filesystem::path(GetParam().executable).filename().string();
    const std::string region = GetParam().region;
    const auto help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Uso:\n  " + program + " exportar DOCUMENTO.xml [--plantilla CÓDIGO]"))
        << help.out;
    // What a person needs to use it: directions, places, kept copies, exit codes.
    for (const std::string& part : {std::string(GetParam().levelTable),
                                   "exportar  del documento de " + region + " a las tablas de Horvane",
                                   "importar  de las tablas de Horvane a un documento para " + region,
                                   std::string("$WINEPREFIX/drive_c/HTEMP"), std::string("Tablas anteriores"),
                                   std::string("  0  terminado"), std::string("  1  rechazado"),
                                   std::string("  2  uso incorrecto"), std::string("  3  terminado, pero con datos que no han llegado a su destino"),
                                   program + " restaurar [--lista | CARPETA] [--informe ARCHIVO]\n", std::string("  --simular  "),
                                   program + " cambios DOCUMENTO.xml", std::string("  --lista  ")})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    // `-h` must print exactly the same text as `--help`.
    const auto shortHelp = run("-h");
    EXPECT_EQ(shortHelp.status, 0);
    EXPECT_EQ(shortHelp.out, help.out);

    const auto version = run("--version");
    EXPECT_EQ(version.status, 0);
    // TESSARO_PACKAGE_VERSION is a string literal joined to its neighbours at compile time, so
    // this expects the name, a blank, the version and ` (`.
    EXPECT_TRUE(version.out.starts_with(program + " " TESSARO_PACKAGE_VERSION " (")) << version.out;
    EXPECT_NE(version.out.find(" V-"), std::string::npos) << version.out;

    // The empty string runs the program with no arguments at all; every case here must exit 2 with
    // the usage on standard error and nothing on standard output.
    for (const std::string args : {"", "exportar", "convertir a.xml", "importar a.xml --plantilla J1"}) {
        SCOPED_TRACE(args);
        const auto output = run(args);
        EXPECT_EQ(output.status, 2);
        EXPECT_TRUE(output.err.starts_with(program + ": ")) << output.err;
        EXPECT_NE(output.err.find("Uso:\n"), std::string::npos);
        EXPECT_EQ(output.out, "");
    }
}

// Every test in this file runs once for each of the two program profiles.
CLI_TEST_PROFILES(CommandLine);

}  // namespace
