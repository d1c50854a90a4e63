// libxml2 grows its buffer over a run of blanks between the items outside the root without ever
// shrinking it (a gigabyte of blanks held a gigabyte, then passed its lookup limit and failed a
// well-formed document). Blanks there mean nothing, so the reader hands them over only where the
// parser stands between two such items with nothing of its own left to read.
#include "exchange/detail/document_input.h"

#include <libxml/encoding.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace exchange::detail {
namespace {

enum class Units { None, Bytes, Utf16Le, Utf16Be };

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// True when libxml2 is between the XML declaration, comments, processing instructions, the document
// type declaration and the root element (before or after it) and has read all it holds.
bool betweenItemsOutsideRoot(const DocumentInput& input)
{
    const xmlParserCtxtPtr context = input.context;
    // Past the declaration: libxml2 has made its document, or has read all of a file's first '>', which
    // ends the declaration when there is one. inSubset is set from "<!DOCTYPE" on.
    if (context == nullptr || (context->myDoc == nullptr && !input.sawGreaterThan) || context->inputNr != 1
        || context->inSubset != 0)
        return false;
    switch (context->instate) {
    case XML_PARSER_START:
    case XML_PARSER_MISC:
    case XML_PARSER_PROLOG:
    case XML_PARSER_EPILOG:
        break;
    default:
        return false;
    }
    const xmlParserInputPtr parsed = context->input;
    return parsed != nullptr && parsed->buf != nullptr && parsed->cur == parsed->end;
}

// How blanks are written in what is read next; None when that is not known for certain.
Units blankUnits(xmlParserInputBufferPtr buffer)
{
    const xmlCharEncodingHandlerPtr encoder = buffer->encoder;
    if (encoder == nullptr)
        return Units::Bytes;  // UTF-8, read as it is
    if (buffer->raw != nullptr && xmlBufUse(buffer->raw) != 0)
        return Units::None;  // part of a character still waits to be decoded
    std::string name = encoder->name != nullptr ? encoder->name : "";
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (name == "UTF-16LE")
        return Units::Utf16Le;
    if (name == "UTF-16BE")
        return Units::Utf16Be;
    const std::string_view n(name);
    if (n == "ASCII" || n == "US-ASCII" || n.starts_with("ISO-8859-") || n.starts_with("ISO8859-") || n.starts_with("WINDOWS-125")
        || n.starts_with("CP125") || n == "LATIN1")
        return Units::Bytes;
    return Units::None;
}

// The length of the blanks that begin `bytes`, in whole units; `newlines` counts their line feeds.
std::size_t leadingBlanks(std::string_view bytes, Units units, int& newlines)
{
    const std::size_t width = units == Units::Bytes ? 1 : 2;
    std::size_t at = 0;
    for (; at + width <= bytes.size(); at += width) {
        char c = bytes[at];
        if (units == Units::Utf16Le && bytes[at + 1] != '\0')
            break;
        if (units == Units::Utf16Be) {
            if (c != '\0')
                break;
            c = bytes[at + 1];
        }
        if (!isBlankByte(c))
            break;
        if (c == '\n')
            ++newlines;
    }
    return at;
}

}  // namespace

int readDocumentInput(void* opaque, char* buffer, int length)
{
    auto* input = static_cast<DocumentInput*>(opaque);
    xmlParserCtxtPtr context = input->context;
    if (context != nullptr) {
        input->limit = exceededLimit(context);
        const bool outside = betweenItemsOutsideRoot(*input);
        if (input->limit == ParserLimit::None && outside && context->input->end - context->input->base > kMaximumHeldOutsideRoot)
            input->limit = ParserLimit::HeldOutsideRoot;
        if (input->limit != ParserLimit::None)
            return -1;
    }
    const Units units = betweenItemsOutsideRoot(*input) ? blankUnits(context->input->buf) : Units::None;
    for (;;) {
        input->stream.read(buffer, length);
        const auto count = static_cast<std::size_t>(input->stream.gcount());
        if (input->stream.bad()) {
            input->failed = true;
            return -1;
        }
        if (input->head.size() < 16)
            input->head.append(buffer, std::min<std::size_t>(count, 16 - input->head.size()));
        if (!input->sawGreaterThan)
            input->sawGreaterThan = std::memchr(buffer, '>', count) != nullptr;
        if (units == Units::None || count == 0)
            return static_cast<int>(count);
        int newlines = 0;
        const std::size_t blanks = leadingBlanks(std::string_view(buffer, count), units, newlines);
        // libxml2 counts the lines of the blanks it skips; its messages keep their line numbers.
        context->input->line += newlines;
        if (blanks == count)
            continue;
        std::memmove(buffer, buffer + blanks, count - blanks);
        return static_cast<int>(count - blanks);
    }
}

}  // namespace exchange::detail
