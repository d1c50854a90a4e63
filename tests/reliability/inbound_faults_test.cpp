// The inbound run with each of its file operations failing in turn, and killed before each in turn:
// the working tables end all old or all new (at once, or after the next start's recovery), and a failure
// says so. Also refusals that must change nothing, a disk that really fills up, two runs at once, and
// the copies of the replaced tables.
#include "inbound/inbound_conversion.h"

#include "../inbound/inbound_fixture.h"
#include "../tables/table_test_support.h"
#include "small_disk.h"
#include "tables/run_lock.h"
#include "tables/table_backups.h"
#include "tables/working_tables.h"

#include "test_tools.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>

namespace {

namespace fs = std::filesystem;
using inbound_test::Group;
using tabletest::errorOf;
using tabletest::FaultInjector;
using tabletest::leftovers;
using tabletest::workingSet;

std::vector<Group> school(const std::string& tag)
{
    // The tag changes one subject, one teacher and one room, so the old and new sets differ.
    return {
        {"MATERIAS", {{"1", "M1", "Lengua " + tag}, {"1", "M2", "Matemáticas"}, {"1", "M3", "Historia"}}},
        {"ACTIVIDADES", {{"A1", "Guardia", "GUA"}}},
        {"EMPLEADOS", {{"E1", "2001", "", "Ana", "Bel", "Cruz"}, {"E2", "2002", "", "Luis " + tag, "Sanz", "Gil"}}},
        {"DEPENDENCIAS", {{"A1", "Aula " + tag}, {"L1", "Laboratorio"}}},
        {"CURSOS_DEL_CENTRO", {{"1", "1 ESO"}}},
        {"UNIDADES", {{"U1", "1 ESO A", "1"}, {"U2", "1 ESO B", "1"}}},
        {"JORNADAS_ESCOLARES", {{"J1", "Jornada de mañana", "01/09/2024", "30/06/2025"}}},
        {"TRAMOS_HORARIOS", {{"T1", "1ª", "510", "565", "J1"}, {"T2", "2ª", "565", "620", "J1"}}},
    };
}

class InboundFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        // pristine/HTEMP holds the old tables every test restores; htemp() is a separate directory
        // rebuilt from it by reset().
        fs::create_directories(pristine() / "HTEMP");
        inbound_test::writeLevelTable(dir / "NIVELEX.DBF", {{1, "ESO", "Secundaria"}});
        inbound_test::writeFile(dir / "viejo.xml", inbound_test::exchangeXml(school("vieja")));
        inbound_test::writeFile(dir / "nuevo.xml", inbound_test::exchangeXml(school("nueva")));
        // The runs here call runInbound directly in the test process, unlike the forked children
        // of the last test.
        run(pristine() / "HTEMP", dir / "viejo.xml");
        fs::remove_all(tables::backups::root(pristine() / "HTEMP"));
        inbound_test::writeFile(pristine() / "HTEMP" / "SOLUC.DBF", "Horvane's solution, never touched");
        // A run of the old document removes JORNADAS.DBF, as the last test's comparison shows, so
        // putting it back makes the old set differ from what a run leaves.
        inbound_test::writeFile(pristine() / "HTEMP" / "JORNADAS.DBF", "removed by a run");
        before = workingSet(pristine() / "HTEMP");
        reset();
        // The new document runs over a copy of the old set, and its result becomes the "new" set.
        run(htemp(), dir / "nuevo.xml");
        after = workingSet(htemp());
        reset();
    }

    fs::path pristine() const { return dir / "pristine"; }
    fs::path htemp() const { return dir / "HTEMP"; }

    inbound::InboundResult run(const fs::path& workingDirectory, const fs::path& document)
    {
        // The day-schedule choice is answered with J1, the only jornada the documents define.
        inbound_test::ScriptedChooser chooser("J1");
        inbound::InboundRequest request;
        request.document = document;
        request.workingDirectory = workingDirectory;
        request.levelTable = dir / "NIVELEX.DBF";
        request.profile = &profiles::rayuela();
        request.chooser = &chooser;
        request.codePage = &inbound_test::cp1252();
        return inbound::runInbound(request);
    }
    void runNew() { run(htemp(), dir / "nuevo.xml"); }

    void reset()
    {
        fs::remove_all(htemp());
        fs::copy(pristine() / "HTEMP", htemp(), fs::copy_options::recursive);
    }

    std::string state() const
    {
        const auto now = workingSet(htemp());
        return now == before ? "old" : now == after ? "new" : "mixed";
    }

    // A FaultInjector given no position only counts file operations; one clean run of the new
    // document gives the number of positions the fault tests try.
    std::size_t operationsOfARun()
    {
        FaultInjector counter;
        runNew();
        reset();
        return counter.seen();
    }

    inbound_test::TempDir dir;
    std::map<std::string, std::string> before, after;
};

