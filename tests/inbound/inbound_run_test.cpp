// The frame of the inbound run: its checks, and all or nothing at every point where a run can fail.
#include "inbound_fixture.h"

#include "text/conversion_error.h"

#include "test_tools.h"
#include "unwritable_folder_posix.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using inbound_test::Group;
using inbound_test::InboundScene;
using inbound_test::Values;

// One or two records for each of the eight groups; NonNumericCourseKeyChangesNothing edits
// school[4], so CURSOS_DEL_CENTRO must stay the fifth group.
const std::vector<Group> smallSchool{
    {"MATERIAS", {{"1", "M1", "Lengua"}, {"1", "M2", "Historia"}}},
    {"ACTIVIDADES", {{"0", "GUARD", "Guardia"}}},
    {"EMPLEADOS", {{"E1", "2001", "", "Ana", "Bel", "Cruz"}}},
    {"DEPENDENCIAS", {{"A1", "Aula 1"}}},
    {"CURSOS_DEL_CENTRO", {{"1", "1 ESO"}}},
    {"UNIDADES", {{"U1", "1 ESO A", "1"}}},
    {"JORNADAS_ESCOLARES", {{"J1", "Jornada", "01/09/2024", "30/06/2025"}}},
    {"TRAMOS_HORARIOS", {{"T1", "1ª", "510", "565", "J1"}}},
};

// The message of the ConversionError that `run` throws.
template <class Run>
std::string errorOf(Run&& run)
{
    // Only a ConversionError is caught, so any other exception leaves the lambda and fails the
    // test. A normal return gives "(no error)", which callers compare with EXPECT_NE when the
    // exact message does not matter.
    try {
        run();
    } catch (const text::ConversionError& error) {
        return error.what();
    }
    return "(no error)";
}

// A scene whose working directory already holds the tables of an earlier run, and a JORNADAS table.
class EarlierRun : public ::testing::Test {
protected:
    // The first run fills the working directory with real tables. The two files written after it
    // are plain text, not tables, so only their names decide whether a later run deletes them
    // (JORNADAS) or keeps them (SOLUC). The snapshot is taken last, so it holds both.
    void SetUp() override
    {
        scene.writeDocument(smallSchool);
        scene.run();
        inbound_test::writeFile(scene.htemp() / "JORNADAS.DBF", "old school days");
        inbound_test::writeFile(scene.htemp() / "SOLUC.DBF", "Horvane's timetable");
        before = inbound_test::snapshot(scene.htemp());
        // At least nine files from the first run plus the two written above; with fewer, the
        // all-or-nothing comparisons would prove little.
        ASSERT_GE(before.size(), 11u);
    }
    // snapshot lists only top-level files, so a leftover subfolder, such as a copy of replaced
    // tables, is looked for separately.
    void expectTablesUnchanged()
    {
        EXPECT_EQ(inbound_test::snapshot(scene.htemp()), before);
        for (const auto& entry : std::filesystem::directory_iterator(scene.htemp()))
            EXPECT_FALSE(entry.is_directory()) << "left behind: " << entry.path();
    }
    InboundScene scene;
    std::map<std::string, std::string> before;
};

