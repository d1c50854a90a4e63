// The table operations the runs use: reading in order, filter and count, locate, whole numbers,
// index order, appending to a table again, and the errors that name the table and the field.
#include "table_test_support.h"
#include "dbf/dbf_table.h"

#include <gtest/gtest.h>

using namespace tables;
using tabletest::errorOf;

namespace {

// Integer DIA takes 11 bytes, so a row is 1 + 4 + 11 + 3 + 10 = 29 bytes, as
// AppendingAgainAfterReopening checks.
const TableSchema kSoluc{"SOLUC",
                         {{"PROF", FieldType::Character, 4},
                          {"DIA", FieldType::Integer},
                          {"HORA", FieldType::Character, 3},
                          {"ASIG", FieldType::Character, 10}},
                         {}};

struct SolucRow {
    const char* prof;
    int dia;
    const char* hora;
    const char* asig;
};

// Creates the table with default options and appends one row per entry; values shorter than their
// field are stored blank-padded.
void writeSoluc(const std::filesystem::path& file, const std::vector<SolucRow>& rows)
{
    DbfTable::create(file, kSoluc);
    DbfTable t = DbfTable::open(file, OpenMode::Exclusive);
    for (const SolucRow& r : rows) {
        t.beginAppend();
        t.setText(0, r.prof);
        t.setInteger(1, r.dia);
        t.setText(2, r.hora);
        t.setText(3, r.asig);
        t.post();
    }
    t.close();
}

// Walks with first and next until atEnd, so it follows the current filter and index order and
// leaves the cursor at the end.
std::vector<std::string> column(DbfTable& t, int field)
{
    std::vector<std::string> out;
    for (t.first(); !t.atEnd(); t.next()) out.push_back(t.text(field));
    return out;
}

}  // namespace

TEST(DbfTable, FilterPassesRowsWhoseTextEqualsExactly)
{
    tabletest::TempDir dir;
    // Rows 1, 3 and 5 hold ABC: "ABC " and "ABC" are the same bytes once padded to width 4, while
    // "abc" and "AB" differ.
    writeSoluc(dir / "SOLUC.DBF", {{"ABC", 1, "1", "MAT"},
                                   {"abc", 1, "2", "LEN"},
                                   {"ABC ", 2, "3", "FIS"},
                                   {"AB", 2, "4", "QUI"},
                                   {"ABC", 0, "", "ING"}});
    DbfTable t = DbfTable::open(dir / "SOLUC.DBF", OpenMode::Exclusive);
    EXPECT_EQ(t.count(), 5u);
    t.setFilter(std::make_pair(0, std::string("ABC")));
    EXPECT_EQ(t.count(), 3u) << "case matters; the trailing fill blank does not";
    EXPECT_EQ(column(t, 3), (std::vector<std::string>{"MAT", "FIS", "ING"}));
    t.setFilter(std::make_pair(0, std::string("O'N")));
    EXPECT_EQ(t.count(), 0u);
    // With no row passing the filter, atEnd is true.
    EXPECT_TRUE(t.atEnd());
    t.setFilter(std::nullopt);
    EXPECT_EQ(column(t, 3).size(), 5u);
}

TEST(DbfTable, ReadsTextWithoutFillBlanksAndCutsToTheWidth)
{
    tabletest::TempDir dir;
    // 45 characters go into a 40-character field.
    const std::string name45(45, 'n');
    DbfTable::create(dir / "T.DBF", {"T", {{"CLAVE", FieldType::Character, 10}, {"NOMBRE", FieldType::Character, 40}}, {}});
    {
        // Shared mode still allows appending.
        DbfTable t = DbfTable::open(dir / "T.DBF", OpenMode::Shared);
        t.beginAppend();
        t.setText(0, "ab");
        t.setText(1, name45);
        t.post();
        t.close();
    }
    DbfTable t = DbfTable::open(dir / "T.DBF", OpenMode::Shared);
    EXPECT_EQ(t.text(0), "ab");
    // setText cut the value at the width, and text returns the 40 stored characters with no fill
    // blanks.
    EXPECT_EQ(t.text(1), name45.substr(0, 40));
}

TEST(DbfTable, LocateFindsTheFirstRowHoldingTheWholeNumber)
{
    tabletest::TempDir dir;
    // Row A holds 007 in HORA; rows B and C hold 7 in DIA.
    writeSoluc(dir / "SOLUC.DBF", {{"A", 5, "007", "first"}, {"B", 7, "7", "second"}, {"C", 7, "x", "third"}});
    DbfTable t = DbfTable::open(dir / "SOLUC.DBF", OpenMode::Shared);
    ASSERT_TRUE(t.locate(1, 7));
    EXPECT_EQ(t.text(3), "second");
    t.next();
    EXPECT_EQ(t.text(3), "third") << "reading goes on from the row found";
    // The search starts from the first row, not from the cursor: the cursor is on "third", yet
    // "first" is found through its HORA text.
    ASSERT_TRUE(t.locate(2, 7)) << "a text field holding 007 equals 7";
    EXPECT_EQ(t.text(3), "first");
    EXPECT_FALSE(t.locate(1, 6));
    // A failed locate leaves the cursor on the row it was on.
    EXPECT_EQ(t.text(3), "first");
}

