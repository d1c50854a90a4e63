// Preview, undo and changes through the real programs: --simular changes nothing and reports as the
// real run; restaurar round trips; cambios lists what a document changes and changes nothing itself.
#include "cli_fixture.h"
#include "school_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <sstream>

namespace {

using cli_test::school;
using inbound_test::Group;

// Adds the path of the kept-copies folder, which lies inside the working folder.
class Undo : public cli_test::CommandLine {
protected:
    std::string keptRoot() const { return (htemp / "Tablas anteriores").string(); }
};

// The lines of a text without those that start with one of `prefixes`.
std::string without(const std::string& text, std::initializer_list<std::string_view> prefixes)
{
    // Example: `"a\nVista previa: x\nb"` with prefix `"Vista previa: "` gives `"a\nb\n"`; each
    // kept line ends with a newline, even the last one if the text had none there.
    std::istringstream in(text);
    std::string kept, line;
    while (std::getline(in, line)) {
        bool drop = false;
        // A line is dropped if it starts with any of the prefixes.
        for (const std::string_view prefix : prefixes) drop = drop || line.starts_with(prefix);
        if (!drop) kept += line + "\n";
    }
    return kept;
}

TEST_P(Undo, APreviewChangesNothingAndReportsAsTheRealRun)
{
    auto twoTemplates = school;
    twoTemplates[5].records.push_back({"J2", "Jornada de tarde", "01/09/2024", "30/06/2025"});
    twoTemplates[6].records.push_back({"T2", "1ª tarde", "960", "1015", "J2"});
    auto lossy = school;
    lossy.pop_back();  // no ACTIVIDADES: finished with data lost, exit 3
    // Shared by the case that takes a lock and by the loop, which releases it after each case.
    int heldFd = -1;
    // Accepts exit 0 or 3, since the lossy document finishes with 3; an ASSERT inside this lambda
    // returns only from the lambda.
    const std::function<void()> exportFirst = [&] { ASSERT_NE(run("exportar centro.xml").status, 1); };
    const struct {
        const char* what;
        std::vector<Group> document;
        std::function<void()> before;  // the state the preview and the real run both start from
        const char* command;
        int status;
    } cases[] = {
        {"first export into an empty folder", school, [] {}, "exportar", 0},
        {"an export over earlier tables", school, exportFirst, "exportar", 0},
        {"an export that loses data", lossy, exportFirst, "exportar", 3},
        {"refused: several templates", twoTemplates, [] {}, "exportar", 1},
        {"refused: a table held by another program", school,
         [&] {
             exportFirst();
             // An exclusive non-blocking flock on a working table stands for another program
             // holding it; the export must then refuse, and the preview must refuse as well.
             heldFd = ::open((htemp / "PROFT.DBF").c_str(), O_RDWR);
             ASSERT_EQ(flock(heldFd, LOCK_EX | LOCK_NB), 0);
         },
         "exportar", 1},
        {"an import", school,
         [&] {
             exportFirst();
             writeSoluc();
         },
         "importar", 0},
        {"refused: an import without SOLUC", school, exportFirst, "importar", 1},
        // The preview used to rehearse only the held tables, and finished where the real run failed.
        {"refused: the kept copies' folder cannot be made", school,
         [&] {
             exportFirst();
             // A plain file where the kept-copies folder must be created makes that folder
             // impossible to create.
             inbound_test::writeFile(htemp / "Tablas anteriores", "a file where the folder goes");
         },
         "exportar", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty working folder and no result document, so no case sees
        // what an earlier one left.
        std::filesystem::remove_all(htemp);
        std::filesystem::create_directories(htemp);
        std::filesystem::remove(dir / "ResultadoHorvancentro.xml");
        inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(c.document));
        c.before();
        // Both the preview and the real run start from this same state, because the preview must
        // change nothing at all.
        const auto before = everything();

        const auto preview = run(std::string(c.command) + " centro.xml --simular");
        EXPECT_EQ(preview.status, c.status) << preview.err;
        EXPECT_EQ(everything(), before) << "every file and folder as before, nothing added";

        const auto real = run(std::string(c.command) + " centro.xml");
        EXPECT_EQ(real.status, c.status) << real.err;
        EXPECT_EQ(preview.err, real.err);
        // The outputs must match apart from the preview's own notice and the real run's two lines
        // about kept copies, which the preview never makes.
        EXPECT_EQ(without(preview.out, {"Vista previa: "}),
                  without(real.out, {"Las tablas anteriores se guardaron en ", "Para volver a ellas: "}));
        // Runs that go ahead (exit 0 or 3) must say in the preview what was not done, and the real
        // run must then change something.
        if (c.status != 1) {
            EXPECT_NE(preview.out.find(std::string(c.command) == "exportar"
                                           ? "\nVista previa: no se ha cambiado ninguna tabla de trabajo\n"
                                           : "\nVista previa: no se ha escrito el documento de resultado\n"),
                      std::string::npos)
                << preview.out;
            EXPECT_NE(everything(), before) << "the real run did change something";
        }
        // Closing the descriptor drops the flock, so the next case can remove and rebuild the
        // working folder.
        if (heldFd >= 0) {
            ::close(heldFd);
            heldFd = -1;
        }
    }
}

TEST_P(Undo, RestoreBringsBackTheTablesOfTheRunBeforeAndCanItselfBeUndone)
{
    inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(school));
    // Export A and then B, which differ only in one teacher's name, so B's export keeps A's tables
    // as a copy.
    ASSERT_EQ(run("exportar centro.xml").status, 0);
    const auto tablesOfA = inbound_test::snapshot(htemp);
    auto renamed = school;
    renamed[1].records[0][3] = "Anabel";
    inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(renamed));
    const auto runB = run("exportar centro.xml");
    ASSERT_EQ(runB.status, 0);
    const auto tablesOfB = inbound_test::snapshot(htemp);
    ASSERT_NE(tablesOfA, tablesOfB);

    // The report ends with the kept copy and the exact command that puts it back.
    const std::string copyOfA = std::filesystem::directory_iterator(keptRoot())->path().filename().string();
    const std::string program = this->program.filename().string();
    EXPECT_TRUE(runB.out.ends_with("Las tablas anteriores se guardaron en " + keptRoot() + "/" + copyOfA + "\n"
                                   "Para volver a ellas: " + program + " restaurar " + copyOfA + "\n"))
        << runB.out;

    const auto list = run("restaurar --lista");
    EXPECT_EQ(list.status, 0) << list.err;
    // The copy's name holds year, month, day, hour, minute and second at characters 0–3, 5–6, 8–9,
    // 11–12, 14–15 and 17–18; the list shows them as day/month/year hour:minute:second.
    const std::string when = copyOfA.substr(8, 2) + "/" + copyOfA.substr(5, 2) + "/" + copyOfA.substr(0, 4) + " "
                           + copyOfA.substr(11, 2) + ":" + copyOfA.substr(14, 2) + ":" + copyOfA.substr(17, 2);
    // Each table gets its own row count, with the singular `fila` for 1; the tables are listed in
    // name order.
    EXPECT_EQ(list.out, "Copias guardadas en " + keptRoot() + " (la más reciente primero):\n" + copyOfA + "  (" + when
                            + ")\n  ASIGNOMT.DBF: 3 filas\n  ASIGT.DBF: 4 filas\n  AULAT.DBF: 1 fila\n"
                              "  CURSOST.DBF: 1 fila\n  DIASHORAST.DBF: 7 filas\n  DIASHORAST2.DBF: 7 filas\n"
                              "  GRUPOST.DBF: 2 filas\n  PERIODOS.DBF: 1 fila\n  PROFT.DBF: 1 fila\n");

    // With no folder named, and only A's copy present, restaurar takes that copy.
    const auto restored = run("restaurar");
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(inbound_test::snapshot(htemp), tablesOfA);
    EXPECT_TRUE(restored.out.starts_with("Tablas restauradas desde la copia " + copyOfA + "\nFilas por tabla:\n"
                                         "  ASIGNOMT: 3 filas\n"))
        << restored.out;
    // Its own last line is the command that undoes it: run as printed, it brings back B's tables.
    const std::string marker = "Para volver a ellas: " + program + " ";
    const auto at = restored.out.rfind(marker);
    ASSERT_NE(at, std::string::npos) << restored.out;
    // The undo command is everything after the last marker, minus the final newline.
    const std::string undo = restored.out.substr(at + marker.size(), restored.out.size() - at - marker.size() - 1);
    EXPECT_TRUE(undo.starts_with("restaurar ")) << undo;
    // Running the printed command must bring back B's tables exactly, which shows that the restore
    // kept a copy of what it replaced.
    const auto undone = run(undo);
    ASSERT_EQ(undone.status, 0) << undone.err;
    EXPECT_EQ(inbound_test::snapshot(htemp), tablesOfB);

    const auto before = everything();
    const std::pair<std::string, std::string> refusals[] = {
        {"restaurar 1999-01-01_00-00-00",
         "No hay ninguna copia guardada «1999-01-01_00-00-00» en la carpeta " + keptRoot() + "\n"},
    };
    for (const auto& [args, error] : refusals) {
        const auto output = run(args);
        EXPECT_EQ(output.status, 1);
        EXPECT_EQ(output.err, prefix() + error);
    }
    // `--lista` with a folder is a usage error (exit 2), not a refusal.
    EXPECT_EQ(run("restaurar --lista otra").status, 2);
    EXPECT_EQ(everything(), before);

    // A copy a restore would refuse is marked in the list, with what it lacks.
    const std::string newest = std::filesystem::path(undo.substr(std::string("restaurar ").size())).filename().string();
    std::filesystem::remove(std::filesystem::path(keptRoot()) / newest / "PROFT.DBF");
    const auto marked = run("restaurar --lista");
    EXPECT_EQ(marked.status, 0) << marked.err;
    EXPECT_NE(marked.out.find("\n" + newest + "  (" ), std::string::npos) << marked.out;
    EXPECT_NE(marked.out.find(")  INCOMPLETA: no se puede restaurar\n"), std::string::npos) << marked.out;
    EXPECT_NE(marked.out.find("\n  le faltan PROFT.DBF\n"), std::string::npos) << marked.out;
    // An incomplete copy is refused with exit 1, as the list warned.
    EXPECT_EQ(run("restaurar " + newest).status, 1);
}

