// The real command-line converter killed (SIGKILL) at random moments of exportar, and at random moments
// of its replacement of the tables; the next start of the converter leaves the working tables complete,
// all old or all new. Also two converters started at once on one working directory.
#include "../inbound/inbound_fixture.h"
#include "../tables/table_test_support.h"
#include "tables/table_backups.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using inbound_test::Group;
using inbound_test::Values;
using tabletest::leftovers;
using tabletest::workingSet;

// A school large enough that a run takes a while: 600 subjects, 300 teachers, 60 units.
std::vector<Group> school(const std::string& tag)
{
    Group subjects{"MATERIAS", {}}, teachers{"EMPLEADOS", {}}, rooms{"DEPENDENCIAS", {}}, courses{"CURSOS_DEL_CENTRO", {}},
        units{"UNIDADES", {}};
    // Each of the 20 courses gets 3 units, "U10".."U12" for course 1 up to "U200".."U202" for
    // course 20, so 60 units; c * 10 + u stays unique because u never reaches 10.
    for (int c = 1; c <= 20; ++c) {
        courses.records.push_back({std::to_string(c), "Curso " + std::to_string(c)});
        for (int u = 0; u < 3; ++u)
            units.records.push_back({"U" + std::to_string(c * 10 + u), std::to_string(c) + " " + tag + " " + char('A' + u),
                                     std::to_string(c)});
    }
    // s % 20 + 1 spreads the 600 subjects over the 20 courses, 30 each, and the tag in each name
    // makes the old and new documents yield different tables.
    for (int s = 0; s < 600; ++s)
        subjects.records.push_back({std::to_string(s % 20 + 1), "M" + std::to_string(s), "Materia " + tag + " " + std::to_string(s)});
    for (int t = 0; t < 300; ++t)
        teachers.records.push_back({"E" + std::to_string(t), std::to_string(1000 + t), "", "Nombre " + tag, "Apellido", std::to_string(t)});
    // 100 rooms, each named with the tag, so the room table also differs between the two
    // documents.
    for (int r = 0; r < 100; ++r) rooms.records.push_back({"D" + std::to_string(r), "Aula " + tag + std::to_string(r)});
    return {subjects,
            {"ACTIVIDADES", {{"A1", "Guardia", "GUA"}}},
            teachers,
            rooms,
            courses,
            units,
            {"JORNADAS_ESCOLARES", {{"J1", "Jornada de mañana", "01/09/2024", "30/06/2025"}}},
            {"TRAMOS_HORARIOS", {{"T1", "1ª", "510", "565", "J1"}, {"T2", "2ª", "565", "620", "J1"}}}};
}