TEST(InboundRun, ChecksTheDocumentThenTheLevelTableBeforeTouchingAnything)
{
    InboundScene scene;
    scene.writeDocument(smallSchool);
    std::filesystem::remove(scene.levelTable());
    // The document is checked first: with both missing the outcome is NoDocument, and only an
    // existing document without a level table gives NoLevelTable.
    const struct {
        const char* name;
        std::filesystem::path document;
        bool levelTable;
        inbound::InboundOutcome outcome;
    } cases[] = {
        {"no document ever chosen", "", true, inbound::InboundOutcome::NoDocument},
        {"a name that does not exist", scene.htemp() / "nada.xml", true, inbound::InboundOutcome::NoDocument},
        {"a folder", scene.htemp(), true, inbound::InboundOutcome::NoDocument},
        {"both missing", scene.htemp() / "nada.xml", false, inbound::InboundOutcome::NoDocument},
        {"no level table", scene.document(), false, inbound::InboundOutcome::NoLevelTable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets the level table itself, so no case depends on what the one before left.
        if (c.levelTable)
            inbound_test::writeLevelTable(scene.levelTable(), {});
        else
            std::filesystem::remove(scene.levelTable());
        auto request = scene.request();
        // An empty path, a name that does not exist and a folder all count as no document.
        request.document = c.document;
        EXPECT_EQ(inbound::runInbound(request).outcome, c.outcome);
        // Nothing may be created in the working directory before both checks pass.
        EXPECT_TRUE(std::filesystem::is_empty(scene.htemp()));
    }
}

TEST_F(EarlierRun, ReplacesEveryTableAndRemovesJornadas)
{
    // An index file the run does not produce; it must survive untouched, like SOLUC.DBF.
    inbound_test::writeFile(scene.htemp() / "PERIODOS.MDX", "an index of another program");
    // A document holding only subjects still rewrites every table, so the earlier teachers and
    // groups vanish instead of staying beside the new subject.
    scene.writeDocument({{"MATERIAS", {{"1", "M9", "Física"}}}});
    const auto result = scene.run();
    EXPECT_EQ(result.outcome, inbound::InboundOutcome::Finished);
    // COD keeps four characters: Física gives Físi.
    EXPECT_EQ(scene.rows("ASIGNOMT", {"COD"}), (std::vector<Values>{{"Físi"}}));
    EXPECT_TRUE(scene.rows("PROFT", {}).empty());
    EXPECT_TRUE(scene.rows("GRUPOST", {}).empty());
    EXPECT_FALSE(std::filesystem::exists(scene.htemp() / "JORNADAS.DBF"));
    EXPECT_EQ(inbound_test::readFile(scene.htemp() / "SOLUC.DBF"), "Horvane's timetable");
    EXPECT_EQ(inbound_test::readFile(scene.htemp() / "PERIODOS.MDX"), "an index of another program");
    // Only the dated copy of the replaced tables stays, in a folder Horvane does not read.
    for (const auto& entry : std::filesystem::directory_iterator(scene.htemp()))
        EXPECT_TRUE(!entry.is_directory() || entry.path().filename() == "Tablas anteriores") << "left behind: " << entry.path();
    // No hidden working file, one whose name starts with a dot, may remain after a finished run.
    for (const auto& entry : std::filesystem::directory_iterator(scene.htemp()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "left behind: " << entry.path();
}

TEST_F(EarlierRun, RefusesADocumentThatDidNotLoad)
{
    // Each of these fails while loading, before any table is opened.
    const std::pair<const char*, std::string> documents[] = {
        {"empty file", ""},
        {"not well-formed", "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"MATERIAS\">"},
        {"not an exchange document", "<?xml version=\"1.0\"?><OTRA><BLOQUE_DATOS/></OTRA>"},
        {"text", "Lengua;Historia\n"},
    };
    for (const auto& [name, bytes] : documents) {
        SCOPED_TRACE(name);
        inbound_test::writeFile(scene.document(), bytes);
        // The run throws instead of returning an outcome, and the message starts with this fixed
        // prefix whatever the parser reported.
        EXPECT_TRUE(errorOf([&] { scene.run(); }).starts_with("No se ha podido leer el documento XML"));
        expectTablesUnchanged();
    }
}

// Read as declared, such documents put mojibake into every accented name and the run said nothing.
TEST_F(EarlierRun, ADeclarationTheBytesContradict)
{
    // Replaces the first occurrence of UTF-8 in the text, expected to be the declaration's; 5 is
    // the length of UTF-8.
    const auto declaredLatin1 = [](std::string xml) {
        return xml.replace(xml.find("UTF-8"), 5, "ISO-8859-1");
    };
    // A UTF-8 byte order mark in front of a Latin-1 declaration is refused outright, with a
    // message naming both encodings.
    inbound_test::writeFile(scene.document(), "\xEF\xBB\xBF" + declaredLatin1(inbound_test::exchangeXml(smallSchool)));
    EXPECT_EQ(errorOf([&] { scene.run(); }),
              "No se ha podido leer el documento XML; no se ha cambiado ninguna tabla: El documento empieza con la marca "
              "de UTF-8 pero declara la codificación ISO-8859-1; no se lee porque sus textos saldrían cambiados");
    expectTablesUnchanged();

    // Without the mark, UTF-8 bytes under a Latin-1 declaration are read and the run finishes, but
    // a note names the declared encoding and the first accented name that came out wrong.
    inbound_test::writeFile(scene.document(),
                            declaredLatin1(inbound_test::exchangeXml({{"MATERIAS", {{"1", "M1", "Educación Física"}}}})));
    const auto result = scene.run();
    EXPECT_EQ(result.outcome, inbound::InboundOutcome::Finished);
    EXPECT_NE(std::find(result.report.notes.begin(), result.report.notes.end(),
                        "El documento declara la codificación ISO-8859-1 pero sus textos están escritos en UTF-8, así "
                        "que los nombres con acentos se han leído mal (el primero: Educación Física)"),
              result.report.notes.end());
}

TEST_F(EarlierRun, NonNumericCourseKeyChangesNothing)
{
    auto school = smallSchool;
    // A second course whose key is not an integer; the error names the text, the group and the
    // record counted from 1, here 2.
    school[4].records.push_back({"1A", "2 ESO"});
    scene.writeDocument(school);
    EXPECT_EQ(errorOf([&] { scene.run(); }), "'1A' no es un valor entero válido en el grupo CURSOS_DEL_CENTRO, registro 2");
    expectTablesUnchanged();

    // An empty key is refused the same way.
    school[4].records.back() = {"", "2 ESO"};
    scene.writeDocument(school);
    EXPECT_EQ(errorOf([&] { scene.run(); }), "'' no es un valor entero válido en el grupo CURSOS_DEL_CENTRO, registro 2");
    expectTablesUnchanged();
}

// Another process that opens a table for exclusive use, as Horvane does, until destroyed.
class TableHolder {
public:
    // Forks a child that opens the table in exclusive mode and reports through the ready pipe:
    // byte 1 once the table is open, byte 0 if opening threw. The child then blocks reading the
    // release pipe until the parent closes its write end, so the table stays held for the holder's
    // lifetime.
    explicit TableHolder(const std::filesystem::path& table)
    {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            // Each side closes the pipe ends it does not use; if the child kept release[1] open,
            // its read on release would never see end of file.
            close(ready[0]);
            close(release[1]);
            char byte = 0;
            try {
                auto held = tables::DbfTable::open(table, tables::OpenMode::Exclusive);
                byte = 1;
                (void)!write(ready[1], &byte, 1);
                (void)!read(release[0], &byte, 1);
            } catch (...) {
                (void)!write(ready[1], &byte, 1);
            }
            // _exit skips the atexit handlers and static destructors the child inherited from the
            // parent, such as the test framework's.
            _exit(0);
        }
        // The parent keeps only the read end of ready and the write end of release.
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char byte = 0;
        // A read of 0 bytes means the child ended without writing; only byte 1 counts as held.
        held_ = read(ready[0], &byte, 1) == 1 && byte == 1;
        close(ready[0]);
    }
    ~TableHolder()
    {
        // Closing the write end gives the child end of file, so it returns, drops the table and
        // exits; waitpid then reaps it.
        close(release_);
        waitpid(pid_, nullptr, 0);
    }
    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

TEST_F(EarlierRun, TableHeldByAnotherProgramChangesNothing)
{
    // Each table is held in turn. The run must fail, name the held table in its message and leave
    // every file as it was, even though the other tables were writable.
    for (const char* table : {"ASIGNOMT", "PROFT", "ASIGT", "DIASHORAST2"}) {
        SCOPED_TRACE(table);
        TableHolder holder(scene.htemp() / (std::string(table) + ".DBF"));
        ASSERT_TRUE(holder.held());
        const std::string error = errorOf([&] { scene.run(); });
        EXPECT_NE(error, "(no error)");
        EXPECT_NE(error.find(table), std::string::npos) << error;
        expectTablesUnchanged();
    }
}

TEST_F(EarlierRun, UnwritableOrMissingDirectoryChangesNothing)
{
    {
        // The run is tried only inside this block; expectTablesUnchanged runs after unwritable is
        // destroyed.
        UnwritableFolder unwritable(scene.htemp());
        if (!unwritable.ok())
            SKIP_OR_FAIL("cannot make a folder unwritable here (root needs a file system with the immutable flag)");
        EXPECT_NE(errorOf([&] { scene.run(); }), "(no error)");
    }
    expectTablesUnchanged();

    auto request = scene.request();
    // A working directory that does not exist makes the run fail, and the run must not create it.
    request.workingDirectory = scene.htemp() / "NOEXISTE";
    EXPECT_NE(errorOf([&] { inbound::runInbound(request); }), "(no error)");
    EXPECT_FALSE(std::filesystem::exists(request.workingDirectory));
}

// A small file system mounted over the working directory, so that a big run fills it.
TEST(InboundRun, FullDiskChangesNothing)
{
    InboundScene scene;
    // Mounting needs root; the 96 KiB tmpfs holds the small school but not the 2000 teachers
    // written later.
    if (geteuid() != 0 || mount("tmpfs", scene.htemp().c_str(), "tmpfs", 0, "size=96k") != 0)
        SKIP_OR_FAIL("cannot mount a small file system here (needs root)");
    // Declared after scene, so it is destroyed first and the mount is detached before the
    // temporary folder is removed.
    struct Unmount {
        std::filesystem::path at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{scene.htemp()};

    scene.writeDocument(smallSchool);
    ASSERT_EQ(scene.run().outcome, inbound::InboundOutcome::Finished);
    // The snapshot is taken on the small file system itself.
    const auto before = inbound_test::snapshot(scene.htemp());

    Group teachers{"EMPLEADOS", {}};
    // Enough teacher rows to run out of the 96 KiB.
    for (int i = 0; i < 2000; ++i)
        teachers.records.push_back({"E" + std::to_string(i), "2001", "", "Nombre", "Apellido", std::to_string(i)});
    scene.writeDocument({teachers});
    EXPECT_NE(errorOf([&] { scene.run(); }), "(no error)");
    // A run that filled the disk must leave the small school's files exactly as they were.
    EXPECT_EQ(inbound_test::snapshot(scene.htemp()), before);
}

TEST(InboundRun, ReadsALevelTableWrittenByFreePascal)
{
    // LEVEL_TABLE_WRITER comes from the build and is empty when no Free Pascal compiler was found.
    const std::string writer = LEVEL_TABLE_WRITER;
    if (writer.empty())
        SKIP_OR_FAIL("Free Pascal was not found at build time");
    InboundScene scene;
    std::filesystem::remove(scene.levelTable());
    // The writer program gets the level table's path as its only argument and must exit with 0.
    ASSERT_EQ(std::system((writer + " " + scene.levelTable().string()).c_str()), 0);
    // Keys with leading zeros and of different lengths, matched against a table written by another
    // engine.
    scene.writeDocument({{"CURSOS_DEL_CENTRO", {{"3012", "1 ESO"}, {"000123", "2 Bach"}, {"77", "1 Ciclo"},
                                                {"5", "Otro"}}}});
    scene.run();
    // CURSO is the first character of the course name, so Otro gives O, and CLAVE keeps the key's
    // text with its leading zeros.
    EXPECT_EQ(scene.rows("CURSOST", {"NIVEL", "CURSO", "CLAVE", "ESTUD"}),
              (std::vector<Values>{{"ESO", "1", "3012", "Educacion Secundaria Obligatoria"},
                                   {"BACH", "2", "000123", "Bachillerato"},
                                   {"Niv", "1", "77", "Ciclo sin nivel"},
                                   {"Niv", "O", "5", ""}}));
}

}  // namespace