TEST_F(InboundFaults, AFailureAtAnyFileOperationLeavesTheOldTablesOrTheNew)
{
    const std::size_t total = operationsOfARun();
    // More than 50 counted operations shows the injector really sees the run's file operations.
    ASSERT_GT(total, 50u);
    std::size_t reported = 0;
    // Two passes: in the first only operation k fails; in the second it and every later one fail,
    // as on a disk that stays full.
    for (const bool diskStaysFull : {false, true}) {
        for (std::size_t k = 1; k <= total; ++k) {
            SCOPED_TRACE("operation " + std::to_string(k) + (diskStaysFull ? " and every later one" : "") + " failing");
            reset();
            std::string error;
            {
                // The injector is scoped so faults stop before the checks and the recovery below.
                FaultInjector fault(k, diskStaysFull);
                error = errorOf([&] { runNew(); });
            }
            const bool failed = error != "(no error)";
            reported += failed;
            // With a single failure the run must end whole on its own: old if it reported an
            // error, new if it absorbed the failure. With persistent failures its own cleanup can
            // fail too, so only the state after recovery is checked.
            if (!diskStaysFull) {
                EXPECT_EQ(state(), failed ? "old" : "new") << error;
            }
            // Does what the next start does; after it the state must agree with the reported
            // outcome in both passes.
            tables::recoverInterruptedReplacement(htemp());
            EXPECT_EQ(state(), failed ? "old" : "new") << error;
            EXPECT_EQ(leftovers(htemp()), std::vector<std::string>{});
        }
    }
    std::cout << "[ figures ] inbound: " << total << " file operations in a run; " << 2 * total
              << " runs with faults injected, " << reported << " reported as errors, the rest harmless\n";
}

TEST_F(InboundFaults, ARunKilledAtAnyFileOperationIsWholeAfterTheNextStart)
{
    const std::size_t total = operationsOfARun();
    std::size_t old = 0, fresh = 0;
    for (std::size_t k = 1; k <= total; ++k) {
        SCOPED_TRACE("killed before operation " + std::to_string(k));
        reset();
        // The run must really die before operation k; recovery then has to finish or undo the
        // replacement.
        ASSERT_TRUE(tabletest::crashesAt(k, [&] { runNew(); }));
        tables::recoverInterruptedReplacement(htemp());
        const std::string now = state();
        EXPECT_TRUE(now == "old" || now == "new") << now;
        EXPECT_EQ(leftovers(htemp()), std::vector<std::string>{});
        (now == "old" ? old : fresh) += 1;
    }
    // Across all kill positions, both outcomes must occur, so recovery is shown to go each way.
    EXPECT_GT(old, 0u);
    EXPECT_GT(fresh, 0u);
    std::cout << "[ figures ] inbound killed before each of " << total << " file operations: " << old << " old, "
              << fresh << " new after recovery\n";
}

TEST_F(InboundFaults, TheReportSaysWhereTheReplacedTablesAreKept)
{
    const auto result = run(htemp(), dir / "nuevo.xml");
    ASSERT_FALSE(result.report.backupFolder.empty());
    // The report's folder text is taken byte for byte as UTF-8 to form the path.
    const fs::path kept(std::u8string(result.report.backupFolder.begin(), result.report.backupFolder.end()));
    // The copy must be a direct child of the backups root.
    EXPECT_EQ(kept.parent_path(), tables::backups::root(htemp()));
    auto replaced = before;
    // SOLUC.DBF is not replaced by a run, so the copy must hold every other old table exactly and
    // not that one.
    replaced.erase("SOLUC.DBF");
    EXPECT_EQ(workingSet(kept), replaced) << "every replaced table, as it was";
    EXPECT_NE(result.report.describe().find("Las tablas anteriores se guardaron en " + result.report.backupFolder),
              std::string::npos);
}

TEST_F(InboundFaults, RefusalsChangeNothing)
{
    // A live table another program holds: nothing is replaced.
    {
        // The table stays open for the whole block, and the refusal message must begin the error
        // text.
        tables::DbfTable held = tables::DbfTable::open(htemp() / "PROFT.DBF", tables::OpenMode::Shared);
        EXPECT_EQ(errorOf([&] { runNew(); }).find("La tabla PROFT.DBF está en uso por otro programa"), 0u);
    }
    EXPECT_EQ(state(), "old");

    // A level table that is damaged: its header claims rows the file does not hold.
    std::string level = inbound_test::readFile(dir / "NIVELEX.DBF");
    level[4] = '\x7F';
    inbound_test::writeFile(dir / "NIVELEX.DBF", level);
    // The level table is read before any working table changes, so the refusal leaves the set old.
    const std::string damaged = errorOf([&] { runNew(); });
    EXPECT_EQ(damaged.rfind("La tabla NIVELEX.DBF está dañada: ", 0), 0u) << damaged;
    EXPECT_EQ(state(), "old");
    // The level table is rewritten whole so the later cases are not refused for damage.
    inbound_test::writeLevelTable(dir / "NIVELEX.DBF", {{1, "ESO", "Secundaria"}});

    // A missing working directory.
    fs::rename(htemp(), dir / "elsewhere");
    // The run must neither succeed nor create the missing directory.
    EXPECT_EQ(errorOf([&] { runNew(); }), "No existe la carpeta de las tablas de trabajo " + htemp().string());
    EXPECT_FALSE(fs::exists(htemp()));
    fs::rename(dir / "elsewhere", htemp());

    // Another converter running on the same directory.
    {
        // The lock held here stands for another converter; it is released when the block ends, and
        // the refusal must name the folder.
        const tables::RunLock other = tables::RunLock::acquire(htemp());
        const std::string busy = errorOf([&] { runNew(); });
        EXPECT_EQ(busy, "No se puede empezar porque otra conversión está en curso en la carpeta " + htemp().string()
                            + "; espere a que termine y vuelva a intentarlo");
    }
    EXPECT_EQ(state(), "old");
}

