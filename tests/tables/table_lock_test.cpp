// A table held by another process: the exclusive holder keeps every other opener out, a shared
// holder keeps out exclusive openers and the replacement of the table.
#include "table_test_support.h"
#include "tables/working_tables.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace tables;
using tabletest::errorOf;

namespace {

// A child process that opens a table and keeps it open until told to let go.
class OtherProcess {
public:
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
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        releaseFd_ = release[1];
        char c = 'n';
        holding_ = read(ready[0], &c, 1) == 1 && c == 'y';
        close(ready[0]);
    }
    ~OtherProcess() { letGo(); }

    bool holding() const { return holding_; }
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

}  // namespace

TEST(TableLock, AnotherProcessHoldingTheTable)
{
    struct Case {
        OpenMode held;
        OpenMode wanted;
        bool refused;
    };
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
    DbfTable first = store.open("PROFT", OpenMode::Exclusive);
    EXPECT_EQ(errorOf([&] { store.open("PROFT", OpenMode::Shared); }), "La tabla PROFT.DBF está en uso por otro programa");
    first.close();
    EXPECT_EQ(errorOf([&] { store.open("PROFT", OpenMode::Shared); }), "(no error)");
}
