// Element: building the elements of the result document.
#include "exchange/exchange_document.h"

#include "text/conversion_error.h"

#include <libxml/tree.h>
#include <libxml/parserInternals.h>  // xmlStringTextNoenc

#include <string>

namespace exchange {
namespace {

const xmlChar* xmlText(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

[[noreturn]] void outOfMemory()
{
    throw text::ConversionError("No hay memoria suficiente para crear el documento");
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

void Element::appendMarkup(const MarkupText& markup)
{
    auto* parent = static_cast<xmlNode*>(node_);
    const std::string& utf8 = markup.utf8();
    xmlNode* text = xmlNewDocTextLen(parent->doc, xmlText(utf8), static_cast<int>(utf8.size()));
    if (text == nullptr)
        outOfMemory();
    // A text node named xmlStringTextNoenc is saved without escaping: its text is markup already.
    // Linked by hand, since xmlAddChild would merge it into a text node before it.
    text->name = xmlStringTextNoenc;
    text->parent = parent;
    text->prev = parent->last;
    if (parent->last != nullptr)
        parent->last->next = text;
    else
        parent->children = text;
    parent->last = text;
}

}  // namespace exchange