// Each test starts from a copy of the working directory as the old document left it, and compares
// the directory with two saved working sets to classify it as old, new or mixed.
class KilledConverter : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<inbound_test::LevelRow> levels;
        for (int c = 1; c <= 20; ++c) levels.push_back({c, "ESO", "Secundaria"});
        inbound_test::writeLevelTable(dir / "NIVELEX.DBF", levels);
        inbound_test::writeFile(dir / "viejo.xml", inbound_test::exchangeXml(school("viejo")));
        inbound_test::writeFile(dir / "nuevo.xml", inbound_test::exchangeXml(school("nuevo")));
        fs::create_directories(htemp());
        // A full run of the old document builds the tables every test restores; if it fails, SetUp
        // stops here.
        ASSERT_EQ(finish(start("viejo.xml")), 0);
        // Removing the backup folder keeps copies made by this setup run out of the pristine copy
        // that every later run starts from.
        fs::remove_all(tables::backups::root(htemp()));
        inbound_test::writeFile(htemp() / "SOLUC.DBF", "Horvane's solution, never touched");
        // The pristine copy is taken after SOLUC.DBF is written, so every reset brings that file
        // back.
        fs::copy(htemp(), dir / "pristine", fs::copy_options::recursive);
        before = workingSet(htemp());

        // One uninterrupted run of the new document is timed, and its length bounds the random
        // kill moments in the first test.
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(finish(start("nuevo.xml")), 0);
        runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        after = workingSet(htemp());
        // Restores the old tables, so the test body never starts from the new set.
        reset();
    }

    fs::path htemp() const { return dir / "wine" / "drive_c" / "HTEMP"; }

    void reset()
    {
        // The directory is removed first because a recursive copy onto an existing directory would
        // keep files the last run left behind.
        fs::remove_all(htemp());
        fs::copy(dir / "pristine", htemp(), fs::copy_options::recursive);
    }

    // Starts tessaro-cli with these arguments in a Spanish locale and a Wine prefix of the test's own.
    pid_t start(const std::string& document, const std::string& command = "exportar")
    {
        // Stdio buffers are flushed before fork so the child cannot write the parent's pending
        // output a second time.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            (void)!chdir(dir.path().c_str());
            // Both stdout and stderr of every child go to one file opened for append, so two
            // converters at once add their text rather than overwrite it; the second test reads it
            // back.
            const int out = open((dir / "salida.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(out, 1);
            dup2(out, 2);
            // LC_ALL and LC_CTYPE take precedence over LANG, so they are cleared for the Spanish
            // locale to apply.
            unsetenv("LC_ALL");
            unsetenv("LC_CTYPE");
            setenv("LANG", "es_ES.UTF-8", 1);
            // The prefix lies inside the test's temporary directory, and htemp() is a path within
            // it.
            setenv("WINEPREFIX", (dir / "wine").c_str(), 1);
            const std::string levels = (dir / "NIVELEX.DBF").string();
            // Only exportar gets the level table; any other command gets the document alone, as
            // the recovery start with importar does.
            if (command == "exportar")
                execl(TESSARO_CLI, TESSARO_CLI, "exportar", document.c_str(), "--niveles", levels.c_str(), nullptr);
            else
                execl(TESSARO_CLI, TESSARO_CLI, command.c_str(), document.c_str(), nullptr);
            // Reached only if execl fails; _exit leaves without running the parent's exit
            // handlers, and 127 stands apart from the converter's own codes.
            _exit(127);
        }
        return pid;
    }

    static int finish(pid_t pid)
    {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by a signal yields -1, so a SIGKILL never counts as exit code 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string state() const
    {
        const auto now = workingSet(htemp());
        // The whole working set is compared: equal to before gives "old", equal to after gives
        // "new", and anything else, such as a half-replaced set, gives "mixed".
        return now == before ? "old" : now == after ? "new" : "mixed";
    }

    inbound_test::TempDir dir;
    // before is the set the old document leaves; after is the set the new document leaves when run
    // over it.
    std::map<std::string, std::string> before, after;
    double runSeconds = 0;
};

TEST_F(KilledConverter, TheNextStartLeavesTheOldTablesOrTheNew)
{
    // A fixed seed makes the sequence of kill moments the same on every run of the test.
    std::mt19937 random(20240914);
    constexpr int kKills = 50;
    int midReplacement = 0, old = 0, fresh = 0;
    for (int i = 0; i < kKills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i + 1));
        reset();
        const pid_t pid = start("nuevo.xml");
        const auto started = std::chrono::steady_clock::now();
        bool ended = false;
        // Even rounds kill at a uniform moment up to 5% past a normal run's length, so some kills
        // come after the run has already ended; odd rounds aim at the replacement.
        if (i % 2 == 0) {
            // Anywhere in the run.
            std::uniform_real_distribution<double> when(0, runSeconds * 1.05);
            std::this_thread::sleep_for(std::chrono::duration<double>(when(random)));
        } else {
            // Inside the replacement: once its journal is there, after a few hundred microseconds at most.
            const fs::path journal = htemp() / ".tessaro-replacement.journal";
            // Busy-polls for the journal. The loop stops early if the child has already exited, in
            // which case waitpid reaps it and ended skips the kill and the second wait; it also
            // stops after 60 seconds.
            while (!fs::exists(journal) && std::chrono::steady_clock::now() - started < std::chrono::seconds(60)) {
                int status;
                if (waitpid(pid, &status, WNOHANG) == pid) {
                    ended = true;
                    break;
                }
            }
            // A random 0 to 400 microsecond delay makes the kill land at different points of the
            // replacement.
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400)(random)));
        }
        // The journal's presence just before the kill is what counts this round as a kill inside
        // the replacement.
        const bool journaled = fs::exists(htemp() / ".tessaro-replacement.journal");
        if (!ended) {
            kill(pid, SIGKILL);
            finish(pid);
        }
        midReplacement += journaled;

        // The next start: any command of the converter puts the tables right before it does anything.
        finish(start("no-existe.xml", "importar"));
        const std::string now = state();
        EXPECT_TRUE(now == "old" || now == "new") << now;
        // No journal or temporary file may remain after the recovery.
        EXPECT_EQ(leftovers(htemp()), std::vector<std::string>{});
        (now == "old" ? old : fresh) += 1;
    }
    // More than 5 of the 50 kills must have hit while the journal existed, or the replacement was
    // not really exercised.
    EXPECT_GT(midReplacement, 5);
    std::cout << "[ figures ] tessaro-cli exportar (" << runSeconds << " s a run) killed " << kKills << " times, "
              << midReplacement << " of them inside the replacement; after the next start " << old << " old and "
              << fresh << " new, never mixed\n";
}

TEST_F(KilledConverter, TwoConvertersAtOnceLeaveOneWholeSet)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        reset();
        // Removed so that the output read afterwards comes from this round alone, since start
        // appends to it.
        fs::remove(dir / "salida.txt");
        const pid_t a = start("nuevo.xml");
        const pid_t b = start("viejo.xml");
        const int ea = finish(a), eb = finish(b);
        const std::string output = inbound_test::readFile(dir / "salida.txt");
        // At least one converter must succeed, and any failure must be the busy refusal naming the
        // folder.
        EXPECT_TRUE(ea == 0 || eb == 0) << output;
        if (ea != 0 || eb != 0) {
            EXPECT_NE(output.find("No se puede empezar porque otra conversión está en curso en la carpeta"), std::string::npos)
                << output;
        }
        auto oldSet = before;  // the old document's tables, as a run of it leaves them
        const auto now = workingSet(htemp());
        // Whether one run was refused or both ran one after the other, the result must be one
        // document's set, never a mix.
        EXPECT_TRUE(now == after || now == oldSet) << "one document's tables, whole";
    }
}

}  // namespace
