// A table held by another process: the exclusive holder keeps every other opener out, a shared
// holder keeps out exclusive openers and the replacement of the table.
#include "table_test_support.h"
#include "tables/working_tables.h"

#include "test_tools.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tables;
using tabletest::errorOf;

namespace {

// A child process that opens a table and keeps it open until told to let go.
class OtherProcess {
public:
    // Forks a child that opens the table in the given mode and reports 'y' or 'n' on the ready
    // pipe. The child then holds the table until the release pipe reaches end of file. Reading the
    // report blocks, so the hold is in place once the constructor returns.
    OtherProcess(const std::filesystem::path& file, OpenMode mode)
    {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            char c = 'n';
            try {
                DbfTable t = DbfTable::open(file, mode);
                c = 'y';
                (void)!write(ready[1], &c, 1);
                (void)!read(release[0], &c, 1);
            } catch (...) {
                (void)!write(ready[1], &c, 1);
            }
            // _exit skips the parent's exit handlers and test teardown, which the forked child
            // also carries.
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        releaseFd_ = release[1];
        char c = 'n';
        // `holding_` is true only when the child actually opened the table. A failed open, or a
        // child that dies before writing, leaves it false.
        holding_ = read(ready[0], &c, 1) == 1 && c == 'y';
        close(ready[0]);
    }
    ~OtherProcess() { letGo(); }

    bool holding() const { return holding_; }
    // Closing the release end gives the child end of file, so it exits. waitpid returns only after
    // that, so the table is free when letGo returns. Setting pid_ to -1 makes a second call, such
    // as the destructor's, do nothing.
    void letGo()
    {
        if (pid_ <= 0) return;
        close(releaseFd_);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int releaseFd_ = -1;
    bool holding_ = false;
};

const TableSchema kProft = schema::proft();

// A child process that holds a file the way another Linux program (or wineserver) does, with the raw
// calls rather than our engine, until destroyed.
class RawHolder {
public:
    // Uses the same handshake as OtherProcess, but the child opens the file read-write with plain
    // open and applies `take` to the descriptor. It reports 'y' only if both succeed.
    RawHolder(const std::filesystem::path& file, std::function<bool(int fd)> take)
    {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            const int fd = ::open(file.c_str(), O_RDWR);
            char c = fd >= 0 && take(fd) ? 'y' : 'n';
            (void)!write(ready[1], &c, 1);
            (void)!read(release[0], &c, 1);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        releaseFd_ = release[1];
        char c = 'n';
        holding_ = read(ready[0], &c, 1) == 1 && c == 'y';
        close(ready[0]);
    }
    // Always closes and waits, releasing the child's lock when the holder goes out of scope.
    ~RawHolder()
    {
        close(releaseFd_);
        waitpid(pid_, nullptr, 0);
    }
    bool holding() const { return holding_; }

private:
    pid_t pid_ = -1;
    int releaseFd_ = -1;
    bool holding_ = false;
};

// F_SETLK does not wait: it fails at once if another process holds a conflicting lock. A length of
// 0 covers from start to the end of the file and beyond.
bool fcntlLock(int fd, short type, off_t start, off_t length)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    return fcntl(fd, F_SETLK, &range) == 0;
}

// What another process's F_GETLK sees of the whole file: F_UNLCK, F_RDLCK or F_WRLCK.
short lockSeenByAnotherProcess(const std::filesystem::path& file)
{
    // The probe runs in a forked child because F_GETLK does not report a process's own traditional
    // locks. It asks for a write lock over the whole file (start and length zeroed). The answer is
    // the type of a conflicting lock, or F_UNLCK if there is none, and -1 if open or fcntl fails.
    int result[2];
    if (pipe(result) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(file.c_str(), O_RDWR);
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        short seen = -1;
        if (fd >= 0 && fcntl(fd, F_GETLK, &probe) == 0) seen = probe.l_type;
        (void)!write(result[1], &seen, sizeof seen);
        _exit(0);
    }
    close(result[1]);
    short seen = -1;
    (void)!read(result[0], &seen, sizeof seen);
    close(result[0]);
    waitpid(pid, nullptr, 0);
    return seen;
}

}  // namespace

