// Walking the exchange layout in a libxml2 tree with the meaning of its XPath child paths:
// element names and attributes matched exactly, elements in a namespace never match. Internal.
#pragma once

#include <libxml/tree.h>

#include <string>
#include <string_view>
#include <vector>

namespace exchange::detail {

// An element without namespace whose name is exactly `name`.
bool isElement(const xmlNode* node, std::string_view name);

// Every BLOQUE_DATOS child of the root element SERVICIO, in document order (the path /SERVICIO/BLOQUE_DATOS).
std::vector<const xmlNode*> dataBlocks(const xmlDoc* doc);

// True when the element has the attribute `name` (without namespace) whose value is exactly `value`.
bool hasAttribute(const xmlNode* element, std::string_view name, std::string_view value);

// The text content of a node as XPath's string() gives it: all character data below it, UTF-8.
std::string textContent(const xmlNode* node);

// Calls `use` with the text content of a node without copying it where the node holds one text.
template <typename Use>
auto withTextContent(const xmlNode* node, Use use)
{
    const xmlNode* only = node->children;
    if (node->type == XML_ELEMENT_NODE && only != nullptr && only->next == nullptr
        && (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE) && only->content != nullptr)
        return use(std::string_view(reinterpret_cast<const char*>(only->content)));
    return use(std::string_view(textContent(node)));
}

}  // namespace exchange::detail
