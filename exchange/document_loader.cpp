// Reading a file through libxml2 in one streamed pass, and turning libxml2's refusals into Spanish.
#include "exchange/detail/document_loader.h"

#include "exchange/detail/document_input.h"
#include "exchange/detail/libxml_setup.h"

#include <libxml/parser.h>

#include <cstring>
#include <system_error>

namespace exchange::detail {
namespace {

// NOENT substitutes internal entities while parsing, which is where libxml2 checks their growth;
// left unsubstituted, a small file can expand to gigabytes when its text is read. HUGE is never set.
// Blanks are not dropped by an option: the collector drops them where a tree read with NOBLANKS would.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOENT;

// Appends the line only when it is known: withLine("X", 12) gives "X (línea 12)", while a line of
// 0 or below leaves the text as it is.
std::string withLine(const std::string& text, int line)
{
    return line > 0 ? text + " (línea " + std::to_string(line) + ")" : text;
}

// Turns libxml2's first recorded error into a Spanish reason by trying its code case by case; the
// depth test runs before the general internal-error case, so deep nesting gets its own message.
// With no error at all, the generic message goes out without a line.
std::string describeRefusal(const std::optional<LibxmlErrorCollector::Error>& error)
{
    if (!error)
        return "El archivo no es un documento XML bien formado";
    const int code = error->code;
    if (code == XML_ERR_ENTITY_LOOP)
        return "El documento define entidades que crecen sin medida al expandirse y no se carga por seguridad";
    if (code == XML_ERR_INTERNAL_ERROR && error->message.find("depth") != std::string::npos)
        return "El documento anida demasiados elementos y no se carga por seguridad";
    if (code == XML_ERR_DOCUMENT_EMPTY)
        return "El archivo no contiene ningún elemento XML";
    if (code == XML_ERR_UNSUPPORTED_ENCODING || code == XML_ERR_UNKNOWN_ENCODING)
        return withLine("El documento declara una codificación de caracteres desconocida", error->line);
    // Comes after the unknown-encoding test, so a declared but unknown encoding is not reported as
    // bad bytes.
    if (error->domain == XML_FROM_I18N || code == XML_ERR_INVALID_CHAR || code == XML_ERR_INVALID_ENCODING)
        return withLine("El archivo contiene bytes que no corresponden a su codificación de caracteres", error->line);
    if (code == XML_ERR_INTERNAL_ERROR || code == XML_ERR_NAME_TOO_LONG || code == XML_ERR_NO_MEMORY)
        return withLine("El documento supera los límites del lector XML y no se carga", error->line);
    return withLine("El archivo no es un documento XML bien formado", error->line);
}

// An XML 1.0 document with no root, so a refused LoadedTree still carries a document instead of
// null.
DocPtr emptyDocument()
{
    return DocPtr(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
}

// Every refusal carries an element-less document, no collected records and no declaration flag.
LoadedTree refused(std::string problem)
{
    return LoadedTree{emptyDocument(), {}, std::move(problem), false};
}

}  // namespace

// Takes the 16 first bytes that readDocumentInput keeps. After a two-byte mark that leaves seven
// UTF-16 units, enough for the six characters compared.
bool startsWithDeclaration(std::string_view head)
{
    auto startsWith = [&](std::string_view prefix) { return head.substr(0, prefix.size()) == prefix; };
    if (startsWith("\xEF\xBB\xBF"))
        head.remove_prefix(3);
    else if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF"))
        head.remove_prefix(2);

    // In UTF-16 every ASCII character is one byte beside a zero byte, on the side of the byte order.
    std::size_t width = 1;
    std::size_t offset = 0;
    // '<' followed by a zero byte means UTF-16LE, so even bytes are read. A zero byte followed by
    // '<' means UTF-16BE, so odd bytes are read from offset 1. For example "<\0?\0x\0m\0l\0 \0"
    // yields "<?xml ".
    if (head.size() >= 2 && head[0] == '<' && head[1] == '\0') {
        width = 2;
    } else if (head.size() >= 2 && head[0] == '\0' && head[1] == '<') {
        width = 2;
        offset = 1;
    }
    // The sixth character must be a blank, and strchr also matches '\0' as the string's end, so a
    // zero byte is excluded separately.
    std::string start;
    for (std::size_t i = offset; i < head.size() && start.size() < 6; i += width)
        start += head[i];
    // The blank after "<?xml" tells a declaration from a processing instruction such as <?xml-stylesheet.
    return start.size() == 6 && start.compare(0, 5, "<?xml") == 0 && std::strchr(" \t\r\n", start[5]) != nullptr
        && start[5] != '\0';
}

LoadedTree loadTree(const std::filesystem::path& file)
{
    prepareLibxml();

    // The error_code overload keeps a failing status from throwing; a failed status counts as not
    // existing, so it reports the missing-file reason.
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status))
        return refused("No existe el archivo");
    if (!std::filesystem::is_regular_file(status))
        return refused("No se puede leer el archivo");
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        return refused("No se puede leer el archivo");
    if (size == 0)
        return refused("El archivo está vacío");
    // 1 << 30 bytes is the 1024 MB that the message names.
    if (size > kMaximumFileBytes)
        return refused("El archivo es demasiado grande para leerlo (más de 1024 MB)");

