// The record lists of an exchange document: which elements the group path selects, the dato
// records and their values, and the documents that do not load.
#include "exchange/exchange_document.h"

#include "exchange_test_support.h"

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <gtest/gtest.h>

namespace exchange {
namespace {

// Each test gets its own temporary folder. load overwrites centro.xml in it and reads it with code
// page 1252.
class RecordList : public testing::Test {
protected:
    ExchangeDocument load(const std::string& xml)
    {
        return ExchangeDocument::load(folder_.write("centro.xml", xml), AnsiCodePage(1252));
    }

    // Collects value(0) of each record, which is "" for a record with no dato child.
    static std::vector<std::string> firstValues(const std::vector<Record>& records)
    {
        std::vector<std::string> values;
        for (const auto& r : records)
            values.push_back(r.value(0));
        return values;
    }

    test::TemporaryFolder folder_;
};

// Only grupo_datos directly under a /SERVICIO/BLOQUE_DATOS whose unprefixed seq equals the name
// exactly is a group, and only its grupo_datos children are records. The registro element, the
// comment and every look-alike group are there to be skipped.
const char* const kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<SERVICIO>
  <BLOQUE_DATOS>
    <grupo_datos seq="MATERIAS">
      <grupo_datos><dato>A1</dato><dato>x</dato></grupo_datos>
      <registro><dato>between</dato></registro>
      <!-- a comment between records -->
      <grupo_datos><dato>A2</dato></grupo_datos>
    </grupo_datos>
    <grupo_datos seq="materias"><grupo_datos><dato>lower case seq</dato></grupo_datos></grupo_datos>
    <grupo_datos seq="MATERIAS "><grupo_datos><dato>seq with a blank</dato></grupo_datos></grupo_datos>
    <grupo_datos x:seq="MATERIAS" xmlns:x="urn:x"><grupo_datos><dato>seq in a namespace</dato></grupo_datos></grupo_datos>
    <grupo_datos seq="OTRO">
      <grupo_datos seq="MATERIAS"><grupo_datos><dato>group inside a group</dato></grupo_datos></grupo_datos>
    </grupo_datos>
    <otro><grupo_datos seq="MATERIAS"><grupo_datos><dato>group under another element</dato></grupo_datos></grupo_datos></otro>
    <grupo_datos seq="MATERIAS"><grupo_datos><dato>B1</dato></grupo_datos><grupo_datos/></grupo_datos>
    <GRUPO_DATOS seq="MATERIAS"><grupo_datos><dato>upper case element</dato></grupo_datos></GRUPO_DATOS>
  </BLOQUE_DATOS>
  <grupo_datos seq="MATERIAS"><grupo_datos><dato>group under SERVICIO</dato></grupo_datos></grupo_datos>
  <BLOQUE_DATOS>
    <grupo_datos seq="MATERIAS"><grupo_datos><dato>C1 in a second block</dato></grupo_datos></grupo_datos>
  </BLOQUE_DATOS>
  <n:BLOQUE_DATOS xmlns:n="urn:n">
    <grupo_datos seq="MATERIAS"><grupo_datos><dato>block in a namespace</dato></grupo_datos></grupo_datos>
  </n:BLOQUE_DATOS>
</SERVICIO>
)";

TEST_F(RecordList, HoldsTheRecordsOfEveryGroupDirectlyUnderTheDataBlockInDocumentOrder)
{
    const auto doc = load(kLayout);
    ASSERT_TRUE(doc.loaded()) << doc.loadProblem();
    // A1 and A2 come from the first group, and B1 and "" (the empty record) from the later
    // MATERIAS group. C1 comes from the second block. Case, the trailing blank, the prefix,
    // nesting, the wrong parent and the namespaced block each exclude the rest.
    EXPECT_EQ(firstValues(doc.records("MATERIAS")),
              (std::vector<std::string>{"A1", "A2", "B1", "", "C1 in a second block"}));
    EXPECT_EQ(firstValues(doc.records("materias")), std::vector<std::string>{"lower case seq"});
    // The OTRO group's one record is the nested grupo_datos, which has no dato child, so its first
    // value is "".
    EXPECT_EQ(firstValues(doc.records("OTRO")), std::vector<std::string>{""});
    // There is no prefix matching, and an empty name matches nothing.
    EXPECT_TRUE(doc.records("MATERIA").empty());
    EXPECT_TRUE(doc.records("").empty());
}

// The walk must select exactly what libxml2's own XPath selects for the group path.
TEST_F(RecordList, SelectsWhatTheGroupPathSelectsInXPath)
{
    const std::string xml = kLayout;
    const auto doc = load(xml);
    xmlDocPtr reference = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                        XML_PARSE_NOBLANKS | XML_PARSE_NONET);
    ASSERT_NE(reference, nullptr);
    xmlXPathContextPtr context = xmlXPathNewContext(reference);
    // "MATERIAS " with its trailing blank checks that the comparison is exact, as in XPath.
    for (const std::string group : {"MATERIAS", "materias", "OTRO", "MATERIAS "}) {
        SCOPED_TRACE(group);
        const std::string path = "/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq=\"" + group + "\"]/grupo_datos";
        xmlXPathObjectPtr found = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path.c_str()), context);
        std::vector<std::string> expected;
        for (int i = 0; found != nullptr && i < xmlXPathNodeSetGetLength(found->nodesetval); ++i) {
            // Moving the context node makes dato[1] relative to each record. string() of an empty
            // node set gives "", the same as value(0) for a record without dato.
            context->node = xmlXPathNodeSetItem(found->nodesetval, i);
            xmlXPathObjectPtr first = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>("string(dato[1])"), context);
            expected.emplace_back(reinterpret_cast<const char*>(first->stringval));
            xmlXPathFreeObject(first);
        }
        xmlXPathFreeObject(found);
        EXPECT_EQ(firstValues(doc.records(group)), expected);
    }
    xmlXPathFreeContext(context);
    xmlFreeDoc(reference);
}

