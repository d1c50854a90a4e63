// The SAX2 handlers that read an exchange document in one pass: the groups of every data block go
// to a RecordStore, the text of the data block's first child is kept, and whatever stands outside
// the root element goes to libxml2's own (rootless) document. Internal.
#pragma once

#include "exchange/detail/parser_limits.h"
#include "exchange/detail/record_store.h"

#include <libxml/parser.h>

#include <optional>
#include <string>

namespace exchange::detail {

struct CollectedDocument {
    RecordStore store;
    bool hasDataBlock = false;                    // /SERVICIO/BLOQUE_DATOS exists
    std::optional<std::string> firstBlockChild;   // text content of its first child node, UTF-8
    std::optional<std::string> firstBlockGroupSeq;  // the seq of that child when it is a group with one
    bool tooLarge = false;                        // the texts outgrew the store
    bool entitiesGrow = false;                    // entities expanded far beyond the file's size
    int longTextLine = 0;                         // where a text beyond libxml2's limit ran, 0 when none
    ParserLimit limit = ParserLimit::None;        // the bound of parser_limits.h the document passed
};

// Points the parser's SAX2 handlers at a collector that fills `into` while the context parses.
// The handlers libxml2 keeps (document start and end, the internal subset, entities) build the
// context's document, which holds no element.
class RecordCollector {
public:
    RecordCollector(xmlParserCtxtPtr context, CollectedDocument& into);
    ~RecordCollector();
    RecordCollector(const RecordCollector&) = delete;
    RecordCollector& operator=(const RecordCollector&) = delete;
};

}  // namespace exchange::detail
