// A run's file operations failing or the process dying at each one in turn: the working tables end all
// old or all new, at once or after the next start's recovery. Also the backups, the run lock and the journal.
#include "table_test_support.h"
#include "tables/table_backups.h"
#include "tables/working_tables.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tables;
using tabletest::convert;
using tabletest::errorOf;
using tabletest::FaultInjector;
using tabletest::kTables;
using tabletest::leftovers;
using tabletest::readFile;
using tabletest::workingSet;
using tabletest::writeFile;

namespace {

// Adds one row whose first field holds the given text, the way another program editing the table
// would. Closing releases the exclusive hold, so a recovery run right afterwards can open the
// table again.
void appendRow(const std::filesystem::path& dbf, const std::string& text)
{
    DbfTable t = DbfTable::open(dbf, OpenMode::Exclusive);
    t.beginAppend();
    t.setText(0, text);
    t.post();
    t.close();
}

// Collects the first field of every row, from first to end, with the table opened shared. Tests
// compare a table's whole contents against an expected list through this.
std::vector<std::string> column(const std::filesystem::path& dbf)
{
    std::vector<std::string> values;
    DbfTable t = DbfTable::open(dbf, OpenMode::Shared);
    for (t.first(); !t.atEnd(); t.next()) values.push_back(t.text(0));
    return values;
}

// Reads only the first field of the first row. It gives "(empty)" when the freshly opened table is
// already at its end.
std::string firstText(const std::filesystem::path& dir, const std::string& table)
{
    DbfTable t = DbfTable::open(dir / (table + ".DBF"), OpenMode::Shared);
    return t.atEnd() ? "(empty)" : t.text(0);
}

// Builds a pristine HTEMP once, with the old tables and a few extra files, and records it as
// `before`. It converts a copy to record `after`. Each case then works on a fresh copy made by
// reset() and sorts the outcome with state().
class Interruptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(pristine.path() / "HTEMP");
        const auto seed = pristine.path() / "HTEMP";
        convert(seed, "OLD");
        // The pristine seed holds no kept-copies folder, so a kill or fault in a later run is the
        // only way one can appear.
        std::filesystem::remove_all(backups::root(seed));
        // These extra files are part of `before`, so "old" means they are present exactly as
        // written here. The text inside them is arbitrary.
        writeFile(seed / "JORNADAS.DBF", "days of an earlier version, to be removed");
        writeFile(seed / "SOLUC.DBF", "Horvane's solution, never touched");
        writeFile(seed / "asignomt.mdx", "a stale index in lower case");
        before = workingSet(seed);

        // `after` is taken from a real run on a copy of the seed. reset() is then called again, so
        // every test starts on the old tables.
        reset();
        convert(dir(), "NEW");
        after = workingSet(dir());
        reset();
    }

    std::filesystem::path dir() const { return work.path() / "HTEMP"; }

    // Everything is deleted first, so files that an earlier case's run created (a journal, a lock
    // file, kept copies) do not carry into the next case.
    void reset()
    {
        std::filesystem::remove_all(dir());
        std::filesystem::copy(pristine.path() / "HTEMP", dir(), std::filesystem::copy_options::recursive);
    }

    // "old", "new" or "mixed".
    std::string state() const
    {
        // Any working set equal to neither snapshot counts as "mixed", for example some tables
        // replaced and others not.
        const auto now = workingSet(dir());
        return now == before ? "old" : now == after ? "new" : "mixed";
    }

    tabletest::TempDir pristine;
    tabletest::TempDir work;
    std::map<std::string, std::string> before;
    std::map<std::string, std::string> after;
};