// The values of every dato as a tree read with the loader's settings holds them (XPath string()):
// the one-pass reader must drop exactly the blanks that the tree drops and keep the rest.
std::vector<std::vector<std::string>> treeValues(const std::string& xml, const std::string& group)
{
    xmlDocPtr tree = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                   XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOENT);
    EXPECT_NE(tree, nullptr);
    std::vector<std::vector<std::string>> values;
    if (tree == nullptr)
        return values;
    xmlXPathContextPtr context = xmlXPathNewContext(tree);
    const std::string path = "/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq=\"" + group + "\"]/grupo_datos";
    xmlXPathObjectPtr records = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path.c_str()), context);
    for (int i = 0; records != nullptr && i < xmlXPathNodeSetGetLength(records->nodesetval); ++i) {
        xmlNodePtr record = xmlXPathNodeSetItem(records->nodesetval, i);
        values.emplace_back();
        // XPath positions start at 1. The loop stops at the first position with no dato, so the
        // row holds one value for each direct dato child.
        for (int k = 1;; ++k) {
            context->node = record;
            const std::string expression = "dato[" + std::to_string(k) + "]";
            xmlXPathObjectPtr dato = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.c_str()), context);
            const bool found = dato != nullptr && xmlXPathNodeSetGetLength(dato->nodesetval) > 0;
            xmlXPathFreeObject(dato);
            if (!found)
                break;
            xmlXPathObjectPtr text = xmlXPathEvalExpression(
                reinterpret_cast<const xmlChar*>(("string(" + expression + ")").c_str()), context);
            values.back().emplace_back(reinterpret_cast<const char*>(text->stringval));
            xmlXPathFreeObject(text);
        }
    }
    xmlXPathFreeObject(records);
    xmlXPathFreeContext(context);
    xmlFreeDoc(tree);
    return values;
}

