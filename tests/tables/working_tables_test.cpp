// The working table store: the recreate procedure and its deviations, file names in any case, and
// staging, whose commit replaces the live tables all at once or, failing part-way, not at all.
#include "table_test_support.h"
#include "tables/table_replacement.h"
#include "tables/working_tables.h"

#include <gtest/gtest.h>

#include <map>

using namespace tables;
using tabletest::errorOf;
using tabletest::readFile;
using tabletest::writeFile;

namespace {

// Every file of a folder (not its subfolders) with its bytes.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir)
{
    // Unlike workingSet, this keeps hidden ".tessaro-" files, so a journal or lock file left
    // behind makes a comparison fail.
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) files[e.path().filename().string()] = readFile(e.path());
    return files;
}

std::vector<std::string> folders(const std::filesystem::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_directory()) out.push_back(e.path().filename().string());
    return out;
}

void appendText(WorkingTables& store, const std::string& table, const std::string& text)
{
    // Appends one row whose first field is text and closes the table before returning.
    DbfTable t = store.open(table, OpenMode::Shared);
    t.beginAppend();
    t.setText(0, text);
    t.post();
    t.close();
}

std::string firstText(const WorkingTables& store, const std::string& table)
{
    DbfTable t = store.open(table, OpenMode::Shared);
    // A table with no rows gives "(empty)" instead of reading field 0.
    return t.atEnd() ? "(empty)" : t.text(0);
}

}  // namespace

TEST(WorkingTables, RecreateLeavesNoStaleIndexAndFindsNamesInAnyCase)
{
    tabletest::TempDir dir;
    // On such a file system the lower-case files written below would be the same files as the
    // upper-case names, and the test could not tell which name the store chose.
    if (tabletest::namesIgnoreCase(dir.path()))
        GTEST_SKIP() << "the file system ignores letter case itself (Windows)";
    WorkingTables store(dir.path(), 1252);
    writeFile(dir / "asignomt.mdx", "stale index of a table deleted by hand");
    writeFile(dir / "proft.dbf", "an old table in lower case");
    // An existing file is found under its own lower-case name; a missing one is named in upper
    // case with the extension given.
    EXPECT_EQ(store.file("PROFT"), dir / "proft.dbf");
    EXPECT_EQ(store.file("AULAT", "MDX"), dir / "AULAT.MDX");
    EXPECT_TRUE(store.exists("Proft"));

    store.recreate(schema::asignomt());
    store.recreate(schema::proft());
    // Recreating removed both the stale lower-case index and the lower-case table, leaving only
    // upper-case files.
    EXPECT_EQ(snapshot(dir.path()).count("asignomt.mdx"), 0u);
    EXPECT_EQ(snapshot(dir.path()).count("proft.dbf"), 0u);
    // Byte 28 of a dBASE header is the production index flag. It is 0 for ASIGNOMT, which has no
    // index, and 1 below for DIASHORAST2, whose schema has one.
    EXPECT_EQ(readFile(dir / "ASIGNOMT.DBF")[28], 0);
    EXPECT_EQ(store.open("PROFT", OpenMode::Exclusive).count(), 0u);

    store.recreate(schema::diashorast2());
    EXPECT_EQ(readFile(dir / "DIASHORAST2.DBF")[28], 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "DIASHORAST2.MDX"));
    store.remove("DIASHORAST2");
    EXPECT_FALSE(store.exists("DIASHORAST2"));
    // remove deletes the index file along with the table.
    EXPECT_FALSE(std::filesystem::exists(dir / "DIASHORAST2.MDX"));
}