// A read-only and a full disk for real where a small filesystem can be mounted; the injected faults
// above cover the same paths everywhere.
TEST_F(InboundFaults, AReadOnlyOrFullDiskLeavesTheOldTables)
{
    // A 600 KiB filesystem, large enough for the working tables.
    reliability::SmallDisk disk(600 * 1024);
    if (!disk.available()) SKIP_OR_FAIL("no small filesystem can be mounted here (needs the superuser)");
    const fs::path work = disk.path() / "HTEMP";
    fs::copy(pristine() / "HTEMP", work, fs::copy_options::recursive);

    // On a read-only mount the run must refuse before writing, leaving the old set.
    ASSERT_TRUE(disk.makeReadOnly());
    EXPECT_EQ(errorOf([&] { run(work, dir / "nuevo.xml"); }),
              "No se puede escribir en la carpeta de las tablas de trabajo " + work.string()
                  + ": sistema de archivos de solo lectura");
    EXPECT_EQ(workingSet(work), before);

    // Full: a second mount with room for the old tables and little more.
    reliability::SmallDisk small(160 * 1024);
    // If the first mount worked, the second must too, so this is an assertion rather than a skip.
    ASSERT_TRUE(small.available());
    const fs::path full = small.path() / "HTEMP";
    fs::copy(pristine() / "HTEMP", full, fs::copy_options::recursive);
    {
        // No room left at all.
        std::ofstream filler(small.path() / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // 4 KiB blocks are written until a write or flush fails, leaving no free space.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    const std::string error = errorOf([&] { run(full, dir / "nuevo.xml"); });
    EXPECT_TRUE(error.ends_with(": disco lleno")) << error;
    // The set must be old both right after the failure and after the recovery, with nothing left
    // behind.
    EXPECT_EQ(workingSet(full), before) << error;
    tables::recoverInterruptedReplacement(full);
    EXPECT_EQ(workingSet(full), before);
    EXPECT_EQ(leftovers(full), std::vector<std::string>{});
    std::cout << "[ figures ] a really full disk: \"" << error << "\"\n";
}

// Two runs started together on one directory, each in its own process: one finishes, the other
// finishes after it or refuses; the tables are one document's whole set.
TEST_F(InboundFaults, TwoRunsAtOnceEndWithOneWholeSet)
{
    // Each run is in its own process, so the run lock is contended between processes; exit 0 means
    // success, 3 the busy refusal, 4 any other error.
    const auto child = [&](const fs::path& document) {
        const pid_t pid = fork();
        if (pid == 0) {
            const std::string error = errorOf([&] { run(htemp(), document); });
            // _exit keeps the child from running the test framework's teardown and exit handlers.
            _exit(error == "(no error)" ? 0 : error.find("otra conversión está en curso") != std::string::npos ? 3 : 4);
        }
        return pid;
    };
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        reset();
        const pid_t a = child(dir / "nuevo.xml");
        const pid_t b = child(dir / "viejo.xml");
        int sa = 0, sb = 0;
        waitpid(a, &sa, 0);
        waitpid(b, &sb, 0);
        ASSERT_TRUE(WIFEXITED(sa) && WIFEXITED(sb));
        // Code 4 is never accepted: the only allowed failure is the busy refusal.
        EXPECT_NE(WEXITSTATUS(sa), 4);
        EXPECT_NE(WEXITSTATUS(sb), 4);
        EXPECT_TRUE(WEXITSTATUS(sa) == 0 || WEXITSTATUS(sb) == 0);
        const auto now = workingSet(htemp());
        // A run of the old document leaves no JORNADAS.DBF, so its whole set is before without
        // that file.
        auto oldWithoutJornadas = before;
        oldWithoutJornadas.erase("JORNADAS.DBF");
        EXPECT_TRUE(now == after || now == oldWithoutJornadas) << "one document's tables, whole";
    }
}

}  // namespace
