// Other dBase software reads what the engine writes: python3-dbfread and GDAL's ogrinfo read every
// working table, Perl's XBase::Index and Free Pascal's TDbf walk the ORDEN index, TDbf reads level 7.
#include "table_test_support.h"
#include "test_tools.h"
#include "tables/working_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <sstream>

using namespace tables;
using tabletest::quoted;
using tabletest::run;

namespace {

// The words mix accented letters, Ñ and Ü with plain text, and include one long phrase, so that
// writing in code page 1252 and cutting to a field width are both tested.
const std::vector<std::string> kWords = {"Matemáticas", "Lengua Castellana y Literatura en español avanzado", "Ñandú",
                                         "Educación Física", "Ü", "Tecnología"};

// Counts characters, not bytes, by treating any byte at 0xC0 or above as the start of a two-byte
// sequence, which fits these Latin-1 words. Example: cutUtf8("Ñandú", 3) advances i by 2, 1 and 1
// and gives "Ñan". Trailing spaces are dropped because readers strip the padding.
std::string cutUtf8(const std::string& utf8, int characters)
{
    std::size_t i = 0;
    for (int n = 0; i < utf8.size() && n < characters; ++n) i += (static_cast<unsigned char>(utf8[i]) >= 0xC0) ? 2 : 1;
    std::string s = utf8.substr(0, i);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Four decimals matches the N 20 4 layout of Float fields. Example: -1.5 becomes "-1.5000".
std::string fixed4(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// One cell of the typical rows: what is written, and how an independent reader shows it.
struct Cell {
    // When blank is true, fill calls no setter, so the field stays empty in the table.
    bool blank = true;
    std::string text;  // UTF-8, as the reader should show it
    std::int64_t whole = 0;
    double real = 0;
    bool logical = false;
};

// Three rows per table: two full ones and one with only its first field set.
std::vector<std::vector<Cell>> typicalRows(const TableSchema& schema)
{
    std::vector<std::vector<Cell>> rows;
    for (int r = 0; r < 3; ++r) {
        std::vector<Cell> row;
        for (std::size_t i = 0; i < schema.fields.size(); ++i) {
            const FieldDef& f = schema.fields[i];
            Cell c;
            // Row 2 sets only field 0; every later field of that row is blank.
            c.blank = r == 2 && i > 0;
            const int k = static_cast<int>(i);
            switch (f.type) {
            case FieldType::Character:
                // The word index is (r*3 + k) mod 6. Example: row 1, field 2 gives 5, which is
                // "Tecnología".
                c.text = kWords[static_cast<std::size_t>(r * 3 + k) % kWords.size()];
                break;
            case FieldType::Integer:
            case FieldType::Numeric:
                // This gives both negative and positive values. Examples: r=0, k=0 gives -500;
                // r=2, k=1 gives 3000 - 37 - 1500 = 1463.
                c.whole = (r + 1) * 1000 - k * 37 - 1500;
                break;
            case FieldType::Float:
                // Examples: r=0, k=0 gives -1.5; r=2, k=3 gives 5.5 - 1.5 + 3 = 7.
                c.real = r * 2.75 - 1.5 + k;
                break;
            case FieldType::Logical:
                // Rows 0 and 2 get true; row 1 gets false.
                c.logical = r % 2 == 0;
                break;
            }
            row.push_back(c);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void fill(WorkingTables& store, const TableSchema& schema, const std::vector<std::vector<Cell>>& rows)
{
    // Each row is appended and posted on its own. Text goes through tabletest::latin1 because the
    // store was made with code page 1252, while the expectations are kept in UTF-8.
    DbfTable t = store.open(schema.name, OpenMode::Exclusive);
    for (const auto& row : rows) {
        t.beginAppend();
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row[i].blank) continue;
            const int f = static_cast<int>(i);
            switch (schema.fields[i].type) {
            case FieldType::Character: t.setText(f, tabletest::latin1(row[i].text)); break;
            case FieldType::Integer: case FieldType::Numeric: t.setInteger(f, row[i].whole); break;
            case FieldType::Float: t.setFloat(f, row[i].real); break;
            case FieldType::Logical: t.setLogical(f, row[i].logical); break;
            }
        }
        t.post();
    }
    t.close();
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The physical form of the schema as dbfread lists it.
std::vector<std::string> expectedFields(const TableSchema& schema)
{
    // The first line is the encoding the dump reports. After it comes one line per field, in the
    // physical types the engine writes: Integer as N 11 0, Float as N 20 4, Logical as L 1 0.
    std::vector<std::string> out{"encoding cp1252"};
    for (const FieldDef& f : schema.fields) {
        switch (f.type) {
        case FieldType::Character: out.push_back("field " + f.name + " C " + std::to_string(f.width) + " 0"); break;
        case FieldType::Integer: out.push_back("field " + f.name + " N 11 0"); break;
        case FieldType::Float: out.push_back("field " + f.name + " N 20 4"); break;
        case FieldType::Logical: out.push_back("field " + f.name + " L 1 0"); break;
        case FieldType::Numeric: break;
        }
    }
    return out;
}

// Builds one dump line with fields joined by "|". A blank text field shows as nothing, while any
// other blank shows as "<null>". Example: for a Character field followed by an Integer field, row
// 2 gives "Matemáticas|<null>"; the word is cut to the field's width.
std::string dbfreadRow(const TableSchema& schema, const std::vector<Cell>& row)
{
    std::string out;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0) out += "|";
        const FieldDef& f = schema.fields[i];
        if (f.type == FieldType::Character) out += row[i].blank ? "" : cutUtf8(row[i].text, f.width);
        else if (row[i].blank) out += "<null>";
        else if (f.type == FieldType::Float) out += fixed4(row[i].real);
        else if (f.type == FieldType::Logical) out += row[i].logical ? "T" : "F";
        else out += std::to_string(row[i].whole);
    }
    return out;
}

// ogrinfo -al prints each feature as lines "  NAME (Type) = value".
std::vector<std::map<std::string, std::pair<std::string, std::string>>> ogrFeatures(const std::string& output)
{
    std::vector<std::map<std::string, std::pair<std::string, std::string>>> features;
    for (const std::string& line : lines(output)) {
        if (line.rfind("OGRFeature(", 0) == 0) features.emplace_back();
        const auto open = line.find(" ("), close = line.find(") = ");
        if (features.empty() || line.rfind("  ", 0) != 0 || open == std::string::npos || close == std::string::npos) continue;
        // Example: "  ABREV (String) = Ñan" gives the key "ABREV" with type "String" and value
        // "Ñan".
        features.back()[line.substr(2, open - 2)] = {line.substr(open + 2, close - open - 2), line.substr(close + 4)};
    }
    return features;
}

// Turns the configured macro string into a std::string so that + can join it with other strings.
std::string path(const char* p) { return p; }

}  // namespace

TEST(IndependentReaders, DbfreadAndOgrinfoReadEveryWorkingTable)
{
    SKIP_WITHOUT(PYTHON3_DBFREAD);
    SKIP_WITHOUT(TABLES_OGRINFO);
    tabletest::TempDir dir;
    WorkingTables store(dir.path(), 1252);
    // All schemas share one directory. Each is recreated and then filled with its three rows
    // before both readers run on its file.
    for (const TableSchema* schema : schema::all()) {
        SCOPED_TRACE(schema->name);
        store.recreate(*schema);
        const auto rows = typicalRows(*schema);
        fill(store, *schema, rows);
        const std::string file = (dir / (schema->name + ".DBF")).string();

        const auto dbfread = run(quoted(path(PYTHON3_DBFREAD)) + " " + quoted(path(TABLES_SCRIPTS_DIR) + "/dbfread_dump.py") + " " + quoted(file));
        ASSERT_EQ(dbfread.exitCode, 0) << dbfread.output;
        std::vector<std::string> expected = expectedFields(*schema);
        for (const auto& row : rows) expected.push_back(dbfreadRow(*schema, row));
        // The whole dump is compared in order: the encoding line, the field lines, then one line
        // per row.
        EXPECT_EQ(lines(dbfread.output), expected);

        // -ro opens the file read-only, -al lists every layer with all its features, and -q leaves
        // out the summary output.
        const auto ogr = run(quoted(path(TABLES_OGRINFO)) + " -ro -al -q " + quoted(file));
        ASSERT_EQ(ogr.exitCode, 0) << ogr.output;
        const auto features = ogrFeatures(ogr.output);
        ASSERT_EQ(features.size(), rows.size()) << ogr.output;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t i = 0; i < schema->fields.size(); ++i) {
                const FieldDef& f = schema->fields[i];
                const Cell& c = rows[r][i];
                SCOPED_TRACE(f.name + " row " + std::to_string(r));
                ASSERT_TRUE(features[r].count(f.name)) << ogr.output;
                const auto& [type, value] = features[r].at(f.name);
                // ogrinfo shows every blank as "(null)", whatever its type, unlike dbfread, which
                // shows blank text as empty.
                if (c.blank) {
                    EXPECT_EQ(value, "(null)");
                    continue;
                }
                switch (f.type) {
                case FieldType::Character: EXPECT_EQ(type, "String"); EXPECT_EQ(value, cutUtf8(c.text, f.width)); break;
                case FieldType::Integer: case FieldType::Numeric: EXPECT_EQ(type, "Integer64"); EXPECT_EQ(value, std::to_string(c.whole)); break;
                // The value is compared as a number, not as text, since ogrinfo formats reals in
                // its own way.
                case FieldType::Float: EXPECT_EQ(type, "Real"); EXPECT_DOUBLE_EQ(std::stod(value), c.real); break;
                case FieldType::Logical: EXPECT_EQ(value, c.logical ? "T" : "F"); break;
                }
            }
        }
    }
}

