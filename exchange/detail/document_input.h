// The bytes of a document as libxml2 reads them, in pieces from the file: blanks between the items
// outside the root element are left out, so that a run of them costs no memory, and the parse is
// stopped at once when it passes a bound of parser_limits.h. Internal.
#pragma once

#include "exchange/detail/parser_limits.h"

#include <libxml/parser.h>

#include <fstream>
#include <string>

namespace exchange::detail {

struct DocumentInput {
    std::ifstream stream;
    xmlParserCtxtPtr context = nullptr;  // the parser reading, once it exists
    std::string head;                    // the first bytes, to tell whether a declaration is present
    bool failed = false;                 // the file could not be read
    bool sawGreaterThan = false;         // a '>' has been read (the end of a declaration, if any)
    ParserLimit limit = ParserLimit::None;  // the bound passed, when reading stopped for one
};

// libxml2's read callback (xmlInputReadCallback) over a DocumentInput.
int readDocumentInput(void* input, char* buffer, int length);

}  // namespace exchange::detail
