// Replacing the root and saving: the declared encoding is kept, everything outside the old root
// stays before the new one, markup is escaped, and a failed save leaves no file behind.
#include "exchange/exchange_document.h"

#include "exchange_test_support.h"
#include "text/conversion_error.h"
#include "text/file_faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <iostream>

namespace exchange {
namespace {

// Windows-1252 text that holds &, <, >, the sequence ]]> and a CR, all of which savedRoot expects
// escaped. The bytes \x80 and \xF1 come out as whatever savedRoot is given as `euro` and `enye`
// for the target encoding.
const char* const kAnsiText = "a & b < c > d ]]> \x80 \xF1\r";  // Windows-1252
// savedRoot expects the line feed, CR and tab here as &#10;, &#13; and &#9;, and the double quote,
// < and > escaped. The single quote stays as it is, because values are written inside double
// quotes.
const char* const kAttributeText = "l\n\r\t\"<>&'\xF1";

// The head of a timetable result, with texts that need escaping and characters outside ASCII;
// `asMarkup` writes the group as MarkupText instead of a tree, which must save to the same bytes;
// `streamTo` also streams the result to that file as it is built, again to the same bytes.
void buildResult(ExchangeDocument& doc, std::string_view ansiText, bool asMarkup = false,
                 const std::filesystem::path* streamTo = nullptr)
{
    Element root = doc.replaceRoot("SERVICIO");
    if (streamTo != nullptr)
        doc.streamTo(*streamTo);
    // When streaming, the root takes its attributes before any child is appended. The streaming
    // test shows setAttribute on the root throwing std::logic_error once children have gone out.
    root.setAttribute("modulo", "HORARIOS");
    root.setAttribute("autor", "A&B <x> \"q\" 'a'");
    Element block = root.appendElement("BLOQUE_DATOS");
    if (asMarkup) {
        MarkupText markup(AnsiCodePage(1252));
        markup.startElement("grupo_datos");
        markup.attribute("seq", "ANNO_ACADEMICO");
        markup.plainAttribute("registros", "3");  // the same bytes as attribute() for such a value
        markup.attribute("nota", kAttributeText);
        // These three dato records mirror the tree branch below: C_ANNO with one text, T with
        // ansiText, and V empty. savedRoot expects V as the self-closing <dato nombre_dato="V"/>,
        // so text("") must add no content.
        for (const auto& [name, text] : {std::pair{"C_ANNO", std::string("2024-25")}, {"T", std::string(ansiText)},
                                         {"V", std::string()}}) {
            markup.startElement("dato");
            markup.attribute("nombre_dato", name);
            markup.text(text);
            markup.endElement();
        }
        markup.endElement();
        // The return skips the tree branch, so the group is added to the block exactly once.
        block.appendMarkup(markup);
        return;
    }
    Element group = block.appendElement("grupo_datos");
    group.setAttribute("seq", "ANNO_ACADEMICO");
    // Set to "0" here and to "3" at the end, which checks that setting an attribute again replaces
    // its value. savedRoot expects registros="3" still between seq and nota.
    group.setAttribute("registros", "0");
    group.setAttribute("nota", kAttributeText);
    Element year = group.appendElement("dato");
    year.setAttribute("nombre_dato", "C_ANNO");
    // The two addText calls add up to the single text "2024-25" that savedRoot expects.
    year.addText("2024-");
    year.addText("25");
    Element text = group.appendElement("dato");
    text.setAttribute("nombre_dato", "T");
    text.addText(ansiText);
    Element empty = group.appendElement("dato");
    empty.setAttribute("nombre_dato", "V");
    // Adding an empty text must leave the element empty, so it saves as <dato nombre_dato="V"/>.
    empty.addText("");
    group.setAttribute("registros", "3");  // set again: keeps its place after seq
}

// The result's root element as saved, with `euro` and `enye` standing for how the encoding writes € and ñ.
std::string savedRoot(const std::string& euro, const std::string& enye)
{
    // In text, ]]> becomes ]]&gt; and the CR becomes &#13;, so reading the file back does not turn
    // the CR into a line feed. The file ends with one newline after the root.
    return "<SERVICIO modulo=\"HORARIOS\" autor=\"A&amp;B &lt;x&gt; &quot;q&quot; 'a'\"><BLOQUE_DATOS>"
           "<grupo_datos seq=\"ANNO_ACADEMICO\" registros=\"3\" nota=\"l&#10;&#13;&#9;&quot;&lt;&gt;&amp;'" + enye + "\">"
           "<dato nombre_dato=\"C_ANNO\">2024-25</dato>"
           "<dato nombre_dato=\"T\">a &amp; b &lt; c &gt; d ]]&gt; " + euro + " " + enye + "&#13;</dato>"
           "<dato nombre_dato=\"V\"/></grupo_datos></BLOQUE_DATOS></SERVICIO>\n";
}


// UTF-8 (Basic Multilingual Plane only) to UTF-16 in either byte order.
std::string utf16(const std::string& utf8, bool bigEndian)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Works out the sequence length from the lead byte: below 0x80 it is one byte, below 0xE0
        // two, otherwise three. Four-byte sequences are not handled, hence the Basic Multilingual
        // Plane limit. For example, ñ is C3 B1: the mask gives 0x03, then (0x03 << 6) | 0x31 gives
        // 0xF1.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        unsigned c = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
        for (int k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        const char high = static_cast<char>(c >> 8);
        const char low = static_cast<char>(c & 0xFF);
        // Big-endian puts the high byte first and little-endian the low byte, so ñ (0xF1) becomes
        // F1 00 in little-endian order.
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

// utf16 writes no byte order mark, so the cases prepend these marks themselves.
const std::string kLittleEndianMark = "\xFF\xFE";
const std::string kBigEndianMark = "\xFE\xFF";

// One save scenario: the file bytes to load, what firstDataBlockChildText must return after
// loading with code page 1252, and the exact bytes the result must hold.
struct SaveCase {
    std::string name;
    std::string source;
    std::string academicYear;  // the first child of the data block, as ANSI text
    std::string saved;
};

std::vector<SaveCase> saveCases()
{
    // The same document in two forms: body holds raw single-byte \xF1 and \x80 for the 8-bit
    // declarations, and utf8Body holds the same characters in UTF-8.
    const std::string body = "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"ANNO\"><dato>a\xF1o \x80</dato></grupo_datos>"
                             "</BLOQUE_DATOS></SERVICIO>";
    const std::string utf8Body = "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"ANNO\"><dato>año €</dato></grupo_datos>"
                                 "</BLOQUE_DATOS></SERVICIO>";
    const std::string utf8Root = savedRoot("€", "ñ");
    // Each saved UTF-16 result repeats this declaration, followed by a newline, and the whole text
    // is converted to UTF-16.
    const std::string utf16Declaration = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n";
    // Runs of blanks longer than the pieces libxml2 reads, between the items outside the root (skipped
    // unread) and inside a comment (kept).
    std::string blanks;
    // 3,000 repeats of a 4-byte run gives 12,000 bytes of blanks in each place.
    for (int i = 0; i < 3'000; ++i) blanks += " \t\r\n";
    const std::string comment = "<!-- a" + blanks + "b -->";
    const std::string blankOutside = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + blanks + comment + blanks + utf8Body
        + blanks + comment + blanks;
    // The expected comment keeps the blanks but loses every CR, so it holds 3,000 repeats of
    // space, tab and line feed.
    const std::string commentSaved = "<!-- a" + [&] {
        std::string normalized;  // a parsed comment holds line feeds where the file had CR LF
        for (int i = 0; i < 3'000; ++i) normalized += " \t\n";
        return normalized;
    }() + "b -->";
    // In the expected results, the declaration is rewritten with double quotes, and comments and
    // processing instructions from before and after the old root come first, each on its own line.
    // Blanks outside the root are dropped. € is a byte in Windows-1252, &#8364; in ISO-8859-1, and
    // UTF-16 is always written little-endian.
    return {
        {"ISO-8859-1 with a comment after the root",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"a.xsl\"?>\n"
         "<!-- antes -->\n<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"ANNO\"><dato>a\xF1o</dato></grupo_datos>"
         "</BLOQUE_DATOS></SERVICIO>\n<!-- despu\xE9s -->\n",
         "a\xF1o",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"a.xsl\"?>\n"
         "<!-- antes -->\n<!-- despu\xE9s -->\n" + savedRoot("&#8364;", "\xF1")},
        {"windows-1252, an undefined byte included",
         "<?xml version='1.0' encoding='windows-1252' standalone='yes'?>\r\n"
         "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"ANNO\"><dato>\x80\x81\x9F</dato></grupo_datos></BLOQUE_DATOS></SERVICIO>",
         "\x80\x81\x9F",
         "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>\n" + savedRoot("\x80", "\xF1")},
        {"cp1252 spelled as declared", "<?xml version=\"1.0\" encoding=\"cp1252\"?>" + body, "a\xF1o \x80",
         "<?xml version=\"1.0\" encoding=\"cp1252\"?>\n" + savedRoot("\x80", "\xF1")},
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + utf8Body, "a\xF1o \x80",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + utf8Root},
        {"declaration without an encoding", "<?xml version=\"1.0\"?>\n" + utf8Body, "a\xF1o \x80",
         "<?xml version=\"1.0\"?>\n" + utf8Root},
        {"no declaration", "<!-- c -->\n" + utf8Body + "<?fin?>", "a\xF1o \x80", "<!-- c -->\n<?fin?>\n" + utf8Root},
        {"no declaration, UTF-8 byte order mark", "\xEF\xBB\xBF" + utf8Body, "a\xF1o \x80", utf8Root},
        {"UTF-16 little-endian",
         kLittleEndianMark + utf16(utf16Declaration + utf8Body, false), "a\xF1o \x80",
         kLittleEndianMark + utf16(utf16Declaration + utf8Root, false)},
        {"UTF-16 big-endian is written little-endian",
         kBigEndianMark + utf16(utf16Declaration + utf8Body, true), "a\xF1o \x80",
         kLittleEndianMark + utf16(utf16Declaration + utf8Root, false)},
        {"long runs of blanks outside the root, ISO-8859-1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + blanks + comment + blanks + body + blanks + comment + blanks,
         "a\xF1o ?",  // the byte 0x80 is a control character in ISO-8859-1, which Windows-1252 lacks
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + commentSaved + "\n" + commentSaved + "\n"
             + savedRoot("&#8364;", "\xF1")},
        {"long runs of blanks outside the root, no declaration", blanks + comment + blanks + utf8Body + blanks, "a\xF1o \x80",
         commentSaved + "\n" + utf8Root},
        {"long runs of blanks outside the root, UTF-16 little-endian", kLittleEndianMark + utf16(blankOutside, false),
         "a\xF1o \x80",
         kLittleEndianMark + utf16(utf16Declaration + commentSaved + "\n" + commentSaved + "\n" + utf8Root, false)},
        {"long runs of blanks outside the root, UTF-16 big-endian", kBigEndianMark + utf16(blankOutside, true), "a\xF1o \x80",
         kLittleEndianMark + utf16(utf16Declaration + commentSaved + "\n" + commentSaved + "\n" + utf8Root, false)},
        {"UTF-16 without a declaration is written as UTF-8",
         kLittleEndianMark + utf16(utf8Body, false), "a\xF1o \x80", utf8Root},
    };
}

// Every case is run three ways: building a tree, writing markup, and streaming the markup. All
// three must give the same bytes, leave the source untouched, and reload to the texts that were
// built.
TEST(DocumentSave, KeepsTheDeclaredEncodingAndWhatStoodOutsideTheOldRoot)
{
    enum class Way { Tree, Markup, StreamedMarkup };
    for (const auto& c : saveCases()) for (const Way way : {Way::Tree, Way::Markup, Way::StreamedMarkup}) {
        SCOPED_TRACE(c.name + (way == Way::Tree ? "" : way == Way::Markup ? ", group written as markup"
                                                                          : ", group streamed as markup"));
        test::TemporaryFolder folder;
        const auto source = folder.write("centro.xml", c.source);
        // Code page 1252 is the ANSI encoding used both for firstDataBlockChildText and for the
        // MarkupText that buildResult writes.
        auto doc = ExchangeDocument::load(source, AnsiCodePage(1252));
        ASSERT_TRUE(doc.loaded()) << doc.loadProblem();
        EXPECT_EQ(doc.firstDataBlockChildText(), c.academicYear);
        const auto result = folder.path() / "ResultadoHorvancentro.xml";
        // Only the streamed way passes the result path, so buildResult calls streamTo on the same
        // file that save then writes.
        buildResult(doc, kAnsiText, way != Way::Tree, way == Way::StreamedMarkup ? &result : nullptr);
        doc.save(result);
        EXPECT_EQ(test::readBytes(result), c.saved);
        EXPECT_EQ(test::readBytes(source), c.source);
        // firstDataBlockChildText joins the texts of the dato children: "2024-25", then kAnsiText,
        // then the empty V. The CR survives only because it was written as &#13;.
        EXPECT_EQ(ExchangeDocument::load(result, AnsiCodePage(1252)).firstDataBlockChildText(),
                  std::string("2024-25") + kAnsiText);
    }
}

// Streaming writes each part once: what went out can no longer change, the file appears only when
// saved, and a document dropped unsaved leaves nothing behind.
TEST(DocumentSave, AStreamedResultAppearsWhenSavedAndWhatWentOutCannotChange)
{
    test::TemporaryFolder folder;
    const auto source = folder.write("centro.xml", "<SERVICIO><BLOQUE_DATOS/></SERVICIO>");
    const auto result = folder.path() / "ResultadoHorvancentro.xml";
    // Built once and appended twice below, so appendMarkup must leave the MarkupText usable; the
    // saved file shows two <grupo_datos/>.
    MarkupText group(AnsiCodePage(1252));
    group.startElement("grupo_datos");
    group.endElement();
    // The unsaved pass runs first, so the saved pass starts from a folder that holds only the
    // source.
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "dropped unsaved");
        {
            // The inner scope destroys the document before the folder is listed, so the listing
            // shows what is left once it is gone.
            auto doc = ExchangeDocument::load(source, AnsiCodePage(1252));
            Element root = doc.replaceRoot("SERVICIO");
            doc.streamTo(result);
            Element block = root.appendElement("BLOQUE_DATOS");
            Element year = block.appendElement("ANNO");
            year.addText("2024");
            block.appendMarkup(group);
            // The root's start tag and ANNO's text have already gone out, so changing either now
            // throws std::logic_error.
            EXPECT_THROW(root.setAttribute("tipo", "I"), std::logic_error);
            EXPECT_THROW(year.addText("-25"), std::logic_error);
            block.appendMarkup(group);
            // A newly appended element still takes attributes, and appending after the block has
            // received markup still works.
            root.appendElement("FIN").setAttribute("n", "1");
            EXPECT_FALSE(std::filesystem::exists(result));
            // While streaming, a save may only go to the stream's own path.
            EXPECT_THROW(doc.save(folder.path() / "otro.xml"), std::logic_error);
            if (save)
                doc.save(result);
        }
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        if (!save) {
            // Dropping the document unsaved must leave neither the result nor any partial file.
            EXPECT_EQ(files, std::vector<std::string>{"centro.xml"});
            continue;
        }
        EXPECT_EQ(files, (std::vector<std::string>{"ResultadoHorvancentro.xml", "centro.xml"}));
        EXPECT_EQ(test::readBytes(result), "<SERVICIO><BLOQUE_DATOS><ANNO>2024</ANNO><grupo_datos/><grupo_datos/>"
                                           "</BLOQUE_DATOS><FIN n=\"1\"/></SERVICIO>\n");
    }
}

TEST(DocumentSave, WritesWhatTheEncodingCannotHoldAsCharacterReferences)
{
    struct Case {
        std::string declaration;
        std::string saved;  // the Greek text as written
        std::string alpha;  // α as written in an attribute value
    };
    // The Greek input is written as decimal character references wherever the declared encoding
    // lacks it. ³ (\xB3) stays a byte in the three 8-bit encodings, but becomes &#179; in
    // US-ASCII.
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "&#945;&#937; \xB3", "&#945;"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "&#945;&#937; \xB3", "&#945;"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-7\"?>", "\xE1\xD9 \xB3", "\xE1"},
        {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?>", "&#945;&#937; &#179;", "&#945;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration);
        test::TemporaryFolder folder;
        auto doc = ExchangeDocument::load(folder.write("centro.xml", c.declaration + "<SERVICIO><BLOQUE_DATOS/></SERVICIO>"),
                                          AnsiCodePage(1253));
        ASSERT_TRUE(doc.loaded()) << doc.loadProblem();
        Element root = doc.replaceRoot("SERVICIO");
        Element dato = root.appendElement("dato");
        dato.setAttribute("nombre_dato", "\xE1");
        dato.addText("\xE1\xD9 \xB3");  // αΩ ³ in Windows-1253
        MarkupText markup(AnsiCodePage(1253));  // the same element written as text
        markup.startElement("dato");
        markup.attribute("nombre_dato", "\xE1");
        markup.text("\xE1\xD9 \xB3");
        markup.endElement();
        // The tree element and the markup element must save to identical bytes, hence the same
        // `element` appears twice in the expected output.
        root.appendMarkup(markup);
        doc.save(folder.path() / "r.xml");
        const std::string element = "<dato nombre_dato=\"" + c.alpha + "\">" + c.saved + "</dato>";
        // The declaration of the loaded file is written back, followed by a newline, before the
        // new root.
        EXPECT_EQ(test::readBytes(folder.path() / "r.xml"), c.declaration + "\n<SERVICIO>" + element + element + "</SERVICIO>\n");
    }
}

TEST(DocumentSave, ADocumentThatDidNotLoadIsSavedAsUtf8WithoutDeclaration)
{
    test::TemporaryFolder folder;
    auto doc = ExchangeDocument::load(folder.write("roto.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SERVICIO>"),
                                      AnsiCodePage(1252));
    ASSERT_FALSE(doc.loaded());
    // With no encoding kept from a failed load, the \xF1 given in code page 1252 is written as
    // UTF-8 ñ.
    doc.replaceRoot("SERVICIO").addText("\xF1");
    doc.save(folder.path() / "r.xml");
    EXPECT_EQ(test::readBytes(folder.path() / "r.xml"), "<SERVICIO>ñ</SERVICIO>\n");
}

std::vector<std::string> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted so that comparisons do not depend on the order in which the directory is listed.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DocumentSave, ReplacesAnEarlierFileAndLeavesNothingElse)
{
    test::TemporaryFolder folder;
    auto doc = ExchangeDocument::load(folder.write("centro.xml", "<SERVICIO><BLOQUE_DATOS/></SERVICIO>"), AnsiCodePage(1252));
    // A 100,000-byte file at the target checks that the much shorter result replaces it entirely,
    // with no old bytes left at the end.
    const auto result = folder.write("ResultadoHorvancentro.xml", std::string(100'000, 'x'));
    doc.replaceRoot("SERVICIO");
    doc.save(result);
    EXPECT_EQ(test::readBytes(result), "<SERVICIO/>\n");
    // No helper or temporary file remains beside the result.
    EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"ResultadoHorvancentro.xml", "centro.xml"}));
}

