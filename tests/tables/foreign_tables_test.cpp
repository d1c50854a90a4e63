// Tables other software wrote read right: python3-dbf's dBase III, FoxPro and Visual FoxPro tables
// (OEM text translated), a level 7 table written by Free Pascal's TDbf, and one written by GDAL.
#include "table_test_support.h"
#include "test_tools.h"
#include "dbf/dbf_table.h"

#include <gtest/gtest.h>

using namespace tables;
using tabletest::latin1;
using tabletest::quoted;
using tabletest::run;

namespace {

// Turns a build-time path macro into std::string so that + can join it.
std::string path(const char* p) { return p; }

// One table kind the Python script writes and what its first row must read as; extraField and
// extraText differ per kind.
struct ForeignCase {
    const char* kind;
    const char* name;      // UTF-8
    std::int64_t orden;
    const char* horas;     // as stored
    const char* extraField;
    const char* extraText;
};

class PythonDbfTables : public ::testing::TestWithParam<ForeignCase> {};

}  // namespace

TEST_P(PythonDbfTables, ReadWithTextInTheAnsiCodePage)
{
    SKIP_WITHOUT(PYTHON3_DBF);
    const ForeignCase& c = GetParam();
    tabletest::TempDir dir;
    const auto file = dir / "FOREIGN.DBF";
    // The script is given the kind ("db3", "fp" or "vfp") and the file to write.
    const auto written = run(quoted(path(PYTHON3_DBF)) + " " + quoted(path(TABLES_SCRIPTS_DIR) + "/dbf_write.py") + " "
                             + c.kind + " " + quoted(file));
    ASSERT_EQ(written.exitCode, 0) << written.output;

    // With 1252 the text comes back in Windows-1252 whatever code page the table holds, so the
    // UTF-8 expected names go through latin1.
    DbfTable t = DbfTable::open(file, OpenMode::Shared, 1252);
    // Field lookup ignores letter case, so "nombre" finds the field.
    const int nombre = t.fieldIndex("nombre"), orden = t.fieldIndex("ORDEN"), horas = t.fieldIndex("HORAS"),
              activo = t.fieldIndex("ACTIVO"), extra = t.fieldIndex(c.extraField);
    EXPECT_EQ(t.count(), 2u) << "the deleted row is not counted";
    ASSERT_FALSE(t.atEnd());
    EXPECT_EQ(t.text(nombre), latin1(c.name));
    EXPECT_EQ(t.integer(orden), c.orden);
    // The number text comes back as stored: "1.50" for db3 and fp, "1.5" for vfp.
    EXPECT_EQ(t.text(horas), c.horas);
    EXPECT_EQ(t.text(activo), "T");
    EXPECT_EQ(t.text(extra), c.extraText);
    t.next();
    ASSERT_FALSE(t.atEnd()) << "the deleted row is skipped, the blank one follows";
    EXPECT_EQ(t.text(nombre), "");
    EXPECT_EQ(t.integer(orden), 0) << "a blank number reads as 0";
    EXPECT_EQ(t.text(activo), "");
    t.next();
    EXPECT_TRUE(t.atEnd());
}