TEST_F(Interruptions, EveryFileOperationFailingLeavesTheOldTablesOrTheNew)
{
    // A first run with a fault injector that only counts gives the number of file operations. Each
    // of them is then failed in turn.
    std::size_t total = 0;
    {
        FaultInjector counter;
        convert(dir(), "NEW");
        total = counter.seen();
    }
    // Guards against a counter that saw almost nothing, which would make the loop below prove
    // little.
    ASSERT_GT(total, 40u);
    std::size_t reported = 0;
    // The first pass fails only operation k. The second pass fails k and every operation after it,
    // like a disk that fills and stays full.
    for (const bool diskStaysFull : {false, true}) {
        for (std::size_t k = 1; k <= total; ++k) {
            SCOPED_TRACE("operation " + std::to_string(k) + (diskStaysFull ? " and every later one" : "") + " failing");
            reset();
            std::string error;
            {
                // The injector's scope ends before recovery, so recovery below always runs without
                // faults.
                FaultInjector fault(k, diskStaysFull);
                error = errorOf([&] { convert(dir(), "NEW"); });
            }
            // errorOf gives "(no error)" when the call returns normally. Some faults (on the lock
            // file or during cleanup) are absorbed without an error.
            const bool failed = error != "(no error)";
            reported += failed;
            // Failing once, the run puts everything back itself; a disk that stays full may need the next start.
            if (!diskStaysFull) {
                EXPECT_EQ(state(), failed ? "old" : "new") << error;
            }
            // Recovery runs after every case, failed or not. The result must match whether an
            // error was reported, and must leave no stray files.
            const std::string note = recoverInterruptedReplacement(dir());
            EXPECT_EQ(state(), failed ? "old" : "new") << error;
            EXPECT_EQ(leftovers(dir()), std::vector<std::string>{});
            if (failed) {
                EXPECT_FALSE(std::filesystem::exists(backups::root(dir()))) << "no empty backup folder stays";
            }
        }
    }
    // There are 2 × total runs, so this needs more runs with errors than half of them. For
    // example, with 50 operations, at least 51 of the 100 runs must report.
    EXPECT_GT(reported, total) << "most failures are reported";
    std::cout << "[ figures ] " << total << " file operations in a run; " << 2 * total << " runs with faults injected, "
              << reported << " reported as errors, the rest harmless (lock file, cleanup)\n";
}

TEST_F(Interruptions, ARunKilledAtAnyFileOperationIsWholeAfterTheNextStart)
{
    std::size_t total = 0;
    {
        FaultInjector counter;
        convert(dir(), "NEW");
        total = counter.seen();
    }
    // `undone` counts kills that ended with the old tables and `kept` those that ended with the
    // new. `killedRecoveries` counts recovery runs that were themselves killed part-way.
    std::size_t undone = 0, kept = 0, killedRecoveries = 0;
    for (std::size_t k = 1; k <= total; ++k) {
        SCOPED_TRACE("killed before operation " + std::to_string(k));
        reset();
        // Every k up to total must really be reached, since an uninterrupted run performs exactly
        // that many operations.
        ASSERT_TRUE(tabletest::crashesAt(k, [&] { convert(dir(), "NEW"); }));
        // The journal exists only between the start of the replacement and its removal. A kill
        // outside that window leaves nothing for recovery to follow.
        const bool midReplacement = std::filesystem::exists(dir() / ".tessaro-replacement.journal");
        // Once every move is made and the journal says so, recovery completes the replacement.
        const bool committed =
            midReplacement && readFile(dir() / ".tessaro-replacement.journal").find("\ncommitted\n") != std::string::npos;
        if (midReplacement) {
            // The recovery itself killed at each of its own operations, then run again to the end.
            const auto interrupted = tabletest::workingSet(dir());
            // For each j, recovery on a fresh copy is killed before its j-th operation, then run
            // again to the end. The loop stops at the first j that recovery finishes without
            // reaching.
            for (std::size_t j = 1;; ++j) {
                const auto copy = work.path() / "copy";
                std::filesystem::remove_all(copy);
                // The copy is rebuilt for each j, so every attempt starts from the same
                // interrupted state rather than from a half-recovered one.
                std::filesystem::copy(dir(), copy, std::filesystem::copy_options::recursive);
                const bool killed = tabletest::crashesAt(j, [&] { recoverInterruptedReplacement(copy); });
                recoverInterruptedReplacement(copy);
                EXPECT_TRUE(workingSet(copy) == (committed ? after : before)) << "recovery killed before its operation " << j;
                EXPECT_EQ(leftovers(copy), std::vector<std::string>{});
                std::filesystem::remove_all(copy);
                if (!killed) break;
                ++killedRecoveries;
            }
        }
        // The real directory is recovered only after the copies, so it stays in the interrupted
        // state for every j above.
        const std::string note = recoverInterruptedReplacement(dir());
        const std::string now = state();
        EXPECT_TRUE(now == "old" || now == "new") << now;
        if (midReplacement) {
            EXPECT_EQ(now, committed ? "new" : "old");
        }
        // A non-empty note is allowed only when a journal was found. Recovering a directory that
        // has no journal must stay silent.
        if (!note.empty()) {
            EXPECT_TRUE(midReplacement) << note;
        }
        EXPECT_EQ(leftovers(dir()), std::vector<std::string>{});
        (now == "old" ? undone : kept) += 1;
    }
    EXPECT_GT(undone, 0u);
    EXPECT_GT(kept, 0u);
    std::cout << "[ figures ] killed at each of " << total << " file operations: " << undone << " left the old tables, "
              << kept << " the new; " << killedRecoveries << " recoveries killed part-way and finished by the next\n";
}