    DocumentInput reader;
    reader.stream.open(file, std::ios::binary);
    if (!reader.stream)
        return refused("No se puede leer el archivo");

    LibxmlErrorCollector errors;
    // The counter is read before parsing; any rise afterwards means this parse refused an external
    // entity.
    const unsigned long refusedBefore = refusedExternalEntities();
    xmlParserCtxtPtr context =
        xmlCreateIOParserCtxt(nullptr, nullptr, readDocumentInput, nullptr, &reader, XML_CHAR_ENCODING_NONE);
    // Creating the context may already read from the file, so a read failure there is told apart
    // from lack of memory.
    if (context == nullptr)
        return refused(reader.failed ? "No se puede leer el archivo" : "No hay memoria suficiente para leer el archivo");
    // Set only after creation, so the reader's limit checks and blank skipping apply from the next
    // read on.
    reader.context = context;
    xmlCtxtUseOptions(context, kParseOptions);
    CollectedDocument content;
    {
        // Scoped so the collector's destructor runs while the context is still alive.
        const RecordCollector collector(context, content);
        xmlParseDocument(context);
    }
    // Read before the context is freed. The collector's and reader's own findings also make the
    // document count as refused.
    const bool wellFormed = context->wellFormed != 0 && !content.tooLarge && !content.entitiesGrow
        && content.longTextLine == 0 && content.limit == ParserLimit::None && reader.limit == ParserLimit::None;
    // The document moves into doc and the context's pointer is cleared before the context is
    // freed.
    DocPtr doc(context->myDoc);
    context->myDoc = nullptr;
    xmlFreeParserCtxt(context);

    // Specific reasons are checked first, in this order, and libxml2's own error is only described
    // when none of them applies.
    if (reader.limit != ParserLimit::None)
        return refused(limitProblem(reader.limit));
    if (content.limit != ParserLimit::None)
        return refused(limitProblem(content.limit));
    if (reader.failed)
        return refused("No se puede leer el archivo");
    if (refusedExternalEntities() != refusedBefore)
        return refused("El documento hace referencia a un recurso externo y no se carga por seguridad");
    if (content.entitiesGrow)
        return refused("El documento define entidades que crecen sin medida al expandirse y no se carga por seguridad");
    if (content.longTextLine != 0)
        return refused(withLine("El documento supera los límites del lector XML y no se carga", content.longTextLine));
    if (content.tooLarge)
        return refused("El documento supera los límites del lector XML y no se carga");
    // Parsing can end without a document, which is refused like malformed input.
    if (!wellFormed || !doc)
        return refused(describeRefusal(errors.firstError()));
    content.store.shrinkToFit();
    // The declaration flag comes from the first bytes the reader kept while reading.
    return LoadedTree{std::move(doc), std::move(content), {}, startsWithDeclaration(reader.head)};
}

}  // namespace exchange::detail
