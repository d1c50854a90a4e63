// Putting a kept copy back: the round trip, the refusals that change nothing, a restore failing or
// killed at each of its file operations, and the list of copies.
#include "table_test_support.h"
#include "tables/kept_copies.h"
#include "tables/table_backups.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace tables;
using tabletest::convert;
using tabletest::errorOf;
using tabletest::kTables;
using tabletest::treeSnapshot;
using tabletest::workingSet;

namespace {

// The newest copy (or the one named) back in place, as the command-line converter does it.
Restoration restore(const std::filesystem::path& dir, const std::string& folder = "")
{
    // The lock is taken without waiting, and any interrupted replacement is finished before the
    // restore; an empty folder means the newest copy.
    const RunLock lock = RunLock::acquire(dir, std::chrono::milliseconds(0));
    recoverInterruptedReplacement(lock);
    return restoreKeptCopy(lock, 1252, findKeptCopy(dir, folder), kTables);
}

// Run A, then run B: B's tables are live, A's the newest kept copy.
class KeptCopies : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Run A writes 2 rows per table and run B writes 3. convert returns the folder that run B
        // kept, which holds A's tables.
        std::filesystem::create_directory(dir());
        convert(dir(), "A", 2);
        runA = workingSet(dir());
        copyOfA = convert(dir(), "B", 3);
        runB = workingSet(dir());
    }
    std::filesystem::path dir() const { return temp.path() / "HTEMP"; }
    // "A", "B" or "mixed".
    std::string state() const
    {
        const auto now = workingSet(dir());
        // Any set of files that matches neither run counts as "mixed".
        return now == runA ? "A" : now == runB ? "B" : "mixed";
    }

    tabletest::TempDir temp;
    std::map<std::string, std::string> runA, runB;
    std::filesystem::path copyOfA;
};

TEST_F(KeptCopies, RestoreBringsBackRunAByteForByteAndAnotherRestoreBringsBackRunB)
{
    ASSERT_EQ(runA.count("DIASHORAST2.MDX"), 1u);
    // A file that is not one of the run's tables must never be restored.
    tabletest::writeFile(copyOfA / "SOLUC.DBF", "no table of a run: never restored");
    // An index file whose table names none: restored, it would stand beside PROFT as if it were its index.
    std::filesystem::copy_file(copyOfA / "DIASHORAST2.MDX", copyOfA / "PROFT.MDX");
    const Restoration first = restore(dir());
    EXPECT_EQ(first.restoredFrom, copyOfA);
    EXPECT_EQ(workingSet(dir()), runA);
    EXPECT_EQ(first.rows, (std::vector<std::pair<std::string, std::size_t>>{
                              {"ASIGNOMT", 2}, {"DIASHORAST2", 2}, {"PERIODOS", 2}, {"PROFT", 2}}));
    // The restore itself keeps B's live tables as a new copy before replacing them.
    ASSERT_FALSE(first.keptFolder.empty());
    EXPECT_TRUE(std::filesystem::exists(copyOfA / "PROFT.DBF")) << "the copy stays a copy";

    // B's tables became the newest copy: restoring again undoes the restore.
    EXPECT_EQ(backups::newestFirst(dir()).front(), first.keptFolder);
    const Restoration second = restore(dir());
    EXPECT_EQ(second.restoredFrom, first.keptFolder);
    EXPECT_EQ(workingSet(dir()), runB);
    // No temporary or half-written files are left behind after two restores.
    EXPECT_EQ(tabletest::leftovers(dir()), std::vector<std::string>{});

    // A copy named by its folder's name or by its path.
    restore(dir(), copyOfA.filename().string());
    EXPECT_EQ(workingSet(dir()), runA);
    // The second restore kept A's tables in second.keptFolder, so restoring it leaves A in place.
    restore(dir(), second.keptFolder.string());
    EXPECT_EQ(workingSet(dir()), runA) << "the restore before kept A's tables";
    restore(dir(), first.keptFolder.string());
    EXPECT_EQ(workingSet(dir()), runB);
}

