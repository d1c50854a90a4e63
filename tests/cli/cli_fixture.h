// The real tessaro-cli and tessane-cli programs, each copied beside its level table and run with a
// temporary Wine prefix, as a script or Horvane's installer would run them; a small school to convert.
#pragma once

#include "inbound_fixture.h"
#include "school_fixture.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace cli_test {

struct Output {
    int status = -1;
    std::string out;
    std::string err;
};

struct Program {
    const char* executable;
    const char* levelTable;
    const char* levelTableMessage;
    const char* region;
};

inline void PrintTo(const Program& program, std::ostream* os)
{
    *os << std::filesystem::path(program.executable).filename().string();
}

class CommandLine : public ::testing::TestWithParam<Program> {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir / "bin");
        std::filesystem::create_directories(htemp);
        program = dir / "bin" / std::filesystem::path(GetParam().executable).filename();
        std::filesystem::copy_file(GetParam().executable, program);
        inbound_test::writeLevelTable(dir / "bin" / GetParam().levelTable, {{1, "ESO", "Secundaria"}});
    }

    Output run(const std::string& args)
    {
        const auto out = dir / "out.txt";
        const auto err = dir / "err.txt";
        // A Spanish locale, so the tables hold Windows-1252 text whatever the machine's locale.
        const std::string command = "cd '" + dir.path().string() + "' && env -u LC_ALL -u LC_CTYPE LANG=es_ES.UTF-8 WINEPREFIX='" + (dir / "wine").string()
                                    + "' '" + program.string() + "' " + args + " >'" + out.string() + "' 2>'"
                                    + err.string() + "' </dev/null";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, inbound_test::readFile(out),
                inbound_test::readFile(err)};
    }

    // Every file under the temporary folder (working tables, kept copies, documents, results) but the two
    // that catch the program's streams: what a run that must change nothing leaves as it found it.
    std::map<std::string, std::string> everything() const
    {
        auto tree = test_files::treeSnapshot(dir.path());
        tree.erase("out.txt");
        tree.erase("err.txt");
        return tree;
    }

    // Horvane's solved timetable: ABC teaches "Leng" to "1 ES" on day 1, slot 1, and has a duty (no
    // group) of each subject in `duties` at the same time.
    void writeSoluc(const std::vector<std::string>& duties = {})
    {
        tables::DbfTable::create(htemp / "SOLUC.DBF", outbound_test::solucSchema());
        auto table = tables::DbfTable::open(htemp / "SOLUC.DBF", tables::OpenMode::Exclusive);
        const auto append = [&table](const std::string& subject, const std::string& group) {
            table.beginAppend();
            table.setText(table.fieldIndex("PROF"), "ABC");
            table.setInteger(table.fieldIndex("DIA"), 1);
            table.setInteger(table.fieldIndex("HORA"), 1);
            table.setText(table.fieldIndex("ASIG"), subject);
            if (!group.empty())
                table.setText(table.fieldIndex("CODGRUPO"), group);
            table.post();
        };
        append("Leng", "1 ES");
        for (const std::string& subject : duties)
            append(subject, "");
        table.close();
    }

    inbound_test::TempDir dir;
    std::filesystem::path htemp = dir / "wine" / "drive_c" / "HTEMP";
    std::filesystem::path program;
    // What every message on standard error starts with.
    std::string prefix() const { return program.filename().string() + ": "; }
};

inline const std::vector<inbound_test::Group> school{
    {"MATERIAS", {{"1", "M1", "Lengua"}, {"1", "M3", "Matemáticas"}}},
    {"EMPLEADOS", {{"E1", "2001", "", "Ana", "Bel", "Cruz"}}},
    {"DEPENDENCIAS", {{"A1", "Aula 1"}}},
    {"CURSOS_DEL_CENTRO", {{"1", "1 ESO"}}},
    {"UNIDADES", {{"U1", "1 ESO A", "1"}, {"U2", "1 ESO B", "1"}}},
    {"JORNADAS_ESCOLARES", {{"J1", "Jornada de mañana", "01/09/2024", "30/06/2025"}}},
    {"TRAMOS_HORARIOS", {{"T1", "1ª", "510", "565", "J1"}}},
    {"ACTIVIDADES", {{"0", "GUARD", "Guardia"}}},
};

#define CLI_TEST_PROFILES(suite)                                                                                \
    INSTANTIATE_TEST_SUITE_P(                                                                                   \
        Profiles, suite,                                                                                        \
        ::testing::Values(cli_test::Program{TESSARO_CLI, "NIVELEX.DBF",                                         \
                                            "ATENCIÓN - NIVELEX.DBF No encontrado - Reinstale TESSARO", "Rayuela"}, \
                          cli_test::Program{TESSANE_CLI, "NIVELCAN.DBF",                                        \
                                            "ATENCIÓN - NIVELCAN.DBF No encontrado - Reinstale TESSANE", "Yedra"}), \
        [](const auto& info) { return std::string(info.index == 0 ? "Tessaro" : "Tessane"); })

}  // namespace cli_test
