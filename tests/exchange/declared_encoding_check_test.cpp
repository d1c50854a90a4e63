// The byte-level check before loading: byte order marks against declarations, and UTF-8 text under a
// single-byte declaration, which every parser reads without complaint and turns into mojibake.
#include "exchange/declared_encoding_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::string document(const std::string& start, const std::string& name)
{
    // Wraps one name in the smallest SERVICIO structure the checks read. It comes after `start`,
    // which holds any byte order mark and XML declaration.
    return start + "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"MATERIAS\"><grupo_datos><dato>" + name
         + "</dato></grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>";
}

std::string utf16le(const std::string& ascii)
{
    // A UTF-16LE byte order mark comes first, then each character followed by a zero byte; this
    // gives UTF-16 only for ASCII input.
    std::string out = "\xFF\xFE";
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
}

TEST(DeclaredEncodingCheck, ByteOrderMarksAndDeclarations)
{
    const std::string latin1Declaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    struct Case {
        const char* name;
        std::string bytes;
        std::string refusal;  // "" when none
        std::string warning;  // "" when none
    };
    // The declared name comes back upper-cased in messages, and single quotes are read like double
    // ones. The warning quotes the first accented name with its blanks trimmed. A text that also
    // holds a byte invalid in UTF-8, as in the last case, is taken to be in its declared encoding
    // and draws no warning.
    const Case cases[] = {
        {"UTF-8 mark, ISO-8859-1 declared", document("\xEF\xBB\xBF" + latin1Declaration, "Peña"),
         "El documento empieza con la marca de UTF-8 pero declara la codificación ISO-8859-1; no se lee porque sus "
         "textos saldrían cambiados",
         ""},
        {"UTF-8 mark, windows-1252 declared in single quotes",
         document("\xEF\xBB\xBF<?xml version='1.0' encoding='windows-1252'?>", "x"),
         "El documento empieza con la marca de UTF-8 pero declara la codificación WINDOWS-1252; no se lee porque sus "
         "textos saldrían cambiados",
         ""},
        {"UTF-16 mark, ISO-8859-1 declared", utf16le(document(latin1Declaration, "x")),
         "El documento empieza con la marca de UTF-16 pero declara la codificación ISO-8859-1; no se lee porque sus "
         "textos saldrían cambiados",
         ""},
        {"UTF-8 mark, UTF-8 declared", document("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "Peña"), "", ""},
        {"UTF-8 mark, nothing declared", document("\xEF\xBB\xBF<?xml version=\"1.0\"?>", "Peña"), "", ""},
        {"UTF-16 mark, UTF-16 declared", utf16le(document("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "x")), "", ""},
        {"ISO-8859-1 declared, Latin-1 bytes", document(latin1Declaration, "Pe\xF1" "a"), "", ""},
        {"ISO-8859-1 declared, ASCII only", document(latin1Declaration, "Lengua"), "", ""},
        {"ISO-8859-1 declared, UTF-8 bytes", document(latin1Declaration, "  Educación Física "), "",
         "El documento declara la codificación ISO-8859-1 pero sus textos están escritos en UTF-8, así que los "
         "nombres con acentos se han leído mal (el primero: Educación Física)"},
        {"windows-1252 declared, UTF-8 bytes", document("<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "Peña"), "",
         "El documento declara la codificación WINDOWS-1252 pero sus textos están escritos en UTF-8, así que los "
         "nombres con acentos se han leído mal (el primero: Peña)"},
        {"ISO-8859-1 declared, UTF-8 and a stray Latin-1 byte", document(latin1Declaration, "Peña Mu\xF1oz"), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both entry points must agree: the check on bytes in memory and the check on a file
        // holding the same bytes.
        const auto fromBytes = exchange::checkDeclaredEncodingOfBytes(c.bytes);
        EXPECT_EQ(fromBytes.refusal.value_or(""), c.refusal);
        EXPECT_EQ(fromBytes.warning.value_or(""), c.warning);

        const auto file = std::filesystem::temp_directory_path() / "declared_encoding_check_test.xml";
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before the file is read. Each case overwrites the same file and removes it afterwards.
        std::ofstream(file, std::ios::binary) << c.bytes;
        const auto fromFile = exchange::checkDeclaredEncoding(file);
        EXPECT_EQ(fromFile.refusal.value_or(""), c.refusal);
        EXPECT_EQ(fromFile.warning.value_or(""), c.warning);
        std::filesystem::remove(file);
    }
}

TEST(DeclaredEncodingCheck, AFileIsLookedAtWhole)
{
    // The first UTF-8 text far beyond the first piece read.
    const std::string filler(3 << 20, 'a');
    // The filler of 3 << 20 = 3,145,728 bytes sits inside a comment and puts the only accented
    // name past the first three mebibytes, so a check that read only a leading piece would give no
    // warning.
    const std::string bytes = document("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!--" + filler + "-->", "Ávila");
    const auto file = std::filesystem::temp_directory_path() / "declared_encoding_check_big.xml";
    std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_EQ(exchange::checkDeclaredEncoding(file).warning.value_or(""),
              "El documento declara la codificación ISO-8859-1 pero sus textos están escritos en UTF-8, así que los "
              "nombres con acentos se han leído mal (el primero: Ávila)");
    std::filesystem::remove(file);
}

}  // namespace