TEST_F(KeptCopies, ARefusedRestoreChangesNothing)
{
    const std::string name = copyOfA.filename().string();
    const std::string refused = "No se puede restaurar la copia " + name + ": ";
    // When error ends in "...", only its start and the standard ending are checked.
    const struct {
        const char* what;
        std::function<void()> spoil;
        std::string error;  // the whole message, or its start when it ends in "..."
    } cases[] = {
        {"a table missing", [&] { std::filesystem::remove(copyOfA / "PROFT.DBF"); },
         refused + "le faltan las tablas PROFT.DBF; no se ha cambiado ninguna tabla"},
        {"two tables missing", [&] {
             std::filesystem::remove(copyOfA / "PROFT.DBF");
             std::filesystem::remove(copyOfA / "ASIGNOMT.DBF");
         },
         refused + "le faltan las tablas ASIGNOMT.DBF, PROFT.DBF; no se ha cambiado ninguna tabla"},
        {"a table cut short", [&] { std::filesystem::resize_file(copyOfA / "ASIGNOMT.DBF", 100); },
         refused + "La tabla ASIGNOMT.DBF está dañada..."},
        {"not a table at all", [&] { tabletest::writeFile(copyOfA / "PERIODOS.DBF", "not a table"); },
         refused + "La tabla PERIODOS.DBF está dañada..."},
        {"the index gone", [&] { std::filesystem::remove(copyOfA / "DIASHORAST2.MDX"); }, refused + "..."},
        // Every later run would refuse a PROFT without its fields.
        {"another table in its place", [&] {
             std::filesystem::copy_file(copyOfA / "ASIGNOMT.DBF", copyOfA / "PROFT.DBF",
                                        std::filesystem::copy_options::overwrite_existing);
         },
         refused + "La tabla PROFT.DBF no tiene los campos de PROFT (le faltan ABREV, DEPART, DNI, X_EMPLEADO, "
                   "F_TOMAPOS); no se ha cambiado ninguna tabla"},
        {"no such copy", [] {}, "(see below)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils a fresh copy of the directory. The pristine tree is moved back
        // afterwards, so the next case starts clean.
        std::filesystem::remove_all(temp.path() / "pristine");
        std::filesystem::copy(dir(), temp.path() / "pristine", std::filesystem::copy_options::recursive);
        c.spoil();
        // The snapshot is taken after the damage, so the comparison checks only what the restore
        // itself changed.
        const auto before = treeSnapshot(dir());
        const bool unknown = c.error == "(see below)";
        // No folder has this name, so the lookup itself must fail.
        const std::string error = errorOf([&] { restore(dir(), unknown ? "2020-01-01_00-00-00" : ""); });
        if (unknown)
            EXPECT_EQ(error, "No hay ninguna copia guardada «2020-01-01_00-00-00» en la carpeta "
                                 + backups::root(dir()).string());
        else if (c.error.ends_with("..."))
            EXPECT_TRUE(error.starts_with(c.error.substr(0, c.error.size() - 3))
                        && error.ends_with("; no se ha cambiado ninguna tabla")) << error;
        else
            EXPECT_EQ(error, c.error);
        EXPECT_EQ(treeSnapshot(dir()), before);
        std::filesystem::remove_all(dir());
        std::filesystem::rename(temp.path() / "pristine", dir());
    }

    // A live table another program holds (flock on a file of its own, as another process has it).
    const int fd = ::open((dir() / "PROFT.DBF").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    const auto before = treeSnapshot(dir());
    EXPECT_EQ(errorOf([&] { restore(dir()); }), "La tabla PROFT.DBF está en uso por otro programa");
    EXPECT_EQ(treeSnapshot(dir()), before);
    ::close(fd);

    // With no copy at all.
    std::filesystem::remove_all(backups::root(dir()));
    EXPECT_EQ(errorOf([&] { restore(dir()); }),
              "No hay ninguna copia guardada en la carpeta " + backups::root(dir()).string());
}

TEST_F(KeptCopies, ARestoreFailingOrKilledAtAnyFileOperationLeavesTheOldTablesOrTheNew)
{
    const auto pristine = temp.path() / "pristine";
    std::filesystem::copy(dir(), pristine, std::filesystem::copy_options::recursive);
    const auto reset = [&] {
        std::filesystem::remove_all(dir());
        std::filesystem::copy(pristine, dir(), std::filesystem::copy_options::recursive);
    };
    std::size_t total = 0;
    {
        tabletest::FaultInjector counter;
        // A restore with no fault counts its file operations; that total sets how many positions
        // the loop below tries.
        restore(dir());
        total = counter.seen();
    }
    ASSERT_GT(total, 20u);
    std::size_t reported = 0, killedOld = 0, killedNew = 0;
    for (std::size_t k = 1; k <= total; ++k) {
        SCOPED_TRACE("operation " + std::to_string(k));
        reset();
        std::string error;
        {
            // The k-th file operation fails. A reported error must leave B's live tables, and
            // success must leave A's.
            tabletest::FaultInjector fault(k);
            error = errorOf([&] { restore(dir()); });
        }
        reported += error != "(no error)";
        EXPECT_EQ(state(), error == "(no error)" ? "A" : "B") << error;

        reset();
        // The process is killed at operation k. Recovery must then leave a whole set of tables:
        // A's or B's, never a mixture.
        ASSERT_TRUE(tabletest::crashesAt(k, [&] { restore(dir()); }));
        recoverInterruptedReplacement(dir());
        const std::string now = state();
        EXPECT_TRUE(now == "A" || now == "B") << now;
        (now == "B" ? killedOld : killedNew) += 1;
        EXPECT_EQ(tabletest::leftovers(dir()), std::vector<std::string>{});
        EXPECT_TRUE(std::filesystem::exists(copyOfA / "PROFT.DBF")) << "the copy restored from stays";
    }
    EXPECT_GT(killedOld, 0u);
    EXPECT_GT(killedNew, 0u);
    std::cout << "[ figures ] a restore: " << total << " file operations; failing once at each: " << reported
              << " reported; killed before each: " << killedOld << " left the old tables, " << killedNew << " the restored\n";
}

TEST_F(KeptCopies, RestoringTheOldestCopyKeepsIt)
{
    // Four more runs of one row each. After them exactly kRunsKept copies remain, and copyOfA is
    // the oldest.
    for (int run = 0; run < 4; ++run) convert(dir(), "R" + std::to_string(run), 1);
    ASSERT_EQ(backups::newestFirst(dir()).size(), backups::kRunsKept);
    ASSERT_EQ(backups::newestFirst(dir()).back(), copyOfA);
    restore(dir(), copyOfA.filename().string());
    EXPECT_EQ(workingSet(dir()), runA);
    const auto copies = backups::newestFirst(dir());
    EXPECT_EQ(copies.size(), backups::kRunsKept);
    // A restore also keeps a new copy, yet the oldest copy, the one restored from, must not be
    // pruned to make room.
    EXPECT_NE(std::find(copies.begin(), copies.end(), copyOfA), copies.end()) << "the copy restored from was pruned";
    EXPECT_TRUE(std::filesystem::exists(copyOfA / "PROFT.DBF"));
}

// The date and time in a folder's name order the copies; the run-order file inside only decides within
// one second, and a number no run wrote (damaged, huge) counts as none.
TEST(KeptCopyOrder, ByDateAndTimeThenRunOrderIgnoringImplausibleNumbers)
{
    tabletest::TempDir temp;
    const auto root = backups::root(temp.path());
    // Expected order: the date in the name comes first. Within the same second, the larger
    // recorded number is newer. The huge number and "12abc" count as no number, like the folder
    // that has no file at all.
    const std::pair<const char*, const char*> folders[] = {
        {"2025-01-01_10-00-00", "99999999999999\n"},  // once made this copy the newest for ever
        {"2025-01-02_10-00-00", "12abc\n"},
        {"2025-01-03_10-00-00", nullptr},
        {"2025-01-04_10-00-00", "7\n"},
        {"2025-01-04_10-00-00_2", "6\n"},  // the same second: the recorded order decides
        {"2025-01-05_10-00-00", "1\n"},   // the clock's order wins over a smaller recorded number
    };
    for (const auto& [name, order] : folders) {
        std::filesystem::create_directories(root / name);
        // A null order means the folder gets no run-order file.
        if (order) tabletest::writeFile(root / name / ".tessaro-run-order", order);
    }
    std::vector<std::string> names;
    for (const auto& folder : backups::newestFirst(temp.path())) names.push_back(folder.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"2025-01-05_10-00-00", "2025-01-04_10-00-00", "2025-01-04_10-00-00_2",
                                               "2025-01-03_10-00-00", "2025-01-02_10-00-00", "2025-01-01_10-00-00"}));
}

