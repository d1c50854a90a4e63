// Hostile and extreme input, each case a small generator: entity bombs, external entities, deep nesting,
// a document of a gigabyte, a record of 100,000 dato, blanks around the root, millions of empty groups,
// tables whose header lies about their size. Each is
// refused with a Spanish message or handled, within bounds of memory and time measured in a child process.
#include "outbound/outbound_run.h"

#include "../outbound/school_fixture.h"
#include "../tables/table_test_support.h"
#include "exchange/exchange_document.h"
#include "measured.h"
#include "text/conversion_error.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

namespace {

namespace fs = std::filesystem;
using reliability::measured;

// Bounds for everything here. The sanitizer build's own overhead is inside them; a document or table
// that expanded as its text or header asks would be far outside.
constexpr double kMegabytes = 900;
constexpr double kSeconds = 30;
// For input whose meaning is small whatever its size (blanks, groups without records).
constexpr double kSmallMegabytes = 100;

std::string billionLaughs()
{
    std::string xml = "<!DOCTYPE SERVICIO [<!ENTITY l0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        xml += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) xml += "&l" + std::to_string(i - 1) + ";";
        xml += "\">";
    }
    return xml + "]><SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"ANNO_ACADEMICO\">&l9;</grupo_datos></BLOQUE_DATOS></SERVICIO>";
}