class OrdenIndex : public ::testing::Test {
protected:
    // DIASHORAST2 with enough rows for interior nodes, ORDEN values repeating out of order.
    void SetUp() override
    {
        WorkingTables store(dir.path(), 1252);
        store.recreate(schema::diashorast2());
        DbfTable t = store.open("DIASHORAST2", OpenMode::Exclusive);
        const int orden = t.fieldIndex("ORDEN");
        for (int i = 0; i < kRows; ++i) {
            // The values run from -20 to 80. Since 37 and 101 share no factor, values repeat only
            // every 101 rows, so 300 rows give each value about three times, scattered. Example:
            // i=3 gives 111 % 101 - 20 = -10.
            const int value = (i * 37) % 101 - 20;
            values.push_back(value);
            t.beginAppend();
            // DIHO holds the record number as text, so a walk through the index can name each row.
            t.setText(t.fieldIndex("DIHO"), std::to_string(i + 1));
            t.setInteger(orden, value);
            t.post();
        }
        t.close();
        expected.resize(kRows);
        std::iota(expected.begin(), expected.end(), 1);
        // The stable sort keeps records with equal ORDEN values in record-number order, which is
        // the order expected for duplicate keys.
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) { return values[a - 1] < values[b - 1]; });
    }

    static std::vector<int> recordNumbers(const std::string& output)
    {
        std::vector<int> out;
        // std::stoi reads the leading number and ignores the rest of the line, so lines that carry
        // the key after it also work.
        for (const std::string& line : lines(output)) out.push_back(std::stoi(line));
        return out;
    }

    static constexpr int kRows = 300;  // five leaves and a root
    tabletest::TempDir dir;
    std::vector<int> values;
    std::vector<int> expected;  // record numbers in ORDEN order, equal keys by record number
};