TEST(WorkingTables, PeriodosIsReplacedWithoutDeletingItsIndexFile)
{
    tabletest::TempDir dir;
    WorkingTables store(dir.path(), 1252);
    // An existing PERIODOS with another field, OTRO. create must give it the new layout but leave
    // PERIODOS.MDX byte for byte.
    DbfTable::create(dir / "PERIODOS.DBF", {"PERIODOS", {{"OTRO", FieldType::Integer}}, {}});
    writeFile(dir / "PERIODOS.MDX", "left alone");
    store.create(schema::periodos());
    DbfTable t = store.open("PERIODOS", OpenMode::Shared);
    EXPECT_TRUE(t.hasField("FECINI"));
    EXPECT_FALSE(t.hasField("OTRO"));
    EXPECT_EQ(readFile(dir / "PERIODOS.MDX"), "left alone");
}

TEST(WorkingTables, EveryTableOfTheRunHasItsSchema)
{
    // Names, order, types and widths as Horvane expects them.
    const std::map<std::string, std::string> expected = {
        {"ASIGNOMT", "COD C4,CODLARGO C8,NOMBRE C40,MATERIA C8,CODTAREA C12,ESTAREA L"},
        {"PROFT", "ABREV C4,NOMBRE C40,DEPART C40,DNI I,X_EMPLEADO C10,F_TOMAPOS C10"},
        {"AULAT", "ABREV C4,NOMBRE C40,EDIFICIO C1,MAXALUM I,DEPCENTRO C10"},
        {"CURSOST", "ABREV C3,TURNO C1,NIVEL C5,CURSO C3,CLAVE C10,ESTUD C40"},
        {"GRUPOST", "ABREV C4,TURNO C1,NIVEL C5,CURSO C3,GRUPO C2,CLAVE C10,CLAVECURSO C10,DESCRIP C40"},
        {"ASIGT", "CASIG C4,CPROF C4,CGRUP C4,CAULA C4,TURNO C1,NIVEL C5,CURSO C3,GRUPO C2,HORAS F,SESIONES C20,"
                  "CLAVE C10,CLAVECURSO C10,CTAREA C4"},
        {"DIASHORAST", "DIHO C10,CODDIHO C10,DIA C20,TEXTODIA C20,HORA C8,TEXTOHOR C15,HORADESDE C8,HORAHASTA C8,MINUTOS C8"},
        {"DIASHORAST2", "DIHO C10,CODDIHO C10,DIA C20,TEXTODIA C20,HORA C8,TEXTOHOR C15,HORADESDE C8,HORAHASTA C8,"
                        "MINUTOS C8,ORDEN I"},
        {"PERIODOS", "CJORNADA C10,JORNADA C40,FECINI C10,FECFIN C10"},
    };
    std::vector<std::string> order;
    // Each schema becomes "NAME C<width>" for character fields and a bare letter for the others,
    // joined by commas. One string then checks names, order, types and widths at once.
    for (const TableSchema* s : schema::all()) {
        order.push_back(s->name);
        std::string fields;
        for (const FieldDef& f : s->fields) {
            if (!fields.empty()) fields += ",";
            fields += f.name + " ";
            switch (f.type) {
            case FieldType::Character: fields += "C" + std::to_string(f.width); break;
            case FieldType::Integer: fields += "I"; break;
            case FieldType::Float: fields += "F"; break;
            case FieldType::Logical: fields += "L"; break;
            case FieldType::Numeric: fields += "N"; break;
            }
        }
        EXPECT_EQ(fields, expected.at(s->name)) << s->name;
        // Only DIASHORAST2 may carry an index.
        EXPECT_EQ(s->indexes.size(), s->name == "DIASHORAST2" ? 1u : 0u) << s->name;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"ASIGNOMT", "PROFT", "AULAT", "CURSOST", "GRUPOST", "ASIGT", "DIASHORAST",
                                               "DIASHORAST2", "PERIODOS"}));
    EXPECT_EQ(schema::diashorast2().indexes[0].name, "ORDEN");
    EXPECT_EQ(schema::diashorast2().indexes[0].field, "ORDEN");
}

