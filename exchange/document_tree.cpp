// Tree walks that give exactly what the exchange paths select, without compiling XPath for each call.
#include "exchange/document_tree.h"

#include <cstring>

namespace exchange::detail {
namespace {

std::string_view nameOf(const xmlChar* name)
{
    return name != nullptr ? std::string_view(reinterpret_cast<const char*>(name)) : std::string_view();
}

}  // namespace

bool isElement(const xmlNode* node, std::string_view name)
{
    // Compared without measuring the node's name first: records are walked dato by dato for every
    // value, and the length of each name was a large share of reading a big document.
    if (node->type != XML_ELEMENT_NODE || node->ns != nullptr || node->name == nullptr)
        return false;
    const auto* nodeName = reinterpret_cast<const char*>(node->name);
    return std::strncmp(nodeName, name.data(), name.size()) == 0 && nodeName[name.size()] == '\0';
}

std::vector<const xmlNode*> dataBlocks(const xmlDoc* doc)
{
    std::vector<const xmlNode*> blocks;
    const xmlNode* root = xmlDocGetRootElement(doc);
    if (root == nullptr || !isElement(root, "SERVICIO"))
        return blocks;
    for (const xmlNode* child = root->children; child != nullptr; child = child->next)
        if (isElement(child, "BLOQUE_DATOS"))
            blocks.push_back(child);
    return blocks;
}

bool hasAttribute(const xmlNode* element, std::string_view name, std::string_view value)
{
    for (const xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        if (attribute->ns != nullptr || nameOf(attribute->name) != name)
            continue;
        return textContent(reinterpret_cast<const xmlNode*>(attribute)) == value;
    }
    return false;
}

std::string textContent(const xmlNode* node)
{
    if (node->type == XML_ELEMENT_NODE && node->children == nullptr)
        return {};
    xmlChar* content = xmlNodeGetContent(node);
    if (content == nullptr)
        return {};
    std::string text(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

}  // namespace exchange::detail
