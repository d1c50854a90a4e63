// Element: building the elements of the result document.
#include "exchange/exchange_document.h"

#include "profiles/conversion_error.h"

#include <libxml/tree.h>
#include <libxml/parserInternals.h>  // xmlStringTextNoenc
#include <libxml/xmlsave.h>

#include <string>

namespace exchange {
namespace {

const xmlChar* xmlText(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

[[noreturn]] void outOfMemory()
{
    throw profiles::ConversionError("No hay memoria suficiente para crear el documento");
}

}  // namespace

Element Element::appendElement(std::string_view name)
{
    auto* parent = static_cast<xmlNode*>(node_);
    xmlNode* child = xmlNewDocNode(parent->doc, nullptr, xmlText(std::string(name)), nullptr);
    if (child == nullptr || xmlAddChild(parent, child) == nullptr)
        outOfMemory();
    return Element(child, cp_);
}

void Element::setAttribute(std::string_view name, std::string_view ansiValue)
{
    // xmlSetProp takes the value as plain text (no entity references) and keeps an existing
    // attribute in its place.
    if (xmlSetProp(static_cast<xmlNode*>(node_), xmlText(std::string(name)), xmlText(cp_->toUtf8(ansiValue)))
        == nullptr)
        outOfMemory();
}

void Element::addText(std::string_view ansiText)
{
    // Never xmlNodeSetContent: it reads "&" as the start of an entity reference and loses the text.
    const std::string utf8 = cp_->toUtf8(ansiText);
    xmlNodeAddContentLen(static_cast<xmlNode*>(node_), xmlText(utf8), static_cast<int>(utf8.size()));
}

void Element::compact()
{
    auto* element = static_cast<xmlNode*>(node_);
    xmlDoc* doc = element->doc;
    // Serialized as save() serializes it, in UTF-8 with markup escaped; save() passes the text
    // through the document's encoder like any other, so characters that encoding lacks still become
    // character references. While a document is saved its encoding is never null, and with a null
    // one attribute values would be escaped differently: the same non-null value is set meanwhile.
    const xmlChar* encoding = doc->encoding;
    if (encoding == nullptr)
        doc->encoding = reinterpret_cast<const xmlChar*>("UTF-8");
    xmlBuffer* buffer = xmlBufferCreate();
    xmlSaveCtxt* save = buffer ? xmlSaveToBuffer(buffer, "UTF-8", 0) : nullptr;
    const long written = save ? xmlSaveTree(save, element) : -1;
    const int closed = save ? xmlSaveClose(save) : -1;
    doc->encoding = encoding;
    if (written < 0 || closed < 0) {
        if (buffer)
            xmlBufferFree(buffer);
        outOfMemory();
    }
    // A text node named xmlStringTextNoenc is written without escaping: the text is markup already.
    xmlNode* text = xmlNewDocTextLen(doc, xmlBufferContent(buffer), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    if (text == nullptr)
        outOfMemory();
    text->name = xmlStringTextNoenc;
    xmlReplaceNode(element, text);
    xmlFreeNode(element);
    node_ = nullptr;
}

}  // namespace exchange