class Staging : public ::testing::Test {
protected:
    // The live folder gets a stale lower-case index, a lower-case table, non-table bytes in
    // PERIODOS and JORNADAS, and SOLUC.DBF, which no commit names. before records all of it.
    void SetUp() override
    {
        live.recreate(schema::asignomt());
        appendText(live, "ASIGNOMT", "OLD");
        writeFile(dir / "asignomt.mdx", "stale");
        writeFile(dir / "proft.dbf", "old teachers, lower case");
        live.recreate(schema::diashorast2());
        appendText(live, "DIASHORAST2", "OLD");
        writeFile(dir / "PERIODOS.DBF", "old periods");
        writeFile(dir / "PERIODOS.MDX", "index of old periods");
        writeFile(dir / "JORNADAS.DBF", "to be removed");
        writeFile(dir / "SOLUC.DBF", "Horvane's, never touched");
        before = snapshot(dir.path());
    }

    // Stages all four tables, each with one "NEW" row. As in convert, PERIODOS goes through
    // create.
    void build(StagingArea& area)
    {
        WorkingTables& s = area.staging();
        for (const TableSchema* schema : {&schema::asignomt(), &schema::proft(), &schema::diashorast2()}) {
            s.recreate(*schema);
            appendText(s, schema->name, "NEW");
        }
        s.create(schema::periodos());
        appendText(s, "PERIODOS", "NEW");
    }

    const std::vector<std::string> tables = {"ASIGNOMT", "PROFT", "DIASHORAST2", "PERIODOS"};
    // dir is declared before live, so the folder exists when live is built from its path.
    tabletest::TempDir dir;
    WorkingTables live{dir.path(), 1252};
    std::map<std::string, std::string> before;
};

TEST_F(Staging, CommitReplacesTheLiveTablesAtOnceAndKeepsTheOldOnes)
{
    std::filesystem::path kept;
    {
        StagingArea area(live);
        build(area);
        // snapshot reads files only, so the staging subfolder does not show here.
        EXPECT_EQ(snapshot(dir.path()), before) << "nothing changes before the commit";
        // area is destroyed at the end of the block, before the folder is inspected.
        kept = area.commit(tables, {"JORNADAS"}, {"PERIODOS"});
    }
    const auto after = snapshot(dir.path());
    std::vector<std::string> names;
    for (const auto& [name, bytes] : after) names.push_back(name);
    // The map sorts the names. The lower-case files and JORNADAS.DBF are gone; PERIODOS.MDX and
    // SOLUC.DBF remain.
    EXPECT_EQ(names, (std::vector<std::string>{"ASIGNOMT.DBF", "DIASHORAST2.DBF", "DIASHORAST2.MDX", "PERIODOS.DBF",
                                               "PERIODOS.MDX", "PROFT.DBF", "SOLUC.DBF"}));
    for (const std::string& t : tables) EXPECT_EQ(firstText(live, t), "NEW") << t;
    EXPECT_EQ(after.at("PERIODOS.MDX"), "index of old periods");
    EXPECT_EQ(after.at("SOLUC.DBF"), before.at("SOLUC.DBF"));
    EXPECT_EQ(folders(dir.path()), std::vector<std::string>{"Tablas anteriores"}) << "no staging folder stays behind";
    DbfTable d2 = live.open("DIASHORAST2", OpenMode::Shared);
    // Reading through the ORDEN index proves the live MDX belongs to the new table.
    d2.setIndexOrder("ORDEN");
    EXPECT_EQ(d2.text(0), "NEW") << "the index came along with its table";

    // Every replaced file is kept as it was; nothing that stayed live is copied.
    EXPECT_EQ(kept.parent_path(), dir / "Tablas anteriores");
    // The kept copy holds the old bytes of every file that moved out: all of before except
    // SOLUC.DBF and PERIODOS.MDX, plus the run-order file, "1\n" for a first run.
    std::map<std::string, std::string> replaced = before;
    replaced.erase("SOLUC.DBF");
    replaced.erase("PERIODOS.MDX");
    replaced[".tessaro-run-order"] = "1\n";  // the first run kept here
    EXPECT_EQ(snapshot(kept), replaced);
}