TEST_F(RecordList, ValuesKeepTheBlanksATreeKeeps)
{
    // The cases are blank text beside elements, a comment, a character reference, CDATA, an
    // all-blank dato, nested x elements and xml:space="preserve". The expected values are taken
    // from libxml2's tree, not written here.
    const std::string datos = "<dato>  <x/>  </dato><dato>a <x/> </dato><dato> <!--c--> b</dato><dato> &#65;</dato>"
                              "<dato> <![CDATA[c]]> </dato><dato>\n\t</dato><dato> <x> </x> <x>y</x> </dato>"
                              "<dato xml:space=\"preserve\"> <x/> </dato>";
    const auto body = [](const std::string& inner) {
        return "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"G\"><grupo_datos>" + inner
            + "</grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>";
    };
    // The first document adds entities whose text holds elements and blanks. The other two declare
    // dato as element-only and as mixed content, which changes which blanks the tree drops.
    const std::string documents[] = {
        "<!DOCTYPE SERVICIO [<!ENTITY e \"e <x>1</x> \"><!ENTITY b \"  \">]>"
            + body(datos + "<dato> &e; </dato><dato>&e;<x/>&b;</dato>"),
        // Declared content: blanks in an element that may hold only elements are always dropped.
        "<!DOCTYPE SERVICIO [<!ELEMENT dato (x)*><!ELEMENT x (#PCDATA)>]>" + body(datos),
        "<!DOCTYPE SERVICIO [<!ELEMENT dato (#PCDATA|x)*>]>" + body(datos),
    };
    for (const std::string& xml : documents) {
        SCOPED_TRACE(xml.substr(0, 120));
        const auto expected = treeValues(xml, "G");
        ASSERT_EQ(expected.size(), 1u);
        const auto doc = load(xml);
        const auto records = doc.records("G");
        ASSERT_EQ(records.size(), 1u);
        // The sizes are checked first, so the loop compares the same positions on both sides.
        ASSERT_EQ(records[0].size(), expected[0].size());
        for (std::size_t p = 0; p < expected[0].size(); ++p)
            EXPECT_EQ(records[0].value(p), expected[0][p]) << "dato " << p;
    }
}

TEST_F(RecordList, ADatoRecordHoldsOnlyTheDatoChildrenOfItsRecord)
{
    const auto doc = load(R"(<SERVICIO><BLOQUE_DATOS><grupo_datos seq="G">
        <grupo_datos/>
        <grupo_datos><dato>solo</dato></grupo_datos>
        <grupo_datos><dato>uno</dato><dato/></grupo_datos>
        <grupo_datos><envoltorio><dato>wrapped</dato></envoltorio><DATO>upper</DATO><dato>uno</dato><x/><dato>dos</dato></grupo_datos>
        </grupo_datos></BLOQUE_DATOS></SERVICIO>)");
    const auto records = doc.records("G");
    // The outer grupo_datos wrapper is not a record, so there are four records, one for each inner
    // grupo_datos.
    ASSERT_EQ(records.size(), 4u);
    struct Expected {
        std::size_t size;
        std::vector<std::string> values;  // positions 0, 1 and 2
    };
    // Only direct children named exactly dato count: the wrapped one and DATO are skipped, and an
    // empty <dato/> still takes a position with "". Positions past size() read as "".
    const Expected expected[] = {
        {0, {"", "", ""}},
        {1, {"solo", "", ""}},
        {2, {"uno", "", ""}},
        {2, {"uno", "dos", ""}},
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].size(), expected[i].size);
        for (std::size_t p = 0; p < 3; ++p) {
            EXPECT_EQ(records[i].value(p), expected[i].values[p]);
            EXPECT_EQ(records[i].text(p), expected[i].values[p]);
        }
        EXPECT_EQ(records[i].value(1000), "");
        EXPECT_EQ(records[i].firstCharacterText(1000), "");
    }
}

