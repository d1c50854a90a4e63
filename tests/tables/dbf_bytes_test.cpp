// The exact bytes of tables and index files the engine writes: header, descriptors, rows, end mark,
// and the .MDX header, tag and nodes.
#include "table_test_support.h"
#include "dbf/dbf_table.h"

#include <gtest/gtest.h>

using namespace tables;
using tabletest::hex;
using tabletest::readFile;

namespace {

// Builds n NUL bytes, which the expected files use for reserved and padding bytes.
std::string zeros(std::size_t n) { return std::string(n, '\0'); }

// Splits v into four bytes, low byte first, the order the header's row count and the .MDX page
// numbers are compared in: le32(3) gives 03 00 00 00.
std::string le32(std::uint32_t v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
            static_cast<char>(v >> 24)};
}

// Pads name with NULs up to n bytes, so name must not be longer than n.
std::string padded(const std::string& name, std::size_t n) { return name + zeros(n - name.size()); }

// A 32-byte descriptor of levels III to 5.
std::string descriptor(const std::string& name, char type, int width, int decimals, bool indexed = false)
{
    // Lays out an 11-byte name, the type, four zero bytes, width, decimals and 13 zero bytes, then
    // the indexed flag as the last byte: 11 + 1 + 4 + 1 + 1 + 13 + 1 = 32.
    return padded(name, 11) + type + zeros(4) + static_cast<char>(width) + static_cast<char>(decimals) + zeros(13)
         + static_cast<char>(indexed ? 1 : 0);
}

// A 48-byte level 7 descriptor.
std::string descriptor7(const std::string& name, char type, int width, int decimals)
{
    // Lays out a 32-byte name, the type, width, decimals and 13 zero bytes: 32 + 1 + 1 + 1 + 13 =
    // 48, with no indexed flag byte.
    return padded(name, 32) + type + static_cast<char>(width) + static_cast<char>(decimals) + zeros(13);
}

// A fixed creation date makes the header's date bytes predictable; tests that append also call
// setUpdateDate, so the date written at close is known too.
CreateOptions fixedDate(DbaseLevel level = DbaseLevel::Level4)
{
    CreateOptions o;
    o.level = level;
    o.lastUpdate = std::make_tuple(2024, 3, 15);
    return o;
}

}  // namespace

TEST(DbfBytes, Level4TableAfterCreateAndAppend)
{
    tabletest::TempDir dir;
    // The lower-case "nombre" checks that stored names are upper-cased; Integer and Float come out
    // as N 11,0 and N 20,4 in the descriptors below.
    const TableSchema schema{"SMALL",
                             {{"nombre", FieldType::Character, 5},
                              {"ORDEN", FieldType::Integer},
                              {"HORAS", FieldType::Float},
                              {"ACTIVO", FieldType::Logical}},
                             {}};
    DbfTable::create(dir / "SMALL.DBF", schema, fixedDate());
    {
        DbfTable t = DbfTable::open(dir / "SMALL.DBF", OpenMode::Exclusive);
        // Close writes this date, so the header holds 2024-03-16 (year less 1900, 0x7C) rather
        // than the creation date.
        t.setUpdateDate(2024, 3, 16);
        t.beginAppend();
        t.setText(0, "Ana");
        t.setInteger(1, 7);
        t.setFloat(2, 1.5);
        t.setLogical(3, true);
        t.post();
        t.beginAppend();
        t.setText(0, "\xCD\xF1igo Ruiz");  // "Íñigo Ruiz" in Windows-1252, cut to five characters
        t.setInteger(1, -12);
        t.setFloat(2, -0.25);
        t.setLogical(3, false);
        t.post();
        t.beginAppend();  // nothing set: every field blank
        t.post();
        t.close();
    }

    // Header length is 32 + 4 × 32 + 1 = 161 (0xA1) and row length 1 + 5 + 11 + 20 + 1 = 38
    // (0x26), each in two little-endian bytes; byte 28 stays 0 because the schema names no index.
    const std::string header = std::string("\x03\x7C\x03\x10", 4) + le32(3) + "\xA1" + zeros(1) + "\x26" + zeros(1)
                             + zeros(16) + zeros(1) + "\x57" + zeros(2);
    const std::string descriptors = descriptor("NOMBRE", 'C', 5, 0) + descriptor("ORDEN", 'N', 11, 0)
                                  + descriptor("HORAS", 'N', 20, 4) + descriptor("ACTIVO", 'L', 1, 0) + "\x0D";
    // Each row opens with a blank deletion flag; numbers are right-aligned with the schema's
    // decimals, so -0.25 is -0.2500, and the blank row is 38 spaces, logical included.
    const std::string rows = std::string(" Ana            7              1.5000T")
                           + " \xCD\xF1igo        -12             -0.2500F"
                           + std::string(38, ' ');
    const std::string expected = header + descriptors + rows + "\x1A";
    const std::string actual = readFile(dir / "SMALL.DBF");
    // 161 + 3 × 38 + 1 = 276 bytes: rows follow one another with nothing between them and a single
    // 0x1A end mark.
    EXPECT_EQ(actual.size(), 161u + 3 * 38 + 1);
    EXPECT_EQ(hex(actual), hex(expected));
    EXPECT_FALSE(std::filesystem::exists(dir / "SMALL.MDX"));
}