TEST(DbfTable, WholeNumbersAndTheConversionError)
{
    tabletest::TempDir dir;
    // HORA "9:5" and ASIG 0xF1 followed by "1" cannot be read as whole numbers.
    writeSoluc(dir / "SOLUC.DBF", {{"A", 3, "12", "x"}, {"B", 0, "9:5", "\xF1" "1"}});
    // The 1252 here is the code page the error message converts 0xF1 from into UTF-8.
    DbfTable t = DbfTable::open(dir / "SOLUC.DBF", OpenMode::Shared, 1252);
    EXPECT_EQ(t.integer(1), 3);
    EXPECT_EQ(t.integer(2), 12);
    t.next();
    EXPECT_EQ(t.integer(1), 0);
    EXPECT_EQ(errorOf([&] { t.integer(2); }), "'9:5' no es un valor entero válido");
    EXPECT_EQ(errorOf([&] { t.integer(3); }), "'ñ1' no es un valor entero válido") << "the text in UTF-8";
}

TEST(DbfTable, MissingTablesAndFieldsAreNamed)
{
    tabletest::TempDir dir;
    EXPECT_EQ(errorOf([&] { DbfTable::open(dir / "SOLUC.DBF", OpenMode::Exclusive); }), "No existe la tabla SOLUC.DBF");
    writeSoluc(dir / "SOLUC.DBF", {});
    DbfTable t = DbfTable::open(dir / "SOLUC.DBF", OpenMode::Exclusive);
    EXPECT_EQ(errorOf([&] { t.fieldIndex("AULA"); }), "La tabla SOLUC.DBF no tiene el campo AULA");
    EXPECT_FALSE(t.hasField("AULA"));
    EXPECT_EQ(t.fieldIndex("prof"), 0) << "field names ignore case";
    EXPECT_TRUE(t.atEnd());
    EXPECT_EQ(t.count(), 0u);
    // Reading with the cursor at the end gives blank text rather than an error.
    EXPECT_EQ(t.text(0), "") << "an empty table reads blank";
    EXPECT_EQ(errorOf([&] { t.setIndexOrder("ORDEN"); }), "La tabla SOLUC.DBF no tiene el índice ORDEN");
    EXPECT_EQ(errorOf([&] {
                  // The folder "none" does not exist, and the message names both the file and the
                  // folder.
                  DbfTable::create(dir / "none" / "X.DBF", kSoluc);
              }),
              "No se puede crear la tabla X.DBF en la carpeta " + (dir / "none").string());
}

TEST(DbfTable, FileNamesIgnoreLetterCase)
{
    tabletest::TempDir dir;
    // On such file systems the name matching of DbfTable cannot be told apart from the system's
    // own.
    if (tabletest::namesIgnoreCase(dir.path()))
        GTEST_SKIP() << "the file system ignores letter case itself (Windows)";
    writeSoluc(dir / "soluc.dbf", {{"A", 1, "1", "x"}});
    // A name in other letter case finds the lower-case file, and tableName gives the name as it is
    // on disk.
    DbfTable t = DbfTable::open(dir / "SOLUC.DBF", OpenMode::Shared);
    EXPECT_EQ(t.tableName(), "soluc.dbf");
    EXPECT_EQ(t.count(), 1u);
    t.close();
    DbfTable::create(dir / "SOLUC.DBF", kSoluc);  // replaces the table whatever the case of its name
    EXPECT_EQ(DbfTable::open(dir / "Soluc.Dbf", OpenMode::Shared).count(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "SOLUC.DBF") && std::filesystem::exists(dir / "soluc.dbf"));
}