TEST_F(RecordList, ReadsValuesAsTheDocumentHoldsThemAndTextsAsTrimmedAnsi)
{
    const auto doc = load("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"G\"><grupo_datos>"
                          "<dato> \t Ñandú α\r\n </dato>"
                          "<dato>a &amp; b<![CDATA[ <c> ]]><!--no-->d&#233;<?pi x?></dato>"
                          "<dato>   </dato>"
                          "<dato>\xC2\xA0x\xC2\xA0</dato>"
                          "<dato>\xC3\x89l</dato>"
                          "</grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>");
    const auto records = doc.records("G");
    ASSERT_EQ(records.size(), 1u);
    const Record& r = records[0];
    // value keeps the document's UTF-8 unchanged, blanks included.
    EXPECT_EQ(r.value(0), " \t Ñandú α\n ");  // the parser turns CR LF into LF
    // text converts to code page 1252 and trims the blanks at both ends. α has no 1252 byte and
    // becomes '?'.
    EXPECT_EQ(r.text(0), "\xD1" "and\xFA ?");
    EXPECT_EQ(r.untrimmedText(0), " \t \xD1" "and\xFA ?\n ");
    EXPECT_EQ(r.firstCharacterText(0), " ");
    // Entities and CDATA add their text, while the comment and the processing instruction add
    // none.
    EXPECT_EQ(r.value(1), "a & b <c> dé");
    EXPECT_EQ(r.text(1), "a & b <c> d\xE9");
    EXPECT_EQ(r.value(2), "   ");  // an all-blank value keeps its blanks
    EXPECT_EQ(r.text(2), "");
    EXPECT_EQ(r.untrimmedText(2), "   ");
    // The non-breaking space is not treated as a blank to trim.
    EXPECT_EQ(r.text(3), "\xA0x\xA0");
    // firstCharacterText converts the whole first character, here the two UTF-8 bytes of É, to one
    // 1252 byte.
    EXPECT_EQ(r.firstCharacterText(4), "\xC9");
}

