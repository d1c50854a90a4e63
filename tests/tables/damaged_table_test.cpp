// Damaged tables and index files give an error that names the table, never a crash or a read past
// the end: a table of hand-made damages, then many random ones (run under the sanitizers in CI).
#include "table_test_support.h"
#include "dbf/dbf_table.h"

#include <gtest/gtest.h>

#include <random>

using namespace tables;
using tabletest::errorOf;

namespace {

using Damage = std::function<void(std::string&)>;

// Little-endian, as the dBase header stores its numbers; only the low 16 bits of `v` are written.
void put16(std::string& b, std::size_t at, int v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Writes the four bytes of `v` low byte first, over bytes `at` to `at + 3`, which must already
// exist.
void put32(std::string& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// NOMBRE C(5), ORDEN N(11,0) indexed, ACTIVO L; header 129 bytes, rows of 18.
void writeTable(const std::filesystem::path& file, int rows)
{
    // The header is 32 bytes plus one 32-byte descriptor per field plus a terminator: 32 + 3 * 32
    // + 1 = 129. A row is the deletion flag plus the widths: 1 + 5 + 11 + 1 = 18.
    const TableSchema schema{"DANADA",
                             {{"NOMBRE", FieldType::Character, 5}, {"ORDEN", FieldType::Integer}, {"ACTIVO", FieldType::Logical}},
                             {{"ORDEN", "ORDEN"}}};
    DbfTable::create(file, schema);
    DbfTable t = DbfTable::open(file, OpenMode::Exclusive);
    for (int i = 0; i < rows; ++i) {
        t.beginAppend();
        t.setText(0, "n" + std::to_string(i));
        // (i * 7) % 13 keeps ORDEN between 0 and 12 and out of row order, so the index order
        // differs from the file order.
        t.setInteger(1, (i * 7) % 13);
        t.setLogical(2, i % 2 == 0);
        t.post();
    }
    t.close();
}

// Everything a run may do with a table.
void readEverything(const std::filesystem::path& file, bool throughIndex)
{
    DbfTable t = DbfTable::open(file, OpenMode::Shared);
    t.count();
    // Only with an index order are the MDX nodes walked, so the table cases skip it.
    if (throughIndex) t.setIndexOrder("ORDEN");
    for (t.first(); !t.atEnd(); t.next()) {
        for (int f = 0; f < 3; ++f) {
            t.text(f);
            // integer() on the text and logical fields throws ConversionError; catching it here
            // lets the loop reach every field of every row.
            try {
                t.integer(f);
            } catch (const text::ConversionError&) {
            }
        }
    }
    t.locate(1, 3);
}

// `what` labels the case in the trace, and `reason` is the text expected after the table's name in
// the error.
struct DamageCase {
    const char* what;
    Damage damage;
    const char* reason;
    bool onlyNodes = false;  // the tag itself is sound, so appending rebuilds the index from the rows
};

}  // namespace

TEST(DamagedTable, EachDamageGivesAnErrorNamingTheTable)
{
    const DamageCase cases[] = {
        {"empty file", [](std::string& b) { b.clear(); }, "el archivo es demasiado corto"},
        {"cut in the header", [](std::string& b) { b.resize(20); }, "el archivo es demasiado corto"},
        {"cut in the descriptors", [](std::string& b) { b.resize(100); }, "la longitud de la cabecera no concuerda con el archivo"},
        {"header length beyond the file", [](std::string& b) { put16(b, 8, 0xFFFF); }, "la longitud de la cabecera no concuerda con el archivo"},
        {"header length inside a descriptor", [](std::string& b) { put16(b, 8, 50); }, "la lista de campos de la cabecera está incompleta"},
        {"unknown version", [](std::string& b) { b[0] = 0x07; }, "no tiene el formato de una tabla dBase"},
        {"row length", [](std::string& b) { put16(b, 10, 19); }, "la longitud de las filas no concuerda con la de los campos"},
        {"field width", [](std::string& b) { b[64 + 16] = static_cast<char>(255); }, "la longitud de las filas no concuerda con la de los campos"},
        {"row count beyond the end", [](std::string& b) { put32(b, 4, 1000); }, "el número de filas de la cabecera excede el tamaño del archivo"},
        {"huge row count", [](std::string& b) { put32(b, 4, 0xFFFFFFFF); }, "el número de filas de la cabecera excede el tamaño del archivo"},
        {"cut in the rows", [](std::string& b) { b.resize(129 + 18 + 9); }, "el número de filas de la cabecera excede el tamaño del archivo"},
        {"unknown field type", [](std::string& b) { b[64 + 11] = 'X'; }, "el campo ORDEN tiene un tipo desconocido (X)"},
        {"unprintable field type", [](std::string& b) { b[64 + 11] = 0; }, "el campo ORDEN tiene un tipo desconocido (0x00)"},
        {"zero width", [](std::string& b) { b[96 + 16] = 0; }, "el campo ACTIVO tiene un ancho que no corresponde a su tipo"},
        {"no fields", [](std::string& b) { b[32] = 0x0D; }, "no tiene campos"},
    };
    // Each case starts from a fresh three-row table, so no damage carries over into the next case.
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        tabletest::TempDir dir;
        writeTable(dir / "DANADA.DBF", 3);
        std::string bytes = tabletest::readFile(dir / "DANADA.DBF");
        // 129 + 3 * 18 + 1 = 184 bytes. This check pins the layout that the offsets in the cases
        // depend on: the row count at 4, the header length at 8, the row length at 10, and the
        // descriptors at 32, 64 and 96, each with its type at +11 and its width at +16.
        ASSERT_EQ(bytes.size(), 129u + 3 * 18 + 1);
        c.damage(bytes);
        tabletest::writeFile(dir / "DANADA.DBF", bytes);
        EXPECT_EQ(errorOf([&] { readEverything(dir / "DANADA.DBF", false); }), std::string("La tabla DANADA.DBF está dañada: ") + c.reason);
    }
}

TEST(DamagedTable, EachDamageOfTheIndexGivesAnErrorNamingTheTable)
{
    // 100 rows: header pages 0-3, tag header at page 4, leaves at pages 6 and 8, the root at page 10.
    const DamageCase cases[] = {
        {"cut", [](std::string& b) { b.resize(1000); }, "el archivo es demasiado corto"},
        {"unknown version", [](std::string& b) { b[0] = 9; }, "no tiene el formato de un índice dBase"},
        {"block size", [](std::string& b) { put16(b, 22, 0); }, "el tamaño de bloque no es válido"},
        {"tags in use", [](std::string& b) { put16(b, 28, 60); }, "la tabla de etiquetas no es válida"},
        {"tag header outside", [](std::string& b) { put32(b, 544, 500); }, "la cabecera de la etiqueta ORDEN está fuera del archivo"},
        {"key length", [](std::string& b) { put16(b, 2048 + 12, 0); }, "la etiqueta ORDEN no es válida"},
        {"root outside", [](std::string& b) { put32(b, 2048, 999); }, "un nodo está fuera del archivo", true},
        {"root in the header", [](std::string& b) { put32(b, 2048, 2); }, "un nodo está fuera del archivo", true},
        {"too many keys", [](std::string& b) { put32(b, 10 * 512, 1000); }, "un nodo tiene más claves de las que caben", true},
        {"a node twice", [](std::string& b) { put32(b, 10 * 512 + 8, 10); }, "un nodo aparece dos veces", true},
        {"record beyond the table", [](std::string& b) { put32(b, 6 * 512 + 8, 5000); }, "se refiere a filas que la tabla no tiene", true},
    };
    // The index offsets count in 512-byte pages: 2048 is page 4, the tag header whose first four
    // bytes are the root page, 10 * 512 is the root, and 6 * 512 is a leaf.
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        tabletest::TempDir dir;
        writeTable(dir / "DANADA.DBF", 100);
        std::string bytes = tabletest::readFile(dir / "DANADA.MDX");
        // 12 pages for 100 rows, as laid out in the page comment above; the cases' offsets rely on
        // it.
        ASSERT_EQ(bytes.size(), 12u * 512);
        c.damage(bytes);
        tabletest::writeFile(dir / "DANADA.MDX", bytes);
        const std::string expected = std::string("El índice de la tabla DANADA.DBF está dañado: ") + c.reason;
        EXPECT_EQ(errorOf([&] { readEverything(dir / "DANADA.DBF", true); }), expected);
        // An append must also update the index, so it shows whether damage stops writes as well as
        // reads.
        const std::string append = errorOf([&] {
            DbfTable t = DbfTable::open(dir / "DANADA.DBF", OpenMode::Shared);
            t.beginAppend();
            t.setInteger(1, -1);
            t.post();
            t.close();
        });
        if (!c.onlyNodes) {
            EXPECT_EQ(append, expected) << "an index whose tags cannot be read is not rewritten";
            continue;
        }
        // errorOf gives "(no error)" when the call returns normally.
        EXPECT_EQ(append, "(no error)");
        DbfTable t = DbfTable::open(dir / "DANADA.DBF", OpenMode::Shared);
        t.setIndexOrder("ORDEN");
        // -1 is below every ORDEN value written (0 to 12), so in index order the new row comes
        // first.
        EXPECT_EQ(t.integer(1), -1) << "the rebuilt index starts with the new row";
        // The 100 original rows plus the appended one, so the rebuild kept every row.
        EXPECT_EQ(t.count(), 101u);
    }
}