TEST(DbfBytes, EmptyTableIsHeaderAndEndMark)
{
    tabletest::TempDir dir;
    DbfTable::create(dir / "E.DBF", {"E", {{"A", FieldType::Character, 3}}, {}}, fixedDate());
    // With no rows, the 0x0D that ends the descriptors is followed at once by the end mark; header
    // length is 32 + 32 + 1 = 65 (0x41) and row length 1 + 3 = 4.
    const std::string expected = std::string("\x03\x7C\x03\x0F", 4) + le32(0) + "\x41" + zeros(1) + "\x04" + zeros(1)
                               + zeros(17) + "\x57" + zeros(2) + descriptor("A", 'C', 3, 0) + "\x0D\x1A";
    EXPECT_EQ(hex(readFile(dir / "E.DBF")), hex(expected));
}

TEST(DbfBytes, Level7TableWithBinaryNumbersAndLongNames)
{
    tabletest::TempDir dir;
    // Names longer than ten characters need the 32-byte name of level 7 descriptors.
    const TableSchema schema{"NIVELES",
                             {{"X_OFERTAMATRIG", FieldType::Integer},
                              {"NIVEL_ABREV", FieldType::Character, 5},
                              {"PESO", FieldType::Float},
                              {"ACTIVO", FieldType::Logical},
                              {"CLAVE", FieldType::Numeric, 6, 1}},
                             {}};
    DbfTable::create(dir / "NIVELES.DBF", schema, fixedDate(DbaseLevel::Level7));
    {
        DbfTable t = DbfTable::open(dir / "NIVELES.DBF", OpenMode::Exclusive);
        t.setUpdateDate(2024, 3, 15);
        t.beginAppend();
        t.setInteger(0, 3012);
        t.setText(1, "ESO");
        t.setFloat(2, 1.5);
        t.setLogical(3, true);
        t.setFloat(4, 12.25);
        t.post();
        t.beginAppend();
        t.setInteger(0, -1);
        t.setFloat(2, -2.0);
        t.post();
        t.close();
    }
    // The level 7 header is 68 bytes: the 32 of level 4, four zero bytes, a 32-byte driver name
    // and four more zeros; header length is 68 + 5 × 48 + 1 = 309 (0x135) and row length 1 + 4 + 5
    // + 8 + 1 + 6 = 25 (0x19).
    const std::string header = std::string("\x04\x7C\x03\x0F", 4) + le32(2) + std::string("\x35\x01", 2) + "\x19"
                             + zeros(1) + zeros(16) + zeros(4) + padded("DBWINUS0", 32) + zeros(4);
    // Integer becomes binary I 4 and Float binary O 8, while Numeric keeps 6,1 as text.
    const std::string descriptors = descriptor7("X_OFERTAMATRIG", 'I', 4, 0) + descriptor7("NIVEL_ABREV", 'C', 5, 0)
                                  + descriptor7("PESO", 'O', 8, 0) + descriptor7("ACTIVO", 'L', 1, 0)
                                  + descriptor7("CLAVE", 'N', 6, 1) + "\x0D";
    // 3012 is 0x0BC4, stored big-endian with the top bit set (80 00 0B C4); 1.5 is 3F F8 00… with
    // its sign bit set; 12.25 with one decimal is "12.2", the digits %.1f gives.
    const std::string row1 = std::string(" \x80\x00\x0B\xC4", 5) + "ESO  " + std::string("\xBF\xF8\0\0\0\0\0\0", 8) + "T"
                           + "  12.2";
    // -1 is 7F FF FF FF; -2.0 (C0 00 … 00) has every bit inverted, giving 3F FF … FF; text,
    // logical and N fields never set are written as blanks.
    const std::string row2 = std::string(" \x7F\xFF\xFF\xFF", 5) + "     " + std::string("\x3F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8)
                           + " " + "      ";
    EXPECT_EQ(hex(readFile(dir / "NIVELES.DBF")), hex(header + descriptors + row1 + row2 + "\x1A"));
}

TEST(DbfBytes, ProductionIndexHeaderTagAndLeaf)
{
    tabletest::TempDir dir;
    const TableSchema schema{"ORDENT", {{"NOMBRE", FieldType::Character, 3}, {"ORDEN", FieldType::Integer}}, {{"ORDEN", "ORDEN"}}};
    DbfTable::create(dir / "ORDENT.DBF", schema, fixedDate());
    {
        DbfTable t = DbfTable::open(dir / "ORDENT.DBF", OpenMode::Exclusive);
        t.setUpdateDate(2024, 3, 16);
        for (const int orden : {3, 1, 10, 1, -5}) {
            t.beginAppend();
            t.setInteger(1, orden);
            t.post();
        }
        t.close();
    }
    const std::string dbf = readFile(dir / "ORDENT.DBF");
    ASSERT_GT(dbf.size(), 96u);
    EXPECT_EQ(dbf[28], 1) << "the header names the production index";
    // The 32-byte header comes first, then the first descriptor; byte 31 of the second one is its
    // indexed flag, the last byte descriptor() writes.
    EXPECT_EQ(dbf[32 + 32 + 31], 1) << "ORDEN's descriptor is flagged as indexed";

    const std::string mdx = readFile(dir / "ORDENT.MDX");
    ASSERT_EQ(mdx.size(), 8u * 512) << "header (4 pages), tag header block, one leaf";
    // The version byte, the creation date and the table name in 16 bytes come first; le32(8)
    // matches the file's eight pages, and the last three bytes are the update date set by
    // setUpdateDate.
    const std::string fileHeader = std::string("\x02\x7C\x03\x0F", 4) + padded("ORDENT", 16) + std::string("\x02\x00\x00\x04", 4)
                                 + "\x01\x30\x20" + zeros(1) + std::string("\x01\x00", 2) + zeros(1) + "\x57" + le32(8)
                                 + le32(0) + le32(0) + "\x7C\x03\x10";
    EXPECT_EQ(hex(mdx.substr(0, 47)), hex(fileHeader));
    EXPECT_EQ(mdx[529], 1);
    // The entry's first four bytes, 4, are the page of the tag header block read below at 4 × 512;
    // then come the tag name in 11 bytes and the key type N.
    const std::string tagEntry = le32(4) + padded("ORDEN", 11) + "\x10" + zeros(3) + "\x02" + "N" + zeros(11);
    EXPECT_EQ(hex(mdx.substr(544, 32)), hex(tagEntry));
    EXPECT_EQ(hex(mdx.substr(576, 32)), hex(zeros(32))) << "one tag only";

    const std::string tagHeader = mdx.substr(4 * 512, 1024);
    // The first le32(6) is the page of the leaf read below at 6 × 512; 0x0C is 12, the key size
    // each leaf entry uses.
    EXPECT_EQ(hex(tagHeader.substr(0, 30)),
              hex(le32(6) + le32(4) + "\x10" + "N" + zeros(2) + std::string("\x0C\x00\x3F\x00\x00\x00\x10\x00", 8) + "\x02"
                  + zeros(3) + "ORDEN" + zeros(1)));
    EXPECT_EQ(tagHeader[246], 1);
    // Both are 6 because the only leaf is both the first and the last.
    EXPECT_EQ(hex(tagHeader.substr(248, 8)), hex(le32(6) + le32(6))) << "first and last leaf";

    // Each 16-byte entry is the row number followed by the key, padded to 12 bytes.
    auto entry = [](std::uint32_t record, const std::string& key) { return le32(record) + key + zeros(12 - key.size()); };
    // The rows appended as 3, 1, 10, 1, -5 are records 1 to 5; entries run -5, 1, 1, 3, 10, the
    // two 1s in record order 2 then 4, with the keys bcdFromNumberText gives in the BcdKey tests.
    const std::string leaf = le32(5) + zeros(4) + entry(5, "\x35\x85\x50") + entry(2, "\x35\x05\x10")
                           + entry(4, "\x35\x05\x10") + entry(1, "\x35\x05\x30") + entry(3, "\x36\x05\x10");
    const std::string node = mdx.substr(6 * 512, 1024);
    EXPECT_EQ(hex(node.substr(0, leaf.size())), hex(leaf));
    EXPECT_EQ(node.find_first_not_of('\0', leaf.size()), std::string::npos) << "a leaf: nothing after its entries";
}