// Each instance is named after its kind.
INSTANTIATE_TEST_SUITE_P(Kinds, PythonDbfTables,
                         ::testing::Values(ForeignCase{"db3", "Íñigo Peña", 12, "1.50", "FECHA", "20240315"},
                                           ForeignCase{"fp", "Iñigo Güell", 12, "1.50", "FECHA", "20240315"},
                                           ForeignCase{"vfp", "Íñigo Peña", -12, "1.5", "PRECIO", "2.2500"}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST(ForeignTables, AppendingToAnOemTableStoresOemText)
{
    SKIP_WITHOUT(PYTHON3_DBF);
    SKIP_WITHOUT(PYTHON3_DBFREAD);
    tabletest::TempDir dir;
    const auto file = dir / "OEM.DBF";
    ASSERT_EQ(run(quoted(path(PYTHON3_DBF)) + " " + quoted(path(TABLES_SCRIPTS_DIR) + "/dbf_write.py") + " db3 " + quoted(file)).exitCode, 0);
    {
        DbfTable t = DbfTable::open(file, OpenMode::Exclusive, 1252);
        t.beginAppend();
        // The value is given in 1252 and converted to the table's code page when stored.
        t.setText(t.fieldIndex("NOMBRE"), latin1("Peña"));
        t.post();
        t.close();
    }
    const std::string bytes = tabletest::readFile(file);
    EXPECT_NE(bytes.find("Pe\xA4" "a"), std::string::npos) << "ñ is 0xA4 in code page 850";
    const auto dbfread = run(quoted(path(PYTHON3_DBFREAD)) + " " + quoted(path(TABLES_SCRIPTS_DIR) + "/dbfread_dump.py") + " " + quoted(file));
    // dbfread shows the appended row with its other four fields null, so the fields never set were
    // written blank.
    EXPECT_NE(dbfread.output.find("\nPeña|<null>|<null>|<null>|<null>"), std::string::npos) << dbfread.output;
}

TEST(ForeignTables, Level7TableWrittenByFreePascalTDbf)
{
    SKIP_WITHOUT(TABLES_TDBF_CHECK);
    tabletest::TempDir dir;
    const auto file = dir / "NIVELEX.DBF";
    const auto written = run(quoted(path(TABLES_TDBF_CHECK)) + " write-level7 " + quoted(file));
    ASSERT_EQ(written.exitCode, 0) << written.output;

    DbfTable t = DbfTable::open(file, OpenMode::Shared, 1252);
    const int key = t.fieldIndex("X_OFERTAMATRIG"), nivel = t.fieldIndex("NIVEL_ABREV"), estudio = t.fieldIndex("ESTUDIO"),
              peso = t.fieldIndex("PESO"), activo = t.fieldIndex("ACTIVO");
    struct Row {
        std::string key, nivel, estudio, peso, activo;
    };
    const std::vector<Row> expected = {
        {"3012", "ESO", latin1("Educación Secundaria Obligatoria"), "1.5", "T"},
        {"-7", "BACH", "Bachillerato", "-2.25", "F"},
        {"2147483647", "FP", latin1("Formación Profesional"), "0", "T"},
        {"", "VAC", "", "", ""},
    };
    for (const Row& row : expected) {
        ASSERT_FALSE(t.atEnd());
        EXPECT_EQ(t.text(key), row.key);
        EXPECT_EQ(t.text(nivel), row.nivel);
        EXPECT_EQ(t.text(estudio), row.estudio);
        EXPECT_EQ(t.text(peso), row.peso);
        EXPECT_EQ(t.text(activo), row.activo);
        t.next();
    }
    EXPECT_TRUE(t.atEnd());

    // locate on a level 7 binary integer compares the number, the 32-bit maximum included.
    ASSERT_TRUE(t.locate(key, -7));
    EXPECT_EQ(t.text(nivel), "BACH");
    EXPECT_EQ(t.integer(key), -7);
    ASSERT_TRUE(t.locate(key, 2147483647));
    EXPECT_EQ(t.text(nivel), "FP");
    EXPECT_FALSE(t.locate(key, 0)) << "a null integer is no zero";
    EXPECT_EQ(t.text(nivel), "FP") << "a failed locate leaves the cursor";
}

TEST(ForeignTables, TableWrittenByGdal)
{
    SKIP_WITHOUT(TABLES_OGR2OGR);
    tabletest::TempDir dir;
    // Ana's HORAS and the third row's NOMBRE are left empty in the CSV.
    tabletest::writeFile(dir / "cursos.csv", "NOMBRE,ORDEN,HORAS\n\"Íñigo Peña\",12,1.5\nAna,-3,\n,7,2.25\n");
    const auto written = run(quoted(path(TABLES_OGR2OGR)) + " -f \"ESRI Shapefile\" -oo AUTODETECT_TYPE=YES -lco ENCODING=CP1252 "
                             + quoted(dir / "out") + " " + quoted(dir / "cursos.csv"));
    ASSERT_EQ(written.exitCode, 0) << written.output;

    DbfTable t = DbfTable::open(dir / "out" / "CURSOS.DBF", OpenMode::Shared, 1252);  // GDAL wrote cursos.dbf
    const int nombre = t.fieldIndex("NOMBRE"), orden = t.fieldIndex("ORDEN"), horas = t.fieldIndex("HORAS");
    EXPECT_EQ(t.count(), 3u);
    EXPECT_EQ(t.text(nombre), latin1("Íñigo Peña"));
    EXPECT_EQ(t.integer(orden), 12);
    // HORAS goes through stod rather than being compared as text, so the number of decimals GDAL
    // writes does not matter.
    EXPECT_EQ(std::stod(t.text(horas)), 1.5);
    EXPECT_EQ(t.integer(horas), 2) << "1.5 rounds half to even";
    t.next();
    EXPECT_EQ(t.integer(orden), -3);
    EXPECT_EQ(t.text(horas), "");
    t.next();
    EXPECT_EQ(t.text(nombre), "");
    EXPECT_EQ(t.integer(orden), 7);
    // The search starts from the first row, so it goes back to Ana.
    EXPECT_TRUE(t.locate(orden, -3));
    EXPECT_EQ(t.text(nombre), "Ana");
}

// A table whose header names no code page (byte 29 is 0) but has a .cpg beside it, as shapefile tools
// write them: its text was read as if it were in the ANSI code page, and UTF-8 names came out mangled.
TEST(CodePageFile, NamesTheCodePageOfATableWithoutOne)
{
    const std::string pena1252 = "Pe\xF1" "a";
    struct Case {
        const char* cpgFile;  // "" for none
        const char* cpg;
        std::string stored;
        std::string read;  // in Windows-1252
    };
    // Without a .cpg the UTF-8 bytes come back as they are; .cpg names are matched ignoring letter
    // case and the trailing CR LF is dropped; the euro sign maps to 0x80, while a character 1252
    // cannot hold becomes '?'.
    const Case cases[] = {
        {"", "", "Pe\xC3\xB1" "a", "Pe\xC3\xB1" "a"},  // no .cpg: the bytes as they are
        {"NOMBRES.cpg", "UTF-8", "Pe\xC3\xB1" "a", pena1252},
        {"nombres.CPG", "utf8\r\n", "Pe\xC3\xB1" "a \xE2\x82\xAC \xE4\xB8\xAD", pena1252 + " \x80 ?"},
        {"NOMBRES.cpg", "1252", pena1252, pena1252},
        {"NOMBRES.cpg", "ANSI 1252", pena1252, pena1252},
        {"NOMBRES.cpg", "850", "Pe\xA4" "a", pena1252},
        {"NOMBRES.cpg", "cp850", "Pe\xA4" "a", pena1252},
        {"NOMBRES.cpg", "Windows-1251", "\xC4\xE0", "??"},  // Cyrillic, which 1252 cannot hold
        {"NOMBRES.cpg", "ISO-8859-1", pena1252, pena1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cpgFile) + " " + c.cpg);
        tabletest::TempDir dir;
        const auto file = dir / "NOMBRES.DBF";
        DbfTable::create(file, {"NOMBRES", {{"NOMBRE", FieldType::Character, 20}}, {}});
        {
            DbfTable t = DbfTable::open(file, OpenMode::Exclusive);
            t.beginAppend();
            t.setText(0, c.stored);
            t.post();
            t.close();
        }
        std::string bytes = tabletest::readFile(file);
        // Clearing byte 29 leaves the header naming no code page, so the .cpg beside it decides
        // how the text is read.
        bytes[29] = '\0';
        tabletest::writeFile(file, bytes);
        if (*c.cpgFile) tabletest::writeFile(dir / c.cpgFile, c.cpg);

        DbfTable t = DbfTable::open(file, OpenMode::Shared, 1252);
        EXPECT_EQ(t.text(0), c.read);
        // The filter value is c.read, in 1252, so the match is made on the converted text.
        t.setFilter(std::pair{0, c.read});
        EXPECT_EQ(t.count(), 1u) << "the filter compares the text as read";
    }
}