TEST_F(Staging, AnUncommittedRunLeavesEverythingAsItWas)
{
    {
        StagingArea area(live);
        build(area);
    }
    // Destroying an uncommitted area leaves every live file as it was and no folder behind.
    EXPECT_EQ(snapshot(dir.path()), before);
    EXPECT_TRUE(folders(dir.path()).empty());
}

TEST_F(Staging, AFailureAtAnyMoveRestoresTheOldTables)
{
    StagingArea area(live);
    build(area);
    const auto aside = dir / ".aside";
    // The plan is built directly with a named aside folder, so each rename can be failed on its
    // own.
    const ReplacementPlan plan = planReplacement(dir.path(), area.staging().directory(), aside, tables, {"JORNADAS"}, {"PERIODOS"});
    const std::size_t moves = plan.moveAside.size() + plan.moveIn.size();
    ASSERT_EQ(moves, 7u + 5u) << "aside: ASIGNOMT.DBF, asignomt.mdx, proft.dbf, DIASHORAST2.DBF/.MDX, PERIODOS.DBF, JORNADAS.DBF";
    const auto staged = snapshot(area.staging().directory());
    // The first rename puts the journal in place; the moves follow.
    for (std::size_t failAt = 1; failAt <= moves; ++failAt) {
        SCOPED_TRACE("failing move " + std::to_string(failAt));
        std::string error;
        {
            // Rename 1 puts the journal in place, so 1 + failAt fails move number failAt and no
            // other.
            tabletest::FaultInjector fault(1 + failAt, false, text::FileOperation::Rename);
            error = errorOf([&] { executeReplacement(plan); });
        }
        // Moves 1 to 7 are moveAside entries and later ones are moveIn entries. failAt 8 gives
        // moveIn[0], whose destination is the live folder.
        const std::string failed = (failAt <= 7 ? plan.moveAside[failAt - 1].from : plan.moveIn[failAt - 8].from).string();
        EXPECT_EQ(error, "No se han podido reemplazar las tablas de trabajo (No se puede mover el archivo " + failed + " a "
                             + (failAt <= 7 ? aside : dir.path()).string() + "); las tablas anteriores siguen en su sitio");
        // After every failure the live folder, the staged files and the missing aside folder must
        // match the start, so the same plan can be tried again.
        EXPECT_EQ(snapshot(dir.path()), before);
        EXPECT_EQ(snapshot(area.staging().directory()), staged);
        EXPECT_FALSE(std::filesystem::exists(aside));
    }
    // After twelve failed attempts the untouched plan still goes through.
    executeReplacement(plan);
    EXPECT_EQ(firstText(live, "PROFT"), "NEW");
}

TEST_F(Staging, OldTablesThatCannotGoBackStayInTheAsideFolderUntilTheNextStart)
{
    StagingArea area(live);
    build(area);
    const auto aside = dir / ".aside";
    const ReplacementPlan plan = planReplacement(dir.path(), area.staging().directory(), aside, tables, {"JORNADAS"}, {"PERIODOS"});
    std::string error;
    {
        // keepFailing from rename 5 fails moveAside[3] and every rename after it, including those
        // that would move the first three files back.
        tabletest::FaultInjector diskGone(1 + 4, true, text::FileOperation::Rename);
        error = errorOf([&] { executeReplacement(plan); });
    }
    EXPECT_EQ(error, "No se han podido reemplazar las tablas de trabajo (No se puede mover el archivo " + plan.moveAside[3].from.string()
                         + " a " + aside.string() + "); algunas tablas anteriores han quedado en la carpeta " + aside.string()
                         + " y volverán a su sitio la próxima vez que se abra el programa");
    // The three files already moved aside are all still there.
    EXPECT_EQ(snapshot(aside).size(), 3u) << "nothing that was moved aside is lost";
    // Recovery moves them back. workingSet skips the hidden journal and lock files, so the result
    // equals before.
    EXPECT_EQ(recoverInterruptedReplacement(dir.path()),
              "Una conversión anterior se interrumpió mientras reemplazaba las tablas de trabajo; se han devuelto a su "
              "sitio las tablas que había antes de ella");
    EXPECT_EQ(tabletest::workingSet(dir.path()), before);
    EXPECT_FALSE(std::filesystem::exists(aside));
}