TEST_F(OrdenIndex, HasInteriorNodes)
{
    const std::string mdx = tabletest::readFile(dir / "DIASHORAST2.MDX");
    // Size check: (4 + 2 + 6 × 2) pages of 512 bytes is 18 × 512 = 9216 bytes. Here the tag header
    // takes two pages and each of the six nodes takes two.
    ASSERT_EQ(mdx.size(), (4u + 2 + 2 * 6) * 512) << "four header pages, the tag header, five leaves and a root";
    // Reads a little-endian 32-bit word at a byte offset.
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(mdx[at]) | static_cast<unsigned char>(mdx[at + 1]) << 8
                                          | static_cast<unsigned char>(mdx[at + 2]) << 16 | static_cast<unsigned char>(mdx[at + 3]) << 24);
    };
    // The first word of page 4 is the root's page number; multiplying by 512 gives its byte
    // offset.
    const std::size_t root = u32(4 * 512) * 512;
    EXPECT_EQ(u32(root), 4u) << "the root holds five children and four keys";
    // Entries are 16 bytes long and start after an 8-byte node header. This word follows the
    // fourth key's entry, and it is non-zero only when the node has a fifth child.
    EXPECT_NE(u32(root + 8 + 4 * 16), 0u) << "the fifth child pointer marks an interior node";
}

TEST_F(OrdenIndex, OurOwnReaderWalksIt)
{
    // The file is opened directly, not through a WorkingTables store, so only the table and its
    // index are involved.
    DbfTable t = DbfTable::open(dir / "DIASHORAST2.DBF", OpenMode::Shared);
    t.setIndexOrder("ORDEN");
    std::vector<int> seen;
    for (; !t.atEnd(); t.next()) seen.push_back(static_cast<int>(std::stoi(t.text(t.fieldIndex("DIHO")))));
    EXPECT_EQ(seen, expected);
}