TEST(DbfTable, AppendingAgainAfterReopening)
{
    tabletest::TempDir dir;
    writeSoluc(dir / "SOLUC.DBF", {{"A", 1, "1", "x"}, {"B", 2, "2", "y"}});
    {
        DbfTable t = DbfTable::open(dir / "SOLUC.DBF", OpenMode::Shared);
        EXPECT_EQ(column(t, 0), (std::vector<std::string>{"A", "B"}));
        t.beginAppend();
        t.setText(0, "C");
        t.post();
        EXPECT_EQ(column(t, 0), (std::vector<std::string>{"A", "B", "C"})) << "appended rows read before close";
    }  // the destructor closes
    const std::string bytes = tabletest::readFile(dir / "SOLUC.DBF");
    // The header is 32 + 4 × 32 + 1 = 161 and a row 29, so three rows give 161 + 87 + 1 = 249
    // bytes.
    const std::size_t header = 32 + 4 * 32 + 1, row = 1 + 4 + 11 + 3 + 10;
    EXPECT_EQ(bytes.size(), header + 3 * row + 1);
    // Only the low byte of the four-byte row count is checked, which 3 fits.
    EXPECT_EQ(bytes[4], 3) << "row count in the header";
    EXPECT_EQ(bytes.back(), '\x1A');
    // Appending replaced the old end mark instead of leaving it before the new row.
    EXPECT_EQ(bytes.find('\x1A'), bytes.size() - 1) << "one end mark only";
}

TEST(DbfTable, ValuesThatDoNotFitAreErrorsNamingFieldAndTable)
{
    tabletest::TempDir dir;
    writeSoluc(dir / "SOLUC.DBF", {});
    DbfTable t = DbfTable::open(dir / "SOLUC.DBF", OpenMode::Shared);
    // Setters need beginAppend first.
    EXPECT_EQ(errorOf([&] { t.setText(0, "x"); }), "La tabla SOLUC.DBF no tiene ninguna fila nueva en curso");
    t.beginAppend();
    // 12 digits do not fit the 11 characters of DIA.
    EXPECT_EQ(errorOf([&] { t.setInteger(1, 123456789012); }), "El valor 123456789012 no cabe en el campo DIA de la tabla SOLUC.DBF");
    EXPECT_EQ(errorOf([&] { t.setLogical(0, true); }), "El campo PROF de la tabla SOLUC.DBF no admite ese tipo de valor");
    EXPECT_EQ(errorOf([&] { t.setText(1, "doce"); }), "'doce' no es un valor numérico válido");
}

TEST(DbfTable, IndexOrderFollowsRowsAppendedBeforeClose)
{
    tabletest::TempDir dir;
    const TableSchema schema{"D2", {{"NOMBRE", FieldType::Character, 3}, {"ORDEN", FieldType::Integer}}, {{"ORDEN", "ORDEN"}}};
    DbfTable::create(dir / "D2.DBF", schema);
    DbfTable t = DbfTable::open(dir / "D2.DBF", OpenMode::Shared);
    // These are records 1 to 5: ORDEN 10 is in records 2 and 5, and 30 in records 1 and 3.
    const std::vector<std::pair<const char*, int>> rows = {{"c", 30}, {"a", 10}, {"d", 30}, {"b", 20}, {"e", 10}};
    for (const auto& [name, orden] : rows) {
        t.beginAppend();
        t.setText(0, name);
        t.setInteger(1, orden);
        t.post();
    }
    t.setIndexOrder("orden");
    // Ascending ORDEN, equal keys in record order: a and e (10), b (20), c and d (30); the
    // lower-case tag name still finds ORDEN.
    EXPECT_EQ(column(t, 0), (std::vector<std::string>{"a", "e", "b", "c", "d"}));
    t.setFilter(std::make_pair(0, std::string("d")));
    EXPECT_EQ(column(t, 0), (std::vector<std::string>{"d"})) << "filter and index order together";
    t.setFilter(std::nullopt);
    // In index order, b (20) is followed by c.
    ASSERT_TRUE(t.locate(1, 20));
    t.next();
    EXPECT_EQ(t.text(0), "c") << "locate positions the cursor within the index order";
    // An empty name goes back to record order.
    t.setIndexOrder("");
    EXPECT_EQ(column(t, 0), (std::vector<std::string>{"c", "a", "d", "b", "e"}));
}

TEST(DbfTable, AHeaderNamingAMissingIndexIsClearedOnAppend)
{
    tabletest::TempDir dir;
    const TableSchema schema{"D2", {{"ORDEN", FieldType::Integer}}, {{"ORDEN", "ORDEN"}}};
    DbfTable::create(dir / "D2.DBF", schema);
    // Removing the .MDX leaves byte 28 of the header set while no index file exists.
    std::filesystem::remove(dir / "D2.MDX");
    {
        DbfTable t = DbfTable::open(dir / "D2.DBF", OpenMode::Shared);
        EXPECT_EQ(errorOf([&] { t.setIndexOrder("ORDEN"); }), "La tabla D2.DBF no tiene el índice ORDEN");
        t.beginAppend();
        t.setInteger(0, 1);
        t.post();
        t.close();
    }
    EXPECT_EQ(tabletest::readFile(dir / "D2.DBF")[28], 0) << "readers refuse a header that promises a missing index";
}