TEST(TableLock, AnotherProcessHoldingTheTable)
{
    struct Case {
        OpenMode held;
        OpenMode wanted;
        bool refused;
    };
    // Only two shared opens can coexist. Any pairing with an exclusive side is refused.
    const Case cases[] = {
        {OpenMode::Exclusive, OpenMode::Exclusive, true},
        {OpenMode::Exclusive, OpenMode::Shared, true},
        {OpenMode::Shared, OpenMode::Exclusive, true},
        {OpenMode::Shared, OpenMode::Shared, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.held)) + " then " + std::to_string(int(c.wanted)));
        tabletest::TempDir dir;
        WorkingTables store(dir.path(), 1252);
        store.recreate(kProft);
        OtherProcess other(dir / "PROFT.DBF", c.held);
        ASSERT_TRUE(other.holding());
        EXPECT_EQ(errorOf([&] { store.open("PROFT", c.wanted); }),
                  c.refused ? "La tabla PROFT.DBF está en uso por otro programa" : "(no error)");
        other.letGo();
        EXPECT_EQ(errorOf([&] { store.open("PROFT", c.wanted); }), "(no error)") << "free again once the other has let go";
    }
}

TEST(TableLock, AHeldTableIsNeitherDeletedNorReplaced)
{
    tabletest::TempDir dir;
    WorkingTables store(dir.path(), 1252);
    store.recreate(kProft);
    {
        DbfTable t = store.open("PROFT", OpenMode::Exclusive);
        t.beginAppend();
        t.setText(0, "ABC");
        t.post();
        t.close();
    }
    // A shared hold is enough to block recreate, which would replace the table's file.
    OtherProcess other(dir / "PROFT.DBF", OpenMode::Shared);
    ASSERT_TRUE(other.holding());
    EXPECT_EQ(errorOf([&] { store.recreate(kProft); }), "La tabla PROFT.DBF está en uso por otro programa");
    other.letGo();
    EXPECT_EQ(store.open("PROFT", OpenMode::Shared).count(), 1u) << "the held table kept its rows";
}

TEST(TableLock, ASecondOpenInTheSameProcessIsRefusedToo)
{
    tabletest::TempDir dir;
    WorkingTables store(dir.path(), 1252);
    store.recreate(kProft);
    // Traditional fcntl locks never conflict within one process. This checks that a second open in
    // the same process is refused all the same.
    DbfTable first = store.open("PROFT", OpenMode::Exclusive);
    EXPECT_EQ(errorOf([&] { store.open("PROFT", OpenMode::Shared); }), "La tabla PROFT.DBF está en uso por otro programa");
    first.close();
    EXPECT_EQ(errorOf([&] { store.open("PROFT", OpenMode::Shared); }), "(no error)");
}