TEST_F(OrdenIndex, PerlXBaseIndexGivesOrdenOrderWithDuplicatesByRecordNumber)
{
    SKIP_WITHOUT(PERL_XBASE);
    const auto perl = run(quoted(path(PERL_XBASE)) + " " + quoted(path(TABLES_SCRIPTS_DIR) + "/xbase_index_order.pl") + " "
                          + quoted(dir / "DIASHORAST2.MDX") + " ORDEN");
    ASSERT_EQ(perl.exitCode, 0) << perl.output;
    EXPECT_EQ(recordNumbers(perl.output), expected);
}

TEST_F(OrdenIndex, FreePascalTDbfOpensTheTableThroughTheIndex)
{
    SKIP_WITHOUT(TABLES_TDBF_CHECK);
    // TDbf on Linux looks for the index with the extension in lower case.
    std::filesystem::create_symlink("DIASHORAST2.MDX", dir / "DIASHORAST2.mdx");
    const auto tdbf = run(quoted(path(TABLES_TDBF_CHECK)) + " read-index " + quoted(dir / "DIASHORAST2.DBF") + " ORDEN");
    ASSERT_EQ(tdbf.exitCode, 0) << tdbf.output;
    EXPECT_EQ(recordNumbers(tdbf.output), expected);
    std::vector<std::string> keys;
    // Each line is "record key"; the key is the text after the first space.
    for (const std::string& line : lines(tdbf.output)) keys.push_back(line.substr(line.find(' ') + 1));
    // expected[i] - 1 turns a record number back into its place in values.
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], std::to_string(values[expected[i] - 1]));
}

TEST(IndependentReaders, FreePascalTDbfReadsOurLevel7Table)
{
    SKIP_WITHOUT(TABLES_TDBF_CHECK);
    tabletest::TempDir dir;
    // The schema covers every field type; the Numeric field has width 9.
    const TableSchema schema{"NIVELEX",
                             {{"X_OFERTAMATRIG", FieldType::Integer},
                              {"NIVEL_ABREV", FieldType::Character, 5},
                              {"ESTUDIO", FieldType::Character, 40},
                              {"PESO", FieldType::Float},
                              {"ACTIVO", FieldType::Logical},
                              {"CLAVE_NUMERICA", FieldType::Numeric, 9}},
                             {}};
    CreateOptions options;
    options.level = DbaseLevel::Level7;
    DbfTable::create(dir / "NIVELEX.DBF", schema, options);
    {
        DbfTable t = DbfTable::open(dir / "NIVELEX.DBF", OpenMode::Exclusive);
        t.beginAppend();
        // Field numbers follow the order of the schema's fields.
        t.setInteger(0, 3012);
        t.setText(1, "ESO");
        t.setText(2, tabletest::latin1("Educación Secundaria Obligatoria"));
        t.setFloat(3, -2.25);
        t.setLogical(4, true);
        t.setInteger(5, 123456789);
        t.post();
        // The second row sets only NIVEL_ABREV, so every other field reads back as <null>.
        t.beginAppend();
        t.setText(1, "VAC");
        t.post();
        t.close();
    }
    // The dump is converted to UTF-8 so that its accented text can be compared with the UTF-8
    // strings below.
    const auto tdbf = run(quoted(path(TABLES_TDBF_CHECK)) + " dump " + quoted(dir / "NIVELEX.DBF") + " | iconv -f CP1252 -t UTF-8");
    ASSERT_EQ(tdbf.exitCode, 0) << tdbf.output;
    // The Numeric field of width 9 is expected to come back as an Integer, like X_OFERTAMATRIG.
    EXPECT_EQ(lines(tdbf.output), (std::vector<std::string>{
                                      "level 7",
                                      "field X_OFERTAMATRIG Integer 0",
                                      "field NIVEL_ABREV String 5",
                                      "field ESTUDIO String 40",
                                      "field PESO Float 0",
                                      "field ACTIVO Boolean 0",
                                      "field CLAVE_NUMERICA Integer 0",
                                      "3012|ESO|Educación Secundaria Obligatoria|-2.25|True|123456789",
                                      "<null>|VAC|<null>|<null>|<null>|<null>",
                                  }));
}