TEST(DocumentSave, AFailedSaveSaysSoAndLeavesNoFileBehind)
{
    test::TemporaryFolder folder;
    auto doc = ExchangeDocument::load(folder.write("centro.xml", "<SERVICIO><BLOQUE_DATOS/></SERVICIO>"), AnsiCodePage(1252));
    doc.replaceRoot("SERVICIO");
    const auto occupied = folder.path() / "ResultadoHorvancentro.xml";
    std::filesystem::create_directory(occupied);
    std::filesystem::create_directory(occupied / "dentro");
    // Two targets that cannot be written: one inside a folder that does not exist, and one that is
    // an existing, non-empty directory.
    const std::filesystem::path targets[] = {folder.path() / "no-existe" / "r.xml", occupied};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.string());
        try {
            doc.save(target);
            ADD_FAILURE() << "saved";
        } catch (const text::ConversionError& e) {
            // The message names the exact target path given to save.
            EXPECT_EQ(std::string(e.what()), "No se puede escribir el archivo " + target.string());
        }
    }
    // The occupied directory and its contents must be left in place.
    EXPECT_TRUE(std::filesystem::is_directory(occupied / "dentro"));
    EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"ResultadoHorvancentro.xml", "centro.xml"}));
}

// Each write, sync, rename and removal of a save failing in turn, once or from then on (a disk that
// fills up): the earlier result stays whole or the new one is there whole, and a failure says so.
TEST(DocumentSave, AFailureAtAnyStepLeavesTheEarlierResultOrTheNewOneWhole)
{
    test::TemporaryFolder folder;
    auto doc = ExchangeDocument::load(folder.write("centro.xml", "<SERVICIO><BLOQUE_DATOS/></SERVICIO>"), AnsiCodePage(1252));
    // 3,000 dato elements make the output large enough to need several writes.
    Element root = doc.replaceRoot("SERVICIO");
    for (int i = 0; i < 3000; ++i)  // several of libxml2's output chunks
        root.appendElement("dato").addText("profesor " + std::to_string(i));
    const auto result = folder.path() / "ResultadoHorvancentro.xml";
    doc.save(result);
    const std::string fresh = test::readBytes(result);
    const std::string earlier = "<SERVICIO>an earlier result</SERVICIO>";

    std::size_t operations = 0;
    // The comma expression counts each file operation and returns false, so nothing fails. The
    // count is the number of operations in a clean save.
    text::setFileFaultHook([&](text::FileOperation, const std::filesystem::path&) { return ++operations, false; });
    doc.save(result);
    text::setFileFaultHook({});
    ASSERT_GT(operations, 5u) << "create, several writes, sync, rename";

    for (const bool keepsFailing : {false, true}) {
        for (std::size_t k = 1; k <= operations; ++k) {
            SCOPED_TRACE("operation " + std::to_string(k) + (keepsFailing ? " and every later one" : "") + " failing");
            // Each attempt starts from the same earlier content, so the check after it shows what
            // that one attempt left.
            folder.write("ResultadoHorvancentro.xml", earlier);
            std::size_t seen = 0;
            text::setFileFaultHook([&](text::FileOperation, const std::filesystem::path&) {
                ++seen;
                // A true return fails the operation: only the k-th, or, when keepsFailing is set,
                // the k-th and every one after it.
                return seen == k || (keepsFailing && seen > k);
            });
            std::string error;
            try {
                doc.save(result);
            } catch (const text::ConversionError& e) {
                error = e.what();
            }
            // Cleared before the checks so the next attempt, and the final save, run without
            // faults.
            text::setFileFaultHook({});
            EXPECT_EQ(error, "No se puede escribir el archivo " + result.string());
            EXPECT_EQ(test::readBytes(result), earlier);
            // When every later operation also fails, cleanup may fail too, so stray files are only
            // ruled out for a single fault.
            if (!keepsFailing) {
                EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"ResultadoHorvancentro.xml", "centro.xml"}));
            }
        }
    }
    doc.save(result);
    // A final clean save must still produce the first bytes, so failed saves left the document
    // unchanged.
    EXPECT_EQ(test::readBytes(result), fresh);
    // Two passes, one fault at each operation in each, give 2 × operations saves.
    std::cout << "[ figures ] " << 2 * operations << " saves with a fault injected, each at one of " << operations
              << " file operations\n";
}

}  // namespace
}  // namespace exchange
