// Element: building the elements of the result document.
#include "exchange/exchange_document.h"

#include "exchange/detail/result_tree.h"

#include <string>

namespace exchange {

// The child shares this handle's tree and code page.
Element Element::appendElement(std::string_view name)
{
    return Element(tree_, tree_->appendElement(node_, name), cp_);
}

// Only the value is converted to UTF-8; the name goes to the tree as given.
void Element::setAttribute(std::string_view name, std::string_view ansiValue)
{
    tree_->setAttribute(node_, name, cp_->toUtf8(ansiValue));
}

void Element::addText(std::string_view ansiText)
{
    tree_->addText(node_, cp_->toUtf8(ansiText));
}

// MarkupText already holds UTF-8, so no code page conversion happens here.
void Element::appendMarkup(const MarkupText& markup)
{
    tree_->appendMarkup(node_, markup.utf8());
}

}  // namespace exchange