// flock() alone missed the byte-range locks of Linux programs and of wineserver (a Windows program's
// deny-write share mode or LockFileEx): the table was then opened and replaced under its holder.
TEST(TableLock, EveryKindOfLockAnotherProcessHoldsIsSeen)
{
    struct Case {
        const char* name;
        std::function<bool(int)> take;
        bool refusesShared;  // a read lock lets other readers in
    };
    const Case cases[] = {
        {"flock exclusive", [](int fd) { return flock(fd, LOCK_EX) == 0; }, true},
        {"flock shared", [](int fd) { return flock(fd, LOCK_SH) == 0; }, false},
        {"fcntl write lock of the whole file", [](int fd) { return fcntlLock(fd, F_WRLCK, 0, 0); }, true},
        {"fcntl read lock of the whole file", [](int fd) { return fcntlLock(fd, F_RDLCK, 0, 0); }, false},
        {"fcntl write lock of one byte far beyond the data (LockFileEx under Wine)",
         [](int fd) { return fcntlLock(fd, F_WRLCK, 0x7fffffff, 1); }, true},
        {"lockf of the first bytes", [](int fd) { return lockf(fd, F_TLOCK, 32) == 0; }, true},
        {"OFD write lock", [](int fd) {
             // An OFD lock belongs to the open file description rather than the process. Zeroed
             // start and length cover the whole file.
             struct flock range {};
             range.l_type = F_WRLCK;
             range.l_whence = SEEK_SET;
             return fcntl(fd, F_OFD_SETLK, &range) == 0;
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tabletest::TempDir dir;
        WorkingTables store(dir.path(), 1252);
        store.recreate(kProft);
        const auto sizeBefore = std::filesystem::file_size(dir / "PROFT.DBF");
        RawHolder holder(dir / "PROFT.DBF", c.take);
        ASSERT_TRUE(holder.holding());
        const std::string inUse = "La tabla PROFT.DBF está en uso por otro programa";
        EXPECT_EQ(errorOf([&] { store.open("PROFT", OpenMode::Exclusive); }), inUse);
        EXPECT_EQ(errorOf([&] { store.open("PROFT", OpenMode::Shared); }), c.refusesShared ? inUse : "(no error)");
        EXPECT_EQ(errorOf([&] { store.recreate(kProft); }), inUse);

        // A commit through the staging area must also be refused: the file keeps its size and no
        // folder for moved-aside tables is created.
        StagingArea staging(store);
        staging.staging().recreate(kProft);
        EXPECT_EQ(errorOf([&] { staging.commit({"PROFT"}); }), inUse);
        EXPECT_EQ(std::filesystem::file_size(dir / "PROFT.DBF"), sizeBefore);
        EXPECT_FALSE(std::filesystem::exists(dir / "Tablas anteriores")) << "nothing moved aside";
    }
}

TEST(TableLock, WhileWritingTheConverterHoldsALockOthersSee)
{
    tabletest::TempDir dir;
    WorkingTables store(dir.path(), 1252);
    store.recreate(kProft);
    EXPECT_EQ(lockSeenByAnotherProcess(dir / "PROFT.DBF"), F_UNLCK);
    {
        // The scope's end destroys the table, releasing its lock before the next open.
        DbfTable writing = store.open("PROFT", OpenMode::Exclusive);
        EXPECT_EQ(lockSeenByAnotherProcess(dir / "PROFT.DBF"), F_WRLCK);
    }
    {
        DbfTable reading = store.open("PROFT", OpenMode::Shared);
        EXPECT_EQ(lockSeenByAnotherProcess(dir / "PROFT.DBF"), F_RDLCK);
    }
    EXPECT_EQ(lockSeenByAnotherProcess(dir / "PROFT.DBF"), F_UNLCK) << "released on close";
}

// Horvane runs under Wine: wineserver holds what a Windows program locks as POSIX byte-range locks, which
// flock() never saw, so the table was replaced under it. Each test run has its own Wine prefix.
TEST(TableLock, AWindowsProgramUnderWineHoldingTheTable)
{
#ifndef WINE_TABLE_HOLDER
    // SKIP_OR_FAIL is used when the Wine holder was not built.
    SKIP_OR_FAIL("wine or x86_64-w64-mingw32-gcc is not installed");
#else
    tabletest::TempDir dir;
    const auto htemp = dir / "HTEMP";
    std::filesystem::create_directories(htemp);
    WorkingTables store(htemp, 1252);
    store.recreate(kProft);
    const auto sizeBefore = std::filesystem::file_size(htemp / "PROFT.DBF");

    // The path is on Wine's Z: drive, which by default maps the Unix root, written with
    // backslashes.
    std::string windowsPath = "Z:" + (htemp / "PROFT.DBF").string();
    for (char& c : windowsPath)
        if (c == '/') c = '\\';
    const std::string env = "WINEPREFIX='" + (dir / "wine").string() + "' WINEDEBUG=-all ";
    const auto said = dir / "holder.txt";
    // The holder runs in the background and writes its status to holder.txt. system's zero result
    // only means the shell started it.
    const std::string start = env + "'" TABLES_WINE "' '" WINE_TABLE_HOLDER "' '" + windowsPath + "' >'" + said.string()
                            + "' 2>/dev/null </dev/null &";
    ASSERT_EQ(std::system(start.c_str()), 0);
    // The destructor kills the wineserver of this prefix and waits for it, even when an ASSERT
    // below returns early.
    struct StopWine {
        std::string command;
        ~StopWine() { (void)!std::system(command.c_str()); }
    } stop{env + "wineserver -k 2>/dev/null; " + env + "wineserver -w 2>/dev/null"};

    bool holding = false;
    // Polls for up to 1200 × 100 ms, which is 120 s, until the holder says it holds the table.
    for (int i = 0; i < 1200 && !holding; ++i) {  // a fresh prefix takes a while to set up
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        holding = tabletest::readFile(said).starts_with("holding");
    }
    ASSERT_TRUE(holding) << tabletest::readFile(said);

    const std::string inUse = "La tabla PROFT.DBF está en uso por otro programa";
    EXPECT_EQ(errorOf([&] { store.open("PROFT", OpenMode::Exclusive); }), inUse);
    EXPECT_EQ(errorOf([&] { store.recreate(kProft); }), inUse);
    StagingArea staging(store);
    staging.staging().recreate(kProft);
    EXPECT_EQ(errorOf([&] { staging.commit({"PROFT"}); }), inUse);
    EXPECT_EQ(std::filesystem::file_size(htemp / "PROFT.DBF"), sizeBefore);
#endif
}
