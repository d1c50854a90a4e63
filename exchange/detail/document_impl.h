// What an ExchangeDocument holds: the records read from the file, libxml2's rootless document for
// what stood outside the root, and the result being built. Internal.
#pragma once

#include "exchange/exchange_document.h"
#include "exchange/detail/record_collector.h"
#include "exchange/detail/result_tree.h"

#include <libxml/tree.h>

#include <filesystem>
#include <memory>
#include <string>

namespace exchange {
namespace detail {

struct FreeDoc {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, FreeDoc>;

class ResultFile;

}  // namespace detail

struct ExchangeDocument::Impl {
    Impl(detail::DocPtr outside, AnsiCodePage cp, detail::CollectedDocument collected, std::string why, bool declaration);
    ~Impl();

    detail::DocPtr doc;           // never null and without elements: the declaration, the internal
                                  // subset, comments and processing instructions outside the root
    AnsiCodePage codePage;        // a copy, so records and elements never outlive it
    detail::CollectedDocument content;
    std::string problem;          // empty when the document loaded
    bool hasDeclaration = false;  // the file began with an XML declaration
    std::unique_ptr<detail::ResultTree> result;  // the root replaceRoot built
    std::unique_ptr<detail::ResultFile> stream;  // the result file while it is streamed
    std::filesystem::path streamedTo;
    bool streamSaved = false;
};

}  // namespace exchange
