// Hostile documents are refused quickly, with a reason, and reach nothing outside the file.
#include "exchange/exchange_document.h"

#include "exchange_test_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace exchange {
namespace {

std::string billionLaughs()
{
    // lol0 is three letters and each of lol1 to lol9 is ten references to the one before, so
    // &lol9; expands to 10^9 copies, about three gigabytes, from about a kilobyte of declarations.
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE SERVICIO [\n<!ENTITY lol0 \"lol\">\n";
    for (int i = 1; i < 10; ++i)
        xml += "<!ENTITY lol" + std::to_string(i) + " \"" + [&] {
            std::string refs;
            for (int k = 0; k < 10; ++k)
                refs += "&lol" + std::to_string(i - 1) + ";";
            return refs;
        }() + "\">\n";
    return xml + "]>\n<SERVICIO><BLOQUE_DATOS><g>&lol9;</g></BLOQUE_DATOS></SERVICIO>\n";
}

// One large entity used many times: each use is small, the sum is gigabytes.
std::string quadraticBlowup()
{
    // 100,000 bytes used 20,000 times make 2 × 10^9 bytes of expansion from a file of about 160
    // kilobytes, with no nesting of entities at all.
    std::string xml = "<!DOCTYPE SERVICIO [<!ENTITY a \"" + std::string(100'000, 'a') + "\">]>\n"
                      "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"G\"><grupo_datos><dato>";
    for (int i = 0; i < 20'000; ++i)
        xml += "&a;";
    return xml + "</dato></grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>\n";
}

std::string deepNesting(int depth)
{
    // The document is well-formed, with depth opening tags then as many closing ones, so only the
    // depth can be refused.
    std::string xml = "<SERVICIO><BLOQUE_DATOS>";
    for (int i = 0; i < depth; ++i)
        xml += "<n>";
    for (int i = 0; i < depth; ++i)
        xml += "</n>";
    return xml + "</BLOQUE_DATOS></SERVICIO>";
}

// `count` attributes (or namespace declarations) named `prefix` and a number, each with a leading blank.
std::string attributeList(const std::string& prefix, int count)
{
    std::string list;
    // For example, prefix a and count 2 give ` a0="u" a1="u"`.
    for (int i = 0; i < count; ++i)
        list += " " + prefix + std::to_string(i) + "=\"u\"";
    return list;
}

std::string manyAttributes(int count)
{
    return "<g" + attributeList("a", count) + "/>";
}

std::string inDataBlock(const std::string& inner, const std::string& rootAttributes = "")
{
    // The inner markup goes before one group G with one record of texts a and b, so a loaded
    // document yields exactly one record. rootAttributes is pasted right after the root's name and
    // so must begin with a blank, as attributeList gives.
    return "<SERVICIO" + rootAttributes + "><BLOQUE_DATOS>" + inner + "<grupo_datos seq=\"G\"><grupo_datos><dato>a</dato>"
           "<dato>b</dato></grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>";
}

std::string distinctNames(int count)
{
    std::string elements;
    for (int i = 0; i < count; ++i)
        elements += "<e" + std::to_string(i) + "/>";
    return elements;
}

std::string externalEntity(const std::string& systemId)
{
    // The entity is used as the first dato, so reading the external resource would put its content
    // in a record.
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE SERVICIO [<!ENTITY x SYSTEM \"" + systemId + "\">]>\n"
           "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"G\"><grupo_datos><dato>&x;</dato><dato>b</dato>"
           "</grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>\n";
}

TEST(DocumentSafety, RefusesHostileDocumentsQuicklyAndSaysWhy)
{
    test::TemporaryFolder folder;
    const auto secret = folder.write("secreto.txt", "SECRETO");
    // Forward slashes, and a URL that starts "file:///C:/" on Windows.
    const std::string secretPath = secret.generic_string();
    const std::string secretUrl = (secretPath.starts_with("/") ? "file://" : "file:///") + secretPath;
    const std::string bomb = "El documento define entidades que crecen sin medida al expandirse y no se carga por seguridad";
    const std::string external = "El documento hace referencia a un recurso externo y no se carga por seguridad";
    const std::string attributes = "El documento tiene un elemento con demasiados atributos y no se carga por seguridad";
    struct Case {
        std::string name;
        std::string xml;
        std::string problem;
    };
    const Case cases[] = {
        {"billion laughs", billionLaughs(), bomb},
        {"quadratic blowup", quadraticBlowup(), bomb},
        {"external entity, local file by URL", externalEntity(secretUrl), external},
        {"external entity, local file by path", externalEntity(secretPath), external},
        {"external entity, relative path", externalEntity("secreto.txt"), external},
        {"external entity over the network", externalEntity("http://127.0.0.1:9/x"), external},
        {"external parameter entity",
         "<!DOCTYPE SERVICIO [<!ENTITY % p SYSTEM \"" + secretUrl + "\"> %p;]>\n"
         "<SERVICIO><BLOQUE_DATOS/></SERVICIO>", external},
        {"deep nesting", deepNesting(100'000), "El documento anida demasiados elementos y no se carga por seguridad"},
        // libxml2 spends time quadratic in these: minutes for a file of a few megabytes.
        {"400,000 namespace declarations on the root", inDataBlock("", attributeList("xmlns:p", 400'000)),
         "El documento declara demasiados espacios de nombres y no se carga por seguridad"},
        {"200,000 attributes on one element", inDataBlock(manyAttributes(200'000)), attributes},
        {"an entity holding an element of 200,000 attributes",
         "<!DOCTYPE SERVICIO [<!ENTITY e '" + manyAttributes(200'000) + "'>]>" + inDataBlock("&e;"), attributes},
        {"1,000,000 distinct element names", inDataBlock(distinctNames(1'000'000)),
         "El documento usa demasiados nombres distintos de elementos y atributos y no se carga por seguridad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        // Every case overwrites the same hostil.xml in the folder that also holds secreto.txt, so
        // the relative path case would find the file if it were followed.
        const auto doc = ExchangeDocument::load(folder.write("hostil.xml", c.xml), AnsiCodePage(1252));
        // steady_clock keeps the measured time free of changes to the wall clock.
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_FALSE(doc.loaded());
        EXPECT_EQ(doc.loadProblem(), c.problem);
        // Most inputs do contain group G, so this shows that a refused load leaves no partial
        // records.
        EXPECT_TRUE(doc.records("G").empty());
        EXPECT_LT(seconds, 10.0);
    }
}

TEST(DocumentSafety, InternalEntitiesAndAnUnreadExternalDtdStillLoad)
{
    test::TemporaryFolder folder;
    // The DTD named by SYSTEM points at port 9 on the local host, so the load succeeds only if
    // that DTD is never fetched.
    const auto doc = ExchangeDocument::load(
        folder.write("centro.xml",
                     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                     "<!DOCTYPE SERVICIO SYSTEM \"http://127.0.0.1:9/servicio.dtd\" [<!ENTITY e \"ent &#38;amp; &#233;\">]>\n"
                     "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"G\"><grupo_datos><dato>&e;</dato><dato>x</dato>"
                     "</grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>\n"),
        AnsiCodePage(1252));
    ASSERT_TRUE(doc.loaded()) << doc.loadProblem();
    const auto records = doc.records("G");
    ASSERT_EQ(records.size(), 1u);
    // On declaration, &#38; and &#233; become characters, leaving 'ent &amp; é'. On use, &amp;
    // becomes '&', and character 233 comes back as the single byte 0xE9 of code page 1252.
    EXPECT_EQ(records[0].text(0), "ent & \xE9");
}

// Just within each bound a document loads: far more than any real export declares or names.
TEST(DocumentSafety, NamespacesAttributesAndNamesWithinTheBoundsLoad)
{
    test::TemporaryFolder folder;
    // 256 attributes on one element, 9,000 distinct element names and 100 namespace declarations
    // on the root stand against the 200,000, 1,000,000 and 400,000 refused above.
    const std::string xml = inDataBlock(manyAttributes(256) + distinctNames(9'000), attributeList("xmlns:p", 100));
    const auto doc = ExchangeDocument::load(folder.write("centro.xml", xml), AnsiCodePage(1252));
    ASSERT_TRUE(doc.loaded()) << doc.loadProblem();
    EXPECT_EQ(doc.records("G").size(), 1u);
}

// Nesting up to libxml2's limit is an ordinary document.
TEST(DocumentSafety, NestingWithinTheLimitLoads)
{
    test::TemporaryFolder folder;
    // 200 levels stand against the 100,000 refused above.
    const auto doc = ExchangeDocument::load(folder.write("centro.xml", deepNesting(200)), AnsiCodePage(1252));
    EXPECT_TRUE(doc.loaded()) << doc.loadProblem();
}

}  // namespace
}  // namespace exchange