TEST_F(KeptCopies, TheListShowsEveryCopyNewestFirstWithItsRowsAndWhatDoesNotOpen)
{
    // Run C keeps B's tables, which have 3 rows each, and that copy is now the newest.
    const auto copyOfB = convert(dir(), "C", 1);
    tabletest::writeFile(copyOfA / "PERIODOS.DBF", "not a table");
    const auto before = treeSnapshot(dir());
    std::vector<KeptCopy> copies = listKeptCopies(dir(), 1252, kTables);
    // Listing only reads: the tree must be unchanged.
    EXPECT_EQ(treeSnapshot(dir()), before);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].folder, copyOfB);
    EXPECT_EQ(copies[1].folder, copyOfA);
    EXPECT_FALSE(copies[0].incomplete);
    EXPECT_TRUE(copies[1].incomplete) << "a table that does not open";
    // PERIODOS.DBF exists even though it does not open, so nothing is listed as missing.
    EXPECT_EQ(copies[1].missing, std::vector<std::string>{});

    const auto describe = [](const KeptCopy& copy) {
        std::vector<std::string> lines;
        for (const KeptTable& t : copy.tables)
            lines.push_back(t.file + " " + (t.rows ? std::to_string(*t.rows) : t.problem.substr(0, t.problem.find(':'))));
        return lines;
    };
    EXPECT_EQ(describe(copies[0]), (std::vector<std::string>{"ASIGNOMT.DBF 3", "DIASHORAST2.DBF 3", "PERIODOS.DBF 3",
                                                              "PROFT.DBF 3"}));
    EXPECT_EQ(describe(copies[1]), (std::vector<std::string>{"ASIGNOMT.DBF 2", "DIASHORAST2.DBF 2",
                                                              "PERIODOS.DBF La tabla PERIODOS.DBF está dañada",
                                                              "PROFT.DBF 2"}));

    std::filesystem::remove(copyOfB / "PROFT.DBF");
    copies = listKeptCopies(dir(), 1252, kTables);
    EXPECT_TRUE(copies[0].incomplete) << "a table missing";
    EXPECT_EQ(copies[0].missing, std::vector<std::string>{"PROFT.DBF"});
    // A file of the wrong table under PROFT's name makes the copy incomplete, even though no file
    // is missing.
    std::filesystem::copy_file(copyOfB / "ASIGNOMT.DBF", copyOfB / "PROFT.DBF");
    copies = listKeptCopies(dir(), 1252, kTables);
    EXPECT_TRUE(copies[0].incomplete) << "another table in its place";
    EXPECT_TRUE(copies[0].tables.back().problem.starts_with("La tabla PROFT.DBF no tiene los campos de PROFT"));
}

}  // namespace