std::string quadraticBlowup()
{
    std::string xml = "<!DOCTYPE SERVICIO [<!ENTITY a \"" + std::string(100'000, 'a') + "\">]><SERVICIO><BLOQUE_DATOS>"
                      "<grupo_datos seq=\"ANNO_ACADEMICO\">";
    for (int i = 0; i < 20'000; ++i) xml += "&a;";
    return xml + "</grupo_datos></BLOQUE_DATOS></SERVICIO>";
}

std::string wrapped(const std::string& inner) { return "<SERVICIO><BLOQUE_DATOS>" + inner + "</BLOQUE_DATOS></SERVICIO>"; }

std::string deepNesting()
{
    std::string open, close;
    for (int i = 0; i < 1'000'000; ++i) open += "<n>", close += "</n>";
    return wrapped(open + close);
}

std::string recordWithDatos(int datos)
{
    std::string record = "<grupo_datos seq=\"MATERIAS\"><grupo_datos>";
    for (int i = 0; i < datos; ++i) record += "<dato>" + std::to_string(i) + "</dato>";
    return wrapped(record + "</grupo_datos></grupo_datos>");
}

std::string manyRecords(int records)
{
    std::string group = "<grupo_datos seq=\"MATERIAS\">";
    for (int i = 0; i < records; ++i) group += "<grupo_datos><dato>" + std::to_string(i) + "</dato><dato>1</dato><dato>M</dato></grupo_datos>";
    return wrapped(group + "</grupo_datos>");
}

// A file of `head`, `piece` written `times` times, and `tail`, written as it goes: the test process
// itself never holds it, so the child measured starts small.
void writeRepeated(const fs::path& file, const std::string& head, const std::string& piece, std::size_t times,
                   const std::string& tail)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << head;
    for (std::size_t i = 0; i < times; ++i) out << piece;
    out << tail;
}

// A file of `size` bytes of which only the first ones are written: the rest is a hole on the disk.
void writeSparse(const fs::path& file, const std::string& head, std::uintmax_t size)
{
    tabletest::writeFile(file, head);
    fs::resize_file(file, size);
}

TEST(HostileInput, DocumentsAreRefusedOrReadWithinBounds)
{
    outbound_test::TempDir dir;
    const fs::path file = dir.path() / "centro.xml";
    const std::string secret = (dir.path() / "secreto.txt").string();
    tabletest::writeFile(secret, "SECRETO");
    const std::string bomb = "El documento define entidades que crecen sin medida al expandirse y no se carga por seguridad";
    const std::string external = "El documento hace referencia a un recurso externo y no se carga por seguridad";
    const std::string limits = "El documento supera los límites del lector XML y no se carga";
    const std::string blanks(1 << 20, ' ');
    const std::string oneRecord = manyRecords(1);
    struct Case {
        const char* name;
        std::function<void()> write;
        std::string answer;  // the load problem, or what reading the records gave
        double megabytes = kMegabytes;
    };
    const Case cases[] = {
        {"billion laughs", [&] { tabletest::writeFile(file, billionLaughs()); }, bomb},
        {"one large entity used 20,000 times", [&] { tabletest::writeFile(file, quadraticBlowup()); }, bomb},
        {"external entity naming a local file",
         [&] { tabletest::writeFile(file, "<!DOCTYPE SERVICIO [<!ENTITY x SYSTEM \"file://" + secret + "\">]>" + wrapped("&x;")); },
         external},
        {"external parameter entity",
         [&] { tabletest::writeFile(file, "<!DOCTYPE SERVICIO [<!ENTITY % p SYSTEM \"" + secret + "\"> %p;]>" + wrapped("")); },
         external},
        {"a million nested elements", [&] { tabletest::writeFile(file, deepNesting()); },
         "El documento anida demasiados elementos y no se carga por seguridad"},
        {"a text of 12 MB in one dato", [&] { tabletest::writeFile(file, wrapped("<d>" + std::string(12'000'000, 'x') + "</d>")); },
         limits + " (línea 1)"},
        {"a name of 60,000 characters", [&] { tabletest::writeFile(file, wrapped("<" + std::string(60'000, 'n') + "/>")); },
         limits + " (línea 1)"},
        {"a file of more than 1 GB", [&] { writeSparse(file, wrapped(""), (std::uintmax_t{1} << 30) + 1); },
         "El archivo es demasiado grande para leerlo (más de 1024 MB)"},
        {"1 GB of zero bytes", [&] { writeSparse(file, "", std::uintmax_t{1} << 30); },
         "El archivo no contiene ningún elemento XML"},
        {"a record of 100,000 dato", [&] { tabletest::writeFile(file, recordWithDatos(100'000)); },
         "1 record of 100000 dato: 0, 2, 99999, ''"},
        {"200,000 records", [&] { tabletest::writeFile(file, manyRecords(200'000)); }, "200000 records, the last 199999"},
        // Blanks outside the root mean nothing: neither held (a gigabyte took a gigabyte) nor refused.
        {"256 MB of blanks before the root",
         [&] { writeRepeated(file, "<?xml version=\"1.0\"?>\n", blanks, 256, oneRecord); }, "1 record of 3 dato: 0, M, , ''", kSmallMegabytes},
        {"256 MB of blanks after the root", [&] { writeRepeated(file, oneRecord, blanks, 256, "\n"); }, "1 record of 3 dato: 0, M, , ''",
         kSmallMegabytes},
        {"2,000,000 empty groups with long seq values",
         [&] {
             writeRepeated(file, "<SERVICIO><BLOQUE_DATOS>", "<grupo_datos seq=\"" + std::string(40, 'S') + "\"></grupo_datos>",
                           2'000'000, oneRecord.substr(24));
         },
         "1 record of 3 dato: 0, M, , ''", kSmallMegabytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        const auto result = measured([&] {
            const auto doc = exchange::ExchangeDocument::load(file, text::AnsiCodePage(1252));
            if (!doc.loaded()) return doc.loadProblem();
            const auto records = doc.records("MATERIAS");
            if (records.size() == 1)
                return "1 record of " + std::to_string(records[0].size()) + " dato: " + records[0].text(0) + ", "
                    + records[0].text(2) + ", " + records[0].text(99'999) + ", '" + records[0].text(100'000) + "'";
            return std::to_string(records.size()) + " records, the last " + records.back().text(0);
        });
        EXPECT_EQ(result.answer, c.answer);
        EXPECT_LT(result.peakMegabytes, c.megabytes);
        EXPECT_LT(result.seconds, kSeconds);
        std::cout << "[ figures ] " << c.name << ": " << static_cast<int>(result.peakMegabytes) << " MB, " << result.seconds << " s\n";
    }
}

// The header's record count, header length and record length, and a file cut short, each lying.
TEST(HostileInput, ASolucWhoseHeaderLiesIsRefusedWithoutReadingWhatItClaims)
{
    outbound_test::TempDir dir;
    const fs::path work = dir.path() / "HTEMP";
    fs::create_directories(work);
    outbound_test::writeWorkingTables(work, outbound_test::sampleSchool());
    const fs::path document = dir.path() / "centro.xml";
    outbound_test::writeFile(document, outbound_test::exchangeDocument());
    const std::string soluc = outbound_test::readFile(work / "SOLUC.DBF");
    const auto tables = tabletest::workingSet(work);

    const auto patched = [&](std::size_t at, std::string bytes) {
        std::string s = soluc;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"4 294 967 295 rows", patched(4, "\xFF\xFF\xFF\xFF")},
        {"a million rows", patched(4, std::string("\x40\x42\x0F\x00", 4))},
        {"a header of 65 535 bytes", patched(8, "\xFF\xFF")},
        {"a header shorter than its fields", patched(8, std::string("\x21\x00", 2))},
        {"rows of no bytes", patched(10, std::string("\x00\x00", 2))},
        {"rows of 65 535 bytes", patched(10, "\xFF\xFF")},
        {"cut in its field list", soluc.substr(0, 45)},
        {"cut in its rows", soluc.substr(0, soluc.size() - 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outbound_test::writeFile(work / "SOLUC.DBF", c.bytes);
        const auto result = measured([&] {
            static const text::AnsiCodePage cp(1252);
            outbound::OutboundRequest request;
            request.document = document;
            request.workingDirectory = work;
            request.profile = &profiles::rayuela();
            request.codePage = &cp;
            return tabletest::errorOf([&] { outbound::runOutbound(request); });
        });
        EXPECT_EQ(result.answer.rfind("La tabla SOLUC.DBF está dañada: ", 0), 0u) << result.answer;
        EXPECT_LT(result.peakMegabytes, kMegabytes);
        EXPECT_LT(result.seconds, kSeconds);
        EXPECT_FALSE(fs::exists(dir.path() / "ResultadoHorvancentro.xml"));
        auto now = tabletest::workingSet(work);
        now.erase("SOLUC.DBF");
        auto expected = tables;
        expected.erase("SOLUC.DBF");
        EXPECT_EQ(now, expected);
    }
}

}  // namespace