TEST_F(Staging, ALiveTableInUseStopsTheCommitBeforeAnythingMoves)
{
    StagingArea area(live);
    build(area);
    // flock locks belong to each open file description, so a second handle in this process
    // conflicts just as another program's would.
    DbfTable held = live.open("DIASHORAST2", OpenMode::Shared);  // another program's handle, as far as flock() can tell
    EXPECT_EQ(errorOf([&] { area.commit(tables, {"JORNADAS"}, {"PERIODOS"}); }), "La tabla DIASHORAST2.DBF está en uso por otro programa");
    held.close();
    // The refused commit moved nothing; once the handle is closed the same area commits.
    EXPECT_EQ(snapshot(dir.path()), before);
    area.commit(tables, {"JORNADAS"}, {"PERIODOS"});
    EXPECT_EQ(firstText(live, "DIASHORAST2"), "NEW");
}

TEST(StagingArea, NeedsAnExistingWorkingDirectory)
{
    tabletest::TempDir dir;
    // HTEMP is never created. The store itself can be built, but the staging area refuses it.
    WorkingTables missing(dir / "HTEMP", 1252);
    EXPECT_EQ(errorOf([&] { StagingArea area(missing); }), "No existe la carpeta de las tablas de trabajo " + (dir / "HTEMP").string());
}

// A failure names its cause where the user can act on it (a full disk, a denied access, a read-only file
// system), and only then: the system's own text would not be in Spanish.
TEST_F(Staging, AFailedFileOperationNamesACauseTheUserCanActOn)
{
    using text::FileOperation;
    const std::string folder = dir.path().string();
    const std::string notReplaced = "No se han podido reemplazar las tablas de trabajo (";
    const std::string oldStay = "); las tablas anteriores siguen en su sitio";
    const struct {
        FileOperation operation;
        std::errc cause;
        std::string message;
    } cases[] = {
        {FileOperation::Create, std::errc::permission_denied,
         "No se puede escribir en la carpeta de las tablas de trabajo " + folder + ": acceso denegado"},
        {FileOperation::Create, std::errc::io_error, "No se puede escribir en la carpeta de las tablas de trabajo " + folder},
        {FileOperation::Write, std::errc::no_space_on_device, "No se puede escribir en la tabla ASIGNOMT.DBF: disco lleno"},
        {FileOperation::Write, std::errc::operation_not_permitted,
         "No se puede escribir en la tabla ASIGNOMT.DBF: acceso denegado"},
        {FileOperation::Sync, std::errc::read_only_file_system,
         notReplaced + "No se puede escribir en la tabla ASIGNOMT.DBF: sistema de archivos de solo lectura" + oldStay},
        {FileOperation::Rename, std::errc::no_space_on_device,
         notReplaced + "No se puede escribir en la carpeta " + folder + ": disco lleno" + oldStay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::string error;
        {
            // Fails only the first operation of the case's kind, with the case's cause.
            tabletest::FaultInjector fault(1, false, c.operation, std::make_error_code(c.cause));
            // The area lives inside the lambda, so errors from its construction, build or commit
            // all reach errorOf, and it is destroyed before the folder is checked.
            error = errorOf([&] {
                StagingArea area(live);
                build(area);
                area.commit(tables, {"JORNADAS"}, {"PERIODOS"});
            });
        }
        // Create and Write fail while staging and give the bare message; Sync and Rename fail in
        // the commit and are wrapped. With io_error the message names no cause.
        EXPECT_EQ(error, c.message);
        // In every case the live folder is exactly as it was before.
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}