TEST_F(Interruptions, TheReplacedTablesOfTheLastFiveRunsAreKept)
{
    std::vector<std::filesystem::path> folders;
    // Each run returns the folder it filled with the tables it replaced. The stamps R1 to R7 make
    // each run's rows tell apart.
    for (int run = 1; run <= 7; ++run) folders.push_back(convert(dir(), "R" + std::to_string(run)));
    std::vector<std::string> present;
    for (const auto& e : std::filesystem::directory_iterator(backups::root(dir()))) present.push_back(e.path().filename().string());
    std::sort(present.begin(), present.end());
    std::vector<std::string> expected;
    // Of seven runs, only the folders of the last five (indices 2 to 6) should remain.
    for (std::size_t i = 2; i < folders.size(); ++i) expected.push_back(folders[i].filename().string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(present, expected);

    // The first run's folder holds exactly the tables that were live before it, as they were.
    EXPECT_EQ(firstText(folders[6], "ASIGNOMT"), "R60");
    // SOLUC.DBF is never replaced, so it is never copied aside. A backup from the old state holds
    // everything else in `before`.
    std::map<std::string, std::string> replaced = before;
    replaced.erase("SOLUC.DBF");
    reset();
    const auto first = convert(dir(), "NEW");
    EXPECT_EQ(workingSet(first), replaced);
    EXPECT_EQ(first.parent_path().filename(), "Tablas anteriores");
    // Horvane reads only the directory's own files, where no copy appears.
    EXPECT_EQ(workingSet(dir()), after);
}

TEST_F(Interruptions, ASecondConverterWaitsBrieflyThenRefuses)
{
    // Kept in an optional so the thread below can release it with reset().
    std::optional<RunLock> first = RunLock::acquire(dir());
    ASSERT_TRUE(first->held());
    EXPECT_FALSE(RunLock::tryAcquire(dir()).has_value());
    // A 100 ms wait, well short of any release, ends in the refusal message naming the directory.
    EXPECT_EQ(errorOf([&] { RunLock::acquire(dir(), std::chrono::milliseconds(100)); }),
              "No se puede empezar porque otra conversión está en curso en la carpeta " + dir().string()
                  + "; espere a que termine y vuelva a intentarlo");
    EXPECT_NE(errorOf([&] { convert(dir(), "NEW"); }).find("otra conversión está en curso"), std::string::npos);
    EXPECT_EQ(state(), "old");

    // A run that ends within the wait lets the second one in.
    std::thread ending([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        first.reset();
    });
    const RunLock second = RunLock::acquire(dir(), std::chrono::seconds(5));
    ending.join();
    EXPECT_TRUE(second.held());
}

TEST_F(Interruptions, StartUpRecoveryLeavesARunningConversionAlone)
{
    // Checks that crashesAt reports false when the call never reaches the requested operation. The
    // loops above rely on this to stop.
    ASSERT_TRUE(tabletest::crashesAt(1000000, [] {}) == false);
    // A journal as a run writes it mid-way, while that run still holds the directory.
    const RunLock running = RunLock::acquire(dir());
    writeFile(dir() / ".tessaro-replacement.journal", "tessaro replacement journal 1\naside\tTablas anteriores/x\nend\n");
    // The run lock is held, so recovery must treat the journal as belonging to a live run. It
    // returns no note and deletes nothing.
    EXPECT_EQ(recoverInterruptedReplacement(dir()), "");
    EXPECT_TRUE(std::filesystem::exists(dir() / ".tessaro-replacement.journal"));
}

TEST_F(Interruptions, AJournalIsFollowedOnlyInsideTheWorkingDirectory)
{
    // Each journal, were it followed, would move SOLUC.DBF back to where it "came from".
    const auto outside = work.path() / "elsewhere.txt";
    struct Case {
        const char* name;
        std::string journal;
        std::string note;
    };
    // Every case that cannot be followed ends with this note, which points to where the tables
    // from before that run may be kept.
    const std::string damaged = "Una conversión anterior no terminó y su registro está dañado; revise las tablas de trabajo (las "
                                "anteriores a ella pueden estar en la carpeta " + backups::root(dir()).string() + ")";
    const Case cases[] = {
        {"a path out of the directory", "tessaro replacement journal 1\naside\tx\nmove\t../elsewhere.txt\tSOLUC.DBF\nend\n", damaged},
        {"an absolute path", "tessaro replacement journal 1\naside\tx\nmove\t" + outside.string() + "\tSOLUC.DBF\nend\n", damaged},
        {"cut short", "tessaro replacement journal 1\naside\tx\nmove\tgone.DBF\tSOLUC.DBF\n", damaged},
        {"another program's file", "something else\n", damaged},
        {"nothing carried out yet", "tessaro replacement journal 1\naside\tx\nmove\tSOLUC.DBF\tx/SOLUC.DBF\nend\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir() / ".tessaro-replacement.journal", c.journal);
        // A staged journal that was never renamed into place must be removed as a leftover in
        // every case.
        writeFile(dir() / ".tessaro-replacement.journal.new", "a journal never put in place");
        EXPECT_EQ(recoverInterruptedReplacement(dir()), c.note);
        EXPECT_FALSE(std::filesystem::exists(outside));
        EXPECT_EQ(state(), "old");
        EXPECT_EQ(leftovers(dir()), std::vector<std::string>{});
    }
}

}  // namespace

namespace {

// Killed after every table was moved, Horvane then edits PROFT before the converter starts again: the
// edit must survive recovery whether the journal had been marked committed or not.
TEST_F(Interruptions, RecoveryKeepsATableHorvaneChangedAfterAnInterruptedReplacement)
{
    // These predicates match the journal and its staged `.new` file, the two paths the kill
    // conditions below look for.
    const auto journalFile = [](const std::filesystem::path& p) { return p.filename() == ".tessaro-replacement.journal"; };
    const auto partialJournal = [](const std::filesystem::path& p) { return p.filename() == ".tessaro-replacement.journal.new"; };
    struct Case {
        const char* name;
        std::function<bool(text::FileOperation, const std::filesystem::path&)> killWhen;
        std::vector<std::string> otherTables;  // ASIGNOMT afterwards
        bool notesTheKeptTable;
    };
    // Counts the creations of the staged journal. The second one is taken as the commit record
    // being written, after every move.
    int partialJournals = 0;
    const Case cases[] = {
        {"committed, killed before the journal is removed",
         [&](text::FileOperation op, const std::filesystem::path& p) {
             return op == text::FileOperation::Remove && journalFile(p);
         },
         {"NEW0", "NEW1", "NEW2"}, false},
        {"every move made, killed before the commit record",
         [&](text::FileOperation op, const std::filesystem::path& p) {
             return op == text::FileOperation::Create && partialJournal(p) && ++partialJournals == 2;
         },
         {"OLD0", "OLD1", "OLD2"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // crashesWhen is true only if the predicate matched some operation and the run was killed
        // there.
        ASSERT_TRUE(tabletest::crashesWhen(c.killWhen, [&] { convert(dir(), "NEW"); })) << "the run was not killed where asked";
        ASSERT_TRUE(std::filesystem::exists(dir() / ".tessaro-replacement.journal"));
        // At both kill points every table is already moved in, so PROFT holds the new rows before
        // the edit.
        ASSERT_EQ(column(dir() / "PROFT.DBF"), (std::vector<std::string>{"NEW0", "NEW1", "NEW2"}));
        appendRow(dir() / "PROFT.DBF", "EDIT");

        const std::string note = recoverInterruptedReplacement(dir());
        EXPECT_EQ(column(dir() / "PROFT.DBF"), (std::vector<std::string>{"NEW0", "NEW1", "NEW2", "EDIT"}));
        // ASIGNOMT follows the journal: kept new when it was committed, put back to old when it
        // was not.
        EXPECT_EQ(column(dir() / "ASIGNOMT.DBF"), c.otherTables);
        // The note names PROFT only in the uncommitted case. That is where recovery would
        // otherwise have put the old table back over the edit.
        EXPECT_EQ(note.find("PROFT.DBF, que otro programa ha cambiado después y se ha dejado como está") != std::string::npos,
                  c.notesTheKeptTable) << note;
        EXPECT_EQ(leftovers(dir()), std::vector<std::string>{});
        // The tables from before the run are still kept.
        bool oldProftKept = false;
        // Looks through every kept-copies folder for a PROFT whose first row is the old one.
        for (const auto& run : std::filesystem::directory_iterator(backups::root(dir())))
            oldProftKept |= std::filesystem::exists(run.path() / "PROFT.DBF") && column(run.path() / "PROFT.DBF").front() == "OLD0";
        EXPECT_TRUE(oldProftKept);
        // Clears the kept copies so the next case's search cannot find this case's folder.
        std::filesystem::remove_all(backups::root(dir()));
    }
}

// The kept copies were pruned by their stamps: five folders stamped later (a clock set ahead, then put
// right) made the run delete the folder it had just filled, and the report named a folder that was gone.
// Copies dated after tomorrow count as older than the others, so they do not stay the newest for ever.
TEST_F(Interruptions, KeptCopiesDatedAfterTomorrowCountAsOlder)
{
    struct Case {
        const char* name;
        bool olderFoldersRecordTheirOrder;
    };
    for (const Case c : {Case{"older folders from before the order was recorded", false},
                         Case{"older folders with their order recorded", true}}) {
        SCOPED_TRACE(c.name);
        reset();
        std::vector<std::filesystem::path> older;
        for (int i = 1; i <= 5; ++i) {
            // Five folders stamped in 2099, far later than the run's own stamp, each holding a
            // marker PROFT.
            older.push_back(backups::root(dir()) / ("2099-01-0" + std::to_string(i) + "_00-00-00"));
            std::filesystem::create_directories(older.back());
            writeFile(older.back() / "PROFT.DBF", "run " + std::to_string(i));
            // In the second case each folder also records its position as a run-order file holding
            // 1 to 5.
            if (c.olderFoldersRecordTheirOrder) writeFile(older.back() / ".tessaro-run-order", std::to_string(i) + "\n");
        }
        const auto current = convert(dir(), "NEW");
        ASSERT_FALSE(current.empty());
        EXPECT_TRUE(std::filesystem::exists(current / "PROFT.DBF")) << "the run's own copy is kept";
        // Six folders exist after the run. The one pruned is the earliest of the 2099 folders, not
        // the run's own.
        EXPECT_FALSE(std::filesystem::exists(older[0])) << "the oldest run's copy goes";
        for (std::size_t i = 1; i < older.size(); ++i) EXPECT_TRUE(std::filesystem::exists(older[i])) << i;

        // The next run, stamped before all of them too, drops the next oldest and keeps this one.
        const auto next = convert(dir(), "NEWER");
        EXPECT_TRUE(std::filesystem::exists(current)) << "the run before it stays";
        EXPECT_TRUE(std::filesystem::exists(next));
        EXPECT_FALSE(std::filesystem::exists(older[1]));
        std::filesystem::remove_all(backups::root(dir()));
    }
}

}  // namespace

namespace {

// A lock file that cannot be opened let the run go on unlocked; a link in its place, or in place of the
// kept copies' folder, was followed (a file created outside the directory, a folder's contents pruned).
TEST_F(Interruptions, ALinkOrAnUnopenableLockFileIsRefused)
{
    const auto lockFile = dir() / ".tessaro-conversion.lock";
    // A folder outside the working directory that a followed link would reach. Its contents must
    // come out unchanged.
    const auto outside = work.path() / "outside";
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string error;
    };
    const Case cases[] = {
        {"a dangling link named like the lock file",
         [&] { std::filesystem::create_symlink(outside / "lock", lockFile); },
         "No se puede bloquear la carpeta de trabajo: " + lockFile.string() + " es un enlace y no se sigue; bórrelo y vuelva a intentarlo"},
        {"a link to a file outside",
         [&] { std::filesystem::create_symlink(outside / "kept.txt", lockFile); },
         "No se puede bloquear la carpeta de trabajo: " + lockFile.string() + " es un enlace y no se sigue; bórrelo y vuelva a intentarlo"},
        {"a lock file that cannot be opened (a folder of its name)",
         [&] { std::filesystem::create_directory(lockFile); },
         "No se puede bloquear la carpeta de trabajo: no se puede abrir el archivo " + lockFile.string()},
        {"the kept copies' folder a link",
         [&] { std::filesystem::create_directory_symlink(outside, backups::root(dir())); },
         "La carpeta " + backups::root(dir()).string() + " es un enlace y no se sigue; cámbiela por una carpeta y vuelva a intentarlo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        std::filesystem::remove_all(outside);
        // The dated folder is shaped like a kept copy, so pruning through a followed link would
        // have something to delete.
        std::filesystem::create_directories(outside / "2020-01-01_00-00-00");
        writeFile(outside / "kept.txt", "someone else's");
        c.arrange();
        EXPECT_EQ(errorOf([&] { convert(dir(), "NEW"); }), c.error);
        EXPECT_EQ(state(), "old");
        EXPECT_FALSE(std::filesystem::exists(outside / "lock"));
        EXPECT_EQ(readFile(outside / "kept.txt"), "someone else's");
        EXPECT_TRUE(std::filesystem::exists(outside / "2020-01-01_00-00-00"));
        std::filesystem::remove_all(lockFile);
        // remove() on a symlink deletes the link itself, not its target. On a missing path it
        // returns without error.
        std::filesystem::remove(backups::root(dir()));
    }
}

// The lock file exists only while some RunLock holds it. When a waiting run takes over, it holds a
// file of that name until it too is destroyed.
TEST_F(Interruptions, TheLockFileGoesWithTheRunAndAWaitingRunTakesANewOne)
{
    const auto lockFile = dir() / ".tessaro-conversion.lock";
    std::optional<RunLock> first = RunLock::acquire(dir());
    EXPECT_TRUE(std::filesystem::exists(lockFile));
    std::thread ending([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        first.reset();
    });
    {
        const RunLock second = RunLock::acquire(dir(), std::chrono::seconds(5));
        ending.join();
        EXPECT_TRUE(second.held());
        EXPECT_TRUE(std::filesystem::exists(lockFile)) << "the second holds a file of that name";
        EXPECT_FALSE(RunLock::tryAcquire(dir()).has_value()) << "and a third cannot take it meanwhile";
    }
    EXPECT_FALSE(std::filesystem::exists(lockFile));
}

}  // namespace