TEST_F(RecordList, TheFirstChildOfTheDataBlockIsItsFirstNodeAfterBlanksAreDropped)
{
    struct Case {
        std::string xml;
        std::optional<std::string> text;
        bool isYearGroup = false;  // the first child is grupo_datos[@seq="ANNO"]
    };
    // The first case expects " 2024-25 x", the dato texts joined untrimmed. The second expects
    // false even though ANNO follows, because the first child is OTRO. A prefixed seq, or any
    // element other than grupo_datos, is not the year group. A comment gives its own text, and no
    // data block or an empty one gives nullopt.
    const Case cases[] = {
        {"<SERVICIO><BLOQUE_DATOS>\r\n  <grupo_datos seq=\"ANNO\"><dato> 2024-25 </dato><dato>x</dato></grupo_datos>"
         "</BLOQUE_DATOS></SERVICIO>", " 2024-25 x", true},
        {"<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"OTRO\"/><grupo_datos seq=\"ANNO\"/></BLOQUE_DATOS></SERVICIO>", ""},
        {"<SERVICIO><BLOQUE_DATOS><grupo_datos x:seq=\"ANNO\" xmlns:x=\"urn:x\"/></BLOQUE_DATOS></SERVICIO>", ""},
        {"<SERVICIO><BLOQUE_DATOS><g seq=\"ANNO\"/></BLOQUE_DATOS></SERVICIO>", ""},
        {"<SERVICIO><BLOQUE_DATOS>\n <!-- curso 2024-25 -->\n <g/></BLOQUE_DATOS></SERVICIO>", " curso 2024-25 "},
        {"<SERVICIO><BLOQUE_DATOS>año<g/></BLOQUE_DATOS></SERVICIO>", "a\xF1o"},
        {"<SERVICIO><BLOQUE_DATOS>\n\t</BLOQUE_DATOS></SERVICIO>", "\n\t"},  // blanks alone are kept
        {"<SERVICIO><BLOQUE_DATOS/></SERVICIO>", std::nullopt},
        {"<SERVICIO><OTRO>x</OTRO></SERVICIO>", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        const auto doc = load(c.xml);
        EXPECT_EQ(doc.firstDataBlockChildText(), c.text);
        EXPECT_EQ(doc.firstDataBlockChildIsGroup("ANNO"), c.isYearGroup);
    }
}

TEST_F(RecordList, ADocumentThatDidNotLoadSaysWhyAndHasNoRecords)
{
    const std::string valid = "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"G\"><grupo_datos><dato>x</dato>"
                              "</grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>";
    struct Case {
        std::string name;
        std::string bytes;
        std::string problem;
    };
    const Case cases[] = {
        {"empty", "", "El archivo está vacío"},
        {"blanks", " \r\n\t ", "El archivo no contiene ningún elemento XML"},
        {"comment", "<!-- nada -->", "El archivo no contiene ningún elemento XML"},
        {"truncated", valid.substr(0, valid.size() - 20), "El archivo no es un documento XML bien formado (línea 1)"},
        {"mismatched", "<SERVICIO>\n<BLOQUE_DATOS>\n</SERVICIO>", "El archivo no es un documento XML bien formado (línea 3)"},
        // Blank lines outside the root are skipped unread, yet the lines after them keep their numbers.
        {"mismatched after 20,000 blank lines", "<?xml version=\"1.0\"?>" + std::string(20'000, '\n') + "<SERVICIO>\n</S>",
         "El archivo no es un documento XML bien formado (línea 20002)"},
        {"two roots, 20,000 blank lines apart", valid + std::string(20'000, '\n') + valid,
         "El archivo no es un documento XML bien formado (línea 20001)"},
        {"two roots", valid + valid, "El archivo no es un documento XML bien formado (línea 1)"},
        {"latin1 bytes undeclared", "<SERVICIO><BLOQUE_DATOS><g>a\xF1o</g></BLOQUE_DATOS></SERVICIO>",
         "El archivo contiene bytes que no corresponden a su codificación de caracteres (línea 1)"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-desconocida\"?>" + valid,
         "El documento declara una codificación de caracteres desconocida (línea 1)"},
        {"other root", "<RAIZ><BLOQUE_DATOS/></RAIZ>",
         "El archivo no es un documento de intercambio: le falta /SERVICIO/BLOQUE_DATOS"},
        {"no data block", "<SERVICIO><grupo_datos seq=\"G\"/></SERVICIO>",
         "El archivo no es un documento de intercambio: le falta /SERVICIO/BLOQUE_DATOS"},
        {"namespace", "<SERVICIO xmlns=\"urn:x\"><BLOQUE_DATOS/></SERVICIO>",
         "El archivo no es un documento de intercambio: le falta /SERVICIO/BLOQUE_DATOS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = load(c.bytes);
        EXPECT_FALSE(doc.loaded());
        EXPECT_EQ(doc.loadProblem(), c.problem);
        EXPECT_TRUE(doc.records("G").empty());
    }
    // load is called twice, each time rewriting centro.xml, once to check loaded() and once to
    // check the empty problem text.
    EXPECT_TRUE(load(valid).loaded());
    EXPECT_EQ(load(valid).loadProblem(), "");
}

TEST_F(RecordList, AFileThatCannotBeReadIsNotLoaded)
{
    const auto missing = ExchangeDocument::load(folder_.path() / "no-existe.xml", AnsiCodePage(1252));
    EXPECT_FALSE(missing.loaded());
    EXPECT_EQ(missing.loadProblem(), "No existe el archivo");

    // A directory exists but cannot be read, which gives a different message from a missing file.
    const auto directory = ExchangeDocument::load(folder_.path(), AnsiCodePage(1252));
    EXPECT_FALSE(directory.loaded());
    EXPECT_EQ(directory.loadProblem(), "No se puede leer el archivo");
    // A document that did not load has no data block, so the optional is empty.
    EXPECT_FALSE(directory.firstDataBlockChildText());
}

}  // namespace
}  // namespace exchange
