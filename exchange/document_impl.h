// What an ExchangeDocument holds: the libxml2 tree and what loading found out. Internal.
#pragma once

#include "exchange/exchange_document.h"

#include <libxml/tree.h>

#include <memory>
#include <string>

namespace exchange {
namespace detail {

struct FreeDoc {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, FreeDoc>;

}  // namespace detail

struct ExchangeDocument::Impl {
    detail::DocPtr doc;         // never null; a document that did not load has no elements
    AnsiCodePage codePage;      // a copy, so records and elements never outlive it
    std::string problem;        // empty when the document loaded
    bool hasDeclaration = false;  // the file began with an XML declaration
};

}  // namespace exchange