TEST(DamagedTable, ALevel7IndexIsRefusedRatherThanMisread)
{
    tabletest::TempDir dir;
    writeTable(dir / "DANADA.DBF", 10);
    std::string bytes = tabletest::readFile(dir / "DANADA.MDX");
    bytes[0] = 3;  // its tag table has another layout
    tabletest::writeFile(dir / "DANADA.MDX", bytes);
    const std::string expected = "El índice de la tabla DANADA.DBF es de un formato de nivel 7 que no se puede usar";
    EXPECT_EQ(errorOf([&] { readEverything(dir / "DANADA.DBF", true); }), expected);
    // Appending must refuse the index too, rather than rewrite it in the level 4 layout.
    EXPECT_EQ(errorOf([&] { DbfTable::open(dir / "DANADA.DBF", OpenMode::Shared).beginAppend(); }), expected);
    // Without an index order the MDX nodes are not read, so the table itself opens and reads.
    EXPECT_EQ(errorOf([&] { readEverything(dir / "DANADA.DBF", false); }), "(no error)") << "the rows themselves still read";
}

TEST(DamagedTable, RandomDamageNeverCrashes)
{
    tabletest::TempDir dir;
    writeTable(dir / "GOOD.DBF", 100);
    const std::string goodDbf = tabletest::readFile(dir / "GOOD.DBF");
    const std::string goodMdx = tabletest::readFile(dir / "GOOD.MDX");
    // A fixed seed makes every round repeat exactly, so a failure can be replayed.
    std::mt19937 random(20240315);
    int errors = 0;
    for (int round = 0; round < 800; ++round) {
        std::string dbf = goodDbf, mdx = goodMdx;
        // Even rounds damage the table, odd rounds the index; the other file stays intact.
        std::string& target = round % 2 == 0 ? dbf : mdx;
        // For the table only the first 160 bytes are hit: the 129-byte header and the start of the
        // first row.
        const std::size_t span = round % 2 == 0 ? 160 : target.size();
        // Between 1 and 4 bytes are overwritten, and the same position may be hit twice.
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
            target[random() % span] = static_cast<char>(random() % 256);
        // Every tenth round also cuts the file to a random shorter length, possibly to nothing.
        if (round % 10 == 0) target.resize(random() % target.size());
        tabletest::writeFile(dir / "R.DBF", dbf);
        tabletest::writeFile(dir / "R.MDX", mdx);
        try {
            readEverything(dir / "R.DBF", true);
        } catch (const text::ConversionError& e) {
            ++errors;
            EXPECT_NE(std::string(e.what()).find("R.DBF"), std::string::npos) << e.what();
        }
    }
    // More than 50 of the 800 rounds must end in an error, which shows the random damage does
    // reach the checks.
    EXPECT_GT(errors, 50);
}
