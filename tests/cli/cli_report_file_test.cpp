// The --informe file through the real programs: it never names a file of the run or of Horvane, it
// goes into place whole, and a report that cannot be written leaves every table as it was.
#include "cli_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using cli_test::school;

class ReportFile : public cli_test::CommandLine {
protected:
    // Working tables, a kept copy of earlier ones, and Horvane's solution.
    void exportAndSolve()
    {
        inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(school));
        ASSERT_EQ(run("exportar centro.xml").status, 0);
        ASSERT_EQ(run("exportar centro.xml").status, 0);
        writeSoluc();
    }
};

// `--informe C:\HTEMP\SOLUC.DBF` used to replace Horvane's solved timetable with the report.
TEST_P(ReportFile, APathThatNamesAFileOfTheRunOrOfHorvaneIsRefusedBeforeAnything)
{
    exportAndSolve();
    ASSERT_EQ(run("importar centro.xml").status, 0);
    std::filesystem::remove(dir / "ResultadoHorvancentro.xml");
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_hard_link(dir / "centro.xml", dir / "enlace.xml");
    std::filesystem::create_symlink(htemp / "PROFT.DBF", dir / "profesores.dbf");
    inbound_test::writeLevelTable(dir / "otros.dbf", {{1, "ESO", ""}});
    const std::string level = GetParam().levelTable;
    const std::string htempText = htemp.string();
    const std::string documentClash = "es el documento XML";
    const std::string folderClash = "está en la carpeta de las tablas de trabajo " + htempText;
    const struct {
        std::string args;
        std::string report;
        std::string clash;
    } cases[] = {
        {"exportar centro.xml", "centro.xml", documentClash},
        {"exportar centro.xml", "sub/../centro.xml", documentClash},
        {"importar centro.xml", "enlace.xml", documentClash},  // the same file under another name
        // The result not written yet: its folder and name say it is the same file.
        {"importar centro.xml", "ResultadoHorvancentro.xml", "es el documento de resultado"},
        {"importar centro.xml", htempText + "/SOLUC.DBF", folderClash},
        {"exportar centro.xml", htempText + "/PROFT.DBF", folderClash},
        {"exportar centro.xml", htempText + "/informe.txt", folderClash},
        {"exportar centro.xml", htempText + "/Tablas anteriores/informe.txt", folderClash},
        {"exportar centro.xml", "profesores.dbf", folderClash},  // a link to a working table
        {"exportar centro.xml", "bin/" + level, "es la tabla de niveles"},
        {"exportar centro.xml --niveles otros.dbf", "otros.dbf", "es la tabla de niveles"},
        {"restaurar", htempText + "/SOLUC.DBF", folderClash},
    };
    const auto before = everything();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args + " --informe " + c.report);
        const auto output = run(c.args + " --informe '" + c.report + "'");
        EXPECT_EQ(output.status, 2);
        EXPECT_EQ(output.err, prefix() + "--informe " + c.report + ": " + c.clash + "; elija otro archivo para el informe\n");
        EXPECT_EQ(output.out, "");
        EXPECT_EQ(everything(), before);
    }
}

TEST_P(ReportFile, TheReportTakesItsPlaceWholeOnlyWhenTheRunHasItsOutcome)
{
    exportAndSolve();
    inbound_test::writeFile(dir / "informe.txt", "an earlier report\n");
    std::filesystem::create_symlink("informe.txt", dir / "enlace.txt");
    const auto output = run("importar centro.xml --informe enlace.txt");
    ASSERT_EQ(output.status, 0) << output.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "enlace.txt")) << "the link stays a link";
    EXPECT_TRUE(inbound_test::readFile(dir / "informe.txt").starts_with("Proceso finalizado\nDocumento de resultado: "));

    // A refusal: the reason, never half a report, and no temporary file left beside it.
    const auto refused = run("importar nada.xml --informe informe.txt");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(inbound_test::readFile(dir / "informe.txt"), "No existe archivo: nada.xml\n");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
}

// `exportar ... --informe /dev/full` exited 1 ("las tablas quedan como estaban") after replacing the tables.
TEST_P(ReportFile, AReportThatCannotBeWrittenChangesNothingAndExitsOne)
{
    exportAndSolve();
    ASSERT_EQ(run("importar centro.xml").status, 0);
    auto renamed = school;
    renamed[1].records[0][3] = "Anabel";
    inbound_test::writeFile(dir / "centro.xml", inbound_test::exchangeXml(renamed));
    const auto before = everything();
    for (const std::string args : {"exportar centro.xml", "importar centro.xml", "restaurar"}) {
        SCOPED_TRACE(args);
        const auto output = run(args + " --informe /dev/full");
        EXPECT_EQ(output.status, 1);
        EXPECT_EQ(output.err, prefix() + "No se ha podido escribir el informe /dev/full; no se ha cambiado nada\n");
        EXPECT_EQ(everything(), before) << "no table replaced, no kept copy, no result";
    }
}

CLI_TEST_PROFILES(ReportFile);

}  // namespace
