// Writes the seed corpora of the fuzz targets: make_seeds <folder>, one subfolder per target. The tables
// are the engine's own (every working table, an index, a level 7 level table, a SOLUC); documents and
// arguments are small cases of each shape. fuzz/run adds the test fixtures and foreign tables.
#include "dbf/dbf_table.h"
#include "tables/working_tables.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes in binary mode, so CR LF pairs and high bytes reach the seed
// unchanged.
std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Creates the target's subfolder before writing, so the first seed of a target needs no earlier
// setup; a seed of the same name is overwritten.
void writeSeed(const fs::path& folder, const std::string& name, const std::string& bytes)
{
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Each table seed is the .DBF bytes, followed, when an .MDX of the same stem exists, by the marker
// "MDXSPLIT" and the index bytes, so one input carries both files of a table.
void tableSeeds(const fs::path& out, const fs::path& scratch)
{
    using namespace tables;
    const auto seed = [&](const std::string& name, const fs::path& dbf) {
        std::string bytes = readFile(dbf);
        fs::path mdx = dbf;
        mdx.replace_extension(".MDX");
        if (fs::exists(mdx))
            bytes += "MDXSPLIT" + readFile(mdx);
        writeSeed(out, name, bytes);
    };
    // Tables are built in the scratch folder with code page 1252; only the bytes copied out by
    // `seed` reach the corpus.
    WorkingTables store(scratch, 1252);
    for (const TableSchema* schema : schema::all()) {
        store.recreate(*schema);
        DbfTable t = store.open(schema->name, OpenMode::Exclusive);
        // Row values follow the row number: texts count down from 70 to 1 after a fixed prefix, so
        // their order is the reverse of insertion. Whole numbers are (row * 37) % 70; as 37 and 70
        // share no factor, the 70 rows hold each of 0 to 69 once (row 1 gives 37, row 2 gives 4).
        for (int row = 0; row < 70; ++row) {  // DIASHORAST2's index then needs two leaves
            t.beginAppend();
            // Only the five field types tested below get a value; a field of any other type is
            // left as `beginAppend` leaves it.
            for (std::size_t f = 0; f < schema->fields.size(); ++f) {
                const FieldType type = schema->fields[f].type;
                const int field = static_cast<int>(f);
                if (type == FieldType::Character) t.setText(field, "\xC1rea " + std::to_string(70 - row));
                if (type == FieldType::Integer || type == FieldType::Numeric) t.setInteger(field, (row * 37) % 70);
                // row / 4.0 gives 0, 0.25, 0.5 up to 17.25, so fractional values are seeded too.
                if (type == FieldType::Float) t.setFloat(field, row / 4.0);
                if (type == FieldType::Logical) t.setLogical(field, row % 2 == 0);
            }
            t.post();
        }
        t.close();
        seed(schema->name, store.file(schema->name));
    }

    // SOLUC is not among `schema::all()`, so its shape is given here with an empty index list; it
    // is created straight at a path rather than through the working tables.
    const TableSchema soluc{"SOLUC",
                            {{"PROF", FieldType::Character, 4},
                             {"DIA", FieldType::Numeric, 2},
                             {"HORA", FieldType::Numeric, 2},
                             {"ASIG", FieldType::Character, 4},
                             {"CODGRUPO", FieldType::Character, 4},
                             {"TAREA", FieldType::Character, 4},
                             {"AULA", FieldType::Character, 4}},
                            {}};
    DbfTable::create(scratch / "SOLUC.DBF", soluc);
    {
        DbfTable t = DbfTable::open(scratch / "SOLUC.DBF", OpenMode::Exclusive);
        for (int row = 0; row < 12; ++row) {
            t.beginAppend();
            // "O'B" puts a quote character in the teacher texts. Day row % 6 (0 to 5) and hour row
            // % 7 + 1 (1 to 7) give twelve different day and hour pairs over the twelve rows.
            t.setText(0, row % 2 ? "ANA" : "O'B");
            t.setInteger(1, row % 6);
            t.setInteger(2, row % 7 + 1);
            t.setText(3, "MAT");
            t.setText(4, "1A");
            // Rows 0, 3, 6 and 9 get "GUA"; the other eight store a blank task.
            t.setText(5, row % 3 ? "" : "GUA");
            t.setText(6, "A1");
            t.post();
        }
        t.close();
    }
    seed("SOLUC", scratch / "SOLUC.DBF");

    // A level table with the X_OFERTAMATRIG, NIVEL_ABREV and ESTUDIO fields, written at dBASE
    // level 7 so the level 7 header has a seed of its own; its five rows hold course numbers 1000
    // to 1004.
    const TableSchema levels{"NIVELEX",
                             {{"X_OFERTAMATRIG", FieldType::Numeric, 10},
                              {"NIVEL_ABREV", FieldType::Character, 5},
                              {"ESTUDIO", FieldType::Character, 40}},
                             {}};
    CreateOptions level7;
    level7.level = DbaseLevel::Level7;
    DbfTable::create(scratch / "NIVELEX.DBF", levels, level7);
    {
        DbfTable t = DbfTable::open(scratch / "NIVELEX.DBF", OpenMode::Exclusive);
        for (int row = 0; row < 5; ++row) {
            t.beginAppend();
            t.setInteger(0, 1000 + row);
            t.setText(1, "ESO");
            t.setText(2, "Educaci\xF3n Secundaria Obligatoria");
            t.post();
        }
        t.close();
    }
    seed("NIVELEX", scratch / "NIVELEX.DBF");
}

// Wraps the groups in the SERVICIO and BLOQUE_DATOS frame; `declaration` goes first and may be
// empty.
std::string document(const std::string& declaration, const std::string& groups)
{
    return declaration + "<SERVICIO modulo=\"EXPORTACION\"><BLOQUE_DATOS>" + groups + "</BLOQUE_DATOS></SERVICIO>";
}

// Builds one outer grupo_datos with its seq and one inner grupo_datos per record. Values are
// inserted without escaping, so seeds can carry entities and markup; every dato has the same
// nombre_dato, so a value's position is only its order in the record.
std::string group(const std::string& seq, const std::vector<std::vector<std::string>>& records)
{
    std::string text = "<grupo_datos seq=\"" + seq + "\">";
    for (const auto& record : records) {
        text += "<grupo_datos>";
        for (const auto& value : record) text += "<dato nombre_dato=\"X\">" + value + "</dato>";
        text += "</grupo_datos>";
    }
    return text + "</grupo_datos>";
}

void documentSeeds(const fs::path& out)
{
    // One document with a record in every group the exchange target reads, after the
    // ANNO_ACADEMICO year. MATERIAS includes a value with blanks around it and a record with a
    // single value, to seed trimming and reads past a record's end.
    const std::string all =
        "<grupo_datos seq=\"ANNO_ACADEMICO\"><dato>2024</dato></grupo_datos>"
        + group("MATERIAS", {{"1", "1001", "Matem\xC3\xA1ticas"}, {"2", "1001", " Lengua  "}, {"3"}})
        + group("ACTIVIDADES", {{"A1", "Guardia", "Guardia"}})
        + group("EMPLEADOS", {{"E1", "Ana P\xC3\xA9rez", "x", "D1", "12345678", "2024-09-01"}})
        + group("DEPENDENCIAS", {{"D1", "Aula 1"}, {"D2", "Laboratorio"}})
        + group("CURSOS_DEL_CENTRO", {{"1001", "1\xC2\xBA ESO"}})
        + group("UNIDADES", {{"U1", "1\xC2\xBA A", "1001"}})
        + group("JORNADAS_ESCOLARES", {{"J1", "Ma\xC3\xB1" "ana", "01/09/2024", "30/06/2025"}, {"J2", "Tarde", "", ""}})
        + group("TRAMOS_HORARIOS", {{"1", "1", "480", "535", "J1"}, {"2", "1", "535", "590", "J1"}});
    writeSeed(out, "utf8.xml", document("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", all));
    writeSeed(out, "latin1.xml", document("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n",
                                          group("MATERIAS", {{"1", "2", "Matem\xE1ticas"}})));
    writeSeed(out, "cp1252.xml", document("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n",
                                          group("EMPLEADOS", {{"E1", "\x80\x81\x8D\x8F\x90\x9D", "", "", "", ""}})));
    // The UTF-16 seed is a little-endian byte order mark followed by each byte of the text and a
    // zero byte. That equals UTF-16LE only because every character of this text is ASCII: "<"
    // becomes "<\0".
    std::string utf16 = "\xFF\xFE";
    for (char c : document("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", group("DEPENDENCIAS", {{"D1", "Aula"}})))
        utf16 += std::string{c, '\0'};
    writeSeed(out, "utf16.xml", utf16);
    // Entity b expands to a twice, so "&b;" reads "aaaa"; the other values seed a predefined
    // entity and decimal and hexadecimal character references.
    writeSeed(out, "entities.xml",
              "<!DOCTYPE SERVICIO [<!ENTITY a \"aa\"><!ENTITY b \"&a;&a;\">]>"
                  + document("", group("MATERIAS", {{"&b;", "&amp;", "&#241;&#x20AC;"}})));
    // Seeds a comment and a processing instruction before the root, CDATA, an element that is not
    // a dato inside a record, and a dato with mixed content.
    writeSeed(out, "cdata-comments.xml",
              "<!-- x --><?pi x?>" + document("", "<grupo_datos seq=\"UNIDADES\"><grupo_datos><dato><![CDATA[<1>]]></dato>"
                                                  "<otro/><dato>a<b/>c</dato></grupo_datos></grupo_datos>"));
    // A root in a default namespace whose data block holds no group at all.
    writeSeed(out, "namespaced.xml", "<SERVICIO xmlns=\"urn:x\"><BLOQUE_DATOS/></SERVICIO>");
}

// Each command_line seed joins its arguments with a NUL byte: none, a lowercase and an uppercase
// verb with a hex value, three arguments, and a value with a "0x" prefix.
void smallSeeds(const fs::path& root)
{
    const fs::path line = root / "command_line";
    const std::string nul(1, '\0');
    writeSeed(line, "none", "");
    writeSeed(line, "exportar", "exportar" + nul + "1A2B");
    writeSeed(line, "importar", "IMPORTAR" + nul + "00000000FFFFFFFF");
    writeSeed(line, "three", "exportar" + nul + "1" + nul + "2");
    writeSeed(line, "refused", "importar" + nul + "0x1A2B");

    const fs::path ini = root / "ini_file";
    writeSeed(ini, "empty", "");
    // The ini seeds cover CR LF lines with the key among other keys and sections, the section and
    // key in another letter case with blanks around "=", the section given twice with no final
    // line end, and a file without the section.
    writeSeed(ini, "crlf", "; Horvane\r\n[General]\r\nRuta=C:\\HTEMP\r\n\r\n[Transformadores]\r\nTransformado=0\r\nOtro=1\r\n");
    writeSeed(ini, "lf-case", "[transformadores]\nTRANSFORMADO = 5\n[Transformadores]\nTransformado=7");
    writeSeed(ini, "no-section", "[Otra]\nClave=1\n");

    const fs::path ansi = root / "ansi_text";
    // For pages 0 to 8, named 1250 to 1258: the page byte followed by all 256 byte values once
    // (257 bytes), and the page byte followed by multi-byte UTF-8 text between a leading blank and
    // a trailing blank and tab.
    for (int page = 0; page < 9; ++page) {
        std::string bytes(1, static_cast<char>(page));
        for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
        writeSeed(ansi, "all-bytes-" + std::to_string(1250 + page), bytes);
        writeSeed(ansi, "utf8-" + std::to_string(1250 + page),
                  std::string(1, static_cast<char>(page)) + " \xC3\xA1\xE1\xBB\x87\xE2\x82\xAC\xCE\xB1\xD0\x96 \t");
    }
}

}  // namespace

// Takes exactly one argument, the corpus root; any other count prints the usage and returns 2.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "uso: make_seeds <carpeta>\n";
        return 2;
    }
    const fs::path root = argv[1];
    // The scratch folder is cleared before the tables are built, so no table of an earlier run is
    // copied as a seed, and removed afterwards, so it is not left among the seed folders.
    const fs::path scratch = root / ".tablas";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    tableSeeds(root / "dbf_table", scratch);
    fs::remove_all(scratch);
    documentSeeds(root / "exchange_document");
    smallSeeds(root);
    return 0;
}