TEST_P(Undo, CambiosListsWhatTheDocumentChangesCountsFirstAndChangesNothing)
{
    inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(school));
    ASSERT_EQ(run("exportar centro.xml").status, 0);
    // Returns an edited copy of `school`, so each case changes one thing against the exported
    // tables.
    const auto edit = [](std::function<void(std::vector<Group>&)> change) {
        auto edited = school;
        change(edited);
        return edited;
    };
    const struct {
        const char* what;
        std::vector<Group> document;
        std::vector<std::string> counts;  // the kinds that change, as their count lines
        std::string details;              // the lines after the counts
    } cases[] = {
        {"nothing changed", school, {}, "El documento no cambia nada de las tablas de trabajo\n"},
        {"a teacher added",
         edit([](auto& s) { s[1].records.push_back({"E2", "2002", "", "Luis", "Gil", "Paz"}); }),
         {"  Profesores: altas 1, bajas 0, cambios 0\n"}, "Profesores:\n  alta: E2 «Luis Gil, Paz»\n"},
        {"a teacher renamed", edit([](auto& s) { s[1].records[0][3] = "Anabel"; }),
         {"  Profesores: altas 0, bajas 0, cambios 1\n"},
         "Profesores:\n  cambio: E1 «Ana Bel, Cruz»: NOMBRE «Ana Bel, Cruz» → «Anabel Bel, Cruz»\n"},
        {"a subject gone", edit([](auto& s) { s[0].records.erase(s[0].records.begin()); }),
         {"  Materias: altas 0, bajas 1, cambios 0\n", "  Materias ofrecidas: altas 0, bajas 2, cambios 0\n"},
         "Materias:\n  baja: «Lengua»\nMaterias ofrecidas:\n  baja: Leng en el grupo 1 E1 (curso 1)\n"
         "  baja: Leng en el grupo 1 ES (curso 1)\n"},
        {"a room renamed", edit([](auto& s) { s[2].records[0][1] = "Aula Magna"; }),
         {"  Aulas: altas 0, bajas 0, cambios 1\n"}, "Aulas:\n  cambio: A1 «Aula 1»: NOMBRE «Aula 1» → «Aula Magna»\n"},
        {"a slot moved", edit([](auto& s) { s[6].records[0] = {"T1", "1ª", "520", "575", "J1"}; }),
         {"  Tramos horarios: altas 0, bajas 0, cambios 7\n", "  Periodos de la plantilla: altas 0, bajas 0, cambios 7\n"},
         [] {
             // The slot of each day of the week, by day name, slot name and times, not by its key ("11").
             std::string slots, periods;
             // Moving T1 from minute 510–565 to 520–575 means 08:30–09:25 becomes 08:40–09:35; the
             // slot exists on each of the 7 days, hence 7 changes in each table, and ORDEN is the
             // start minute.
             for (const char* day : {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"}) {
                 const std::string change = std::string("  cambio: ") + day
                                          + ", 1ª, 08:30–09:25: HORADESDE «08:30» → «08:40»; HORAHASTA «09:25» → «09:35»";
                 slots += change + "\n";
                 periods += change + "; ORDEN «510» → «520»\n";
             }
             return "Tramos horarios:\n" + slots + "Periodos de la plantilla:\n" + periods;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inbound_test::writeFile(dir / "nuevo.xml", inbound_test::exchangeXml(c.document));
        const auto before = everything();
        // Every case compares against the same exported tables and must change nothing, not even
        // the document it reads.
        const auto output = run("cambios nuevo.xml");
        EXPECT_EQ(output.status, 0) << output.err;
        EXPECT_EQ(output.err, "");
        EXPECT_EQ(everything(), before);
        EXPECT_TRUE(output.out.starts_with("Cambios del documento frente a las tablas de trabajo:\n  Profesores: "))
            << output.out;
        for (const std::string& count : c.counts) EXPECT_NE(output.out.find(count), std::string::npos) << output.out;
        EXPECT_TRUE(output.out.ends_with("\n" + c.details)) << output.out;
    }

    // Offering a subject in one more course changes ASIGT alone: this used to say that the document
    // changed nothing.
    auto twoCourses = school;
    // Adds course 2 with one unit and exports that, so the working tables already hold it before
    // the subject is offered there.
    twoCourses[3].records.push_back({"2", "2 ESO"});
    twoCourses[4].records.push_back({"U3", "2 ESO A", "2"});
    inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(twoCourses));
    ASSERT_EQ(run("exportar centro.xml").status, 0);
    // A second record for M1 offers the same subject in course 2, which adds one ASIGT row and
    // nothing else.
    twoCourses[0].records.push_back({"2", "M1", "Lengua"});
    inbound_test::writeFile(dir / "nuevo.xml", inbound_test::exchangeXml(twoCourses));
    const auto offered = run("cambios nuevo.xml");
    EXPECT_EQ(offered.status, 0) << offered.err;
    EXPECT_NE(offered.out.find("\n  Materias ofrecidas: altas 1, bajas 0, cambios 0\n"), std::string::npos) << offered.out;
    EXPECT_TRUE(offered.out.ends_with("cambios 0\nMaterias ofrecidas:\n  alta: Leng en el grupo 2 ES (curso 2)\n"))
        << offered.out;
    inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(school));
    // The working tables go back to `school`'s export for the checks that follow.
    ASSERT_EQ(run("exportar centro.xml").status, 0);

    // A working table missing: its rows all count as added.
    std::filesystem::remove(htemp / "AULAT.DBF");
    const auto withoutRooms = run("cambios centro.xml");
    EXPECT_EQ(withoutRooms.status, 0) << withoutRooms.err;
    EXPECT_TRUE(withoutRooms.out.starts_with("Faltan tablas de trabajo (AULAT.DBF): todas sus filas cuentan como altas\n"))
        << withoutRooms.out;
    // The single room of the document is counted as an addition, because its table is missing.
    EXPECT_TRUE(withoutRooms.out.ends_with("Aulas:\n  alta: A1 «Aula 1»\n")) << withoutRooms.out;

    // Either side unreadable: exit 1, nothing changed.
    inbound_test::writeFile(htemp / "AULAT.DBF", "not a table");
    const auto before = everything();
    const std::pair<std::string, std::string> refusals[] = {
        {"cambios nada.xml", "No existe archivo: nada.xml\n"},
        {"cambios centro.xml", "La tabla AULAT.DBF está dañada..."},
    };
    for (const auto& [args, error] : refusals) {
        SCOPED_TRACE(args);
        const auto output = run(args);
        EXPECT_EQ(output.status, 1);
        // A trailing `...` marks an expected message whose remainder comes from the table reader,
        // so only its start is checked.
        if (error.ends_with("..."))
            EXPECT_TRUE(output.err.starts_with(prefix() + error.substr(0, error.size() - 3))) << output.err;
        else
            EXPECT_EQ(output.err, prefix() + error);
        EXPECT_EQ(output.out, "");
    }
    EXPECT_EQ(everything(), before);
}

// A first import: no working tables yet, so everything the document brings is new.
TEST_P(Undo, CambiosBeforeTheFirstImportCountsEverythingAsNew)
{
    // No export has run, so the working folder is still the empty one SetUp made.
    inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(school));
    const auto before = everything();
    const auto output = run("cambios centro.xml");
    EXPECT_EQ(output.status, 0) << output.err;
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(output.out.starts_with("Todavía no hay tablas de trabajo: todo lo que trae el documento es nuevo\n"
                                       "Cambios del documento frente a las tablas de trabajo:\n"
                                       "  Profesores: altas 1, bajas 0, cambios 0\n"
                                       "  Materias: altas 3, bajas 0, cambios 0\n"))
        << output.out;
    // Slots are named by day, slot name and times, here the first day's 08:30–09:25.
    EXPECT_NE(output.out.find("\nTramos horarios:\n  alta: lunes, 1ª, 08:30–09:25\n"), std::string::npos) << output.out;
}

// Each test in this file runs for both program profiles.
CLI_TEST_PROFILES(Undo);

}  // namespace
