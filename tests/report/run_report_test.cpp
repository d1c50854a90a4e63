// The report's shape: every cause in one block, the summary's two blocks, the records under them.
#include "report/run_report.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using report::Block;
using report::Cause;

// Checks that no cause is listed twice, that every title is non-empty, that every value from 0 to
// lastCause is covered, and that each cause is counted under its own block.
TEST(CauseCatalogue, EveryCauseIsListedOnceInOneBlockWithATitle)
{
    std::set<int> listed;
    for (const auto& info : report::causeCatalogue()) {
        // insert().second is false when the value was already in the set, which means the cause is
        // listed twice.
        EXPECT_TRUE(listed.insert(static_cast<int>(info.cause)).second) << info.title;
        EXPECT_FALSE(info.title.empty());
    }
    // Walks the causes as contiguous integers from 0 to lastCause.
    for (int c = 0; c <= static_cast<int>(report::lastCause); ++c) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(listed.contains(c));
        // A cause lands in the summary under the heading of its block, and only there.
        report::RunReport run("Perdido");
        // One record of a single cause: its block shows the cause's title with a count of 1, and
        // the other block reads "ninguno".
        run.add(static_cast<Cause>(c), "G", 1, "n", "porque");
        const std::string summary = run.summary();
        const auto& info = report::infoOf(static_cast<Cause>(c));
        const std::string line = "  " + std::string(info.title) + ": 1\n";
        if (info.block == Block::Lost) {
            EXPECT_EQ(summary, "Perdido:\n" + line + "Avisos: ninguno\n");
            EXPECT_TRUE(run.lostData());
        } else {
            EXPECT_EQ(summary, "Perdido: ninguno\nAvisos:\n" + line);
            EXPECT_FALSE(run.lostData());
        }
    }
    // The contains checks prove every value is listed; an equal size then proves nothing outside
    // the range is listed.
    EXPECT_EQ(listed.size(), static_cast<std::size_t>(report::lastCause) + 1);
}

TEST(RunReport, SummaryFirstThenEachCausesRecordsUpToTheLimit)
{
    report::RunReport run("Datos que no han llegado a Horvane");
    // Rows are added up per table: ASIGNOMT gets 3 + 2 = 5 "filas", and PROFT's 1 row takes the
    // singular "fila".
    run.addRows("ASIGNOMT", 3);
    run.addRows("PROFT", 1);
    run.addRows("ASIGNOMT", 2);
    for (std::size_t i = 1; i <= 3; ++i)
        run.add(Cause::SubjectWithoutRow, "MATERIAS", i, "Materia " + std::to_string(i), "no está en ASIGNOMT");
    run.add(Cause::ShortRecordWithoutData, "UNIDADES", 12, "", "tiene menos de 2 datos");
    run.add(Cause::MissingGroup, "ACTIVIDADES", 0, "", "el documento no trae registros de este grupo");
    run.notes.push_back("Una nota.");

    // The lost causes are not in the order their records were added: the MissingGroup line, added
    // last, comes first.
    const std::string summary = "Filas escritas por tabla:\n"
                                "  ASIGNOMT: 5 filas\n"
                                "  PROFT: 1 fila\n"
                                "Datos que no han llegado a Horvane:\n"
                                "  Grupos de datos que el documento no trae: 1\n"
                                "  Materias sin fila en ASIGNOMT (sin oferta en ASIGT): 3\n"
                                "Avisos:\n"
                                "  Registros vacíos o con menos de 2 valores, sin datos: 1\n";
    EXPECT_EQ(run.summary(), summary);
    // full(2) shows at most 2 records per cause; the third subject becomes "... y 1 más". Record 0
    // prints neither a record number nor a name. Record 12 with an empty name prints its number
    // without «». Notes come last, after a blank line.
    EXPECT_EQ(run.full(2), summary +
                               "\nGrupos de datos que el documento no trae (1):\n"
                               "  ACTIVIDADES: el documento no trae registros de este grupo\n"
                               "\nMaterias sin fila en ASIGNOMT (sin oferta en ASIGT) (3):\n"
                               "  MATERIAS, registro 1, «Materia 1»: no está en ASIGNOMT\n"
                               "  MATERIAS, registro 2, «Materia 2»: no está en ASIGNOMT\n"
                               "  ... y 1 más\n"
                               "\nRegistros vacíos o con menos de 2 valores, sin datos (1):\n"
                               "  UNIDADES, registro 12: tiene menos de 2 datos\n"
                               "\nUna nota.\n");
    // With no argument, full() shows the third record, so its default limit is above 2.
    EXPECT_NE(run.full().find("registro 3, «Materia 3»"), std::string::npos);
    // lostLines covers only the Lost block, with every record and no limit, each prefixed by its
    // cause's title. The ShortRecordWithoutData warning does not appear.
    EXPECT_EQ(run.lostLines(),
              (std::vector<std::string>{
                  "Grupos de datos que el documento no trae: ACTIVIDADES: el documento no trae registros de este grupo",
                  "Materias sin fila en ASIGNOMT (sin oferta en ASIGT): MATERIAS, registro 1, «Materia 1»: no está en ASIGNOMT",
                  "Materias sin fila en ASIGNOMT (sin oferta en ASIGT): MATERIAS, registro 2, «Materia 2»: no está en ASIGNOMT",
                  "Materias sin fila en ASIGNOMT (sin oferta en ASIGT): MATERIAS, registro 3, «Materia 3»: no está en ASIGNOMT",
              }));

    EXPECT_EQ(report::RunReport("Perdido").full(), "Perdido: ninguno\nAvisos: ninguno\n");
}

}  // namespace
