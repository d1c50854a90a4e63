// Which time template an inbound run applies, refused before any table is touched when the answer
// names none of the document's templates.
#pragma once

#include "exchange/exchange_document.h"
#include "inbound/inbound_conversion.h"

#include <string>

namespace inbound {

// The templates and slots of `document` as a chooser is offered them.
TimeTemplates offeredTemplates(const exchange::ExchangeDocument& document);

// The code (ANSI text) of the document's only template, or the chooser's answer when there are several;
// empty when the document has none. Throws text::ConversionError, listing the document's codes, for an
// answer that names none of them (its tables would stay empty while the run said it had finished).
std::string chooseTimeTemplate(const exchange::ExchangeDocument& document, TemplateChooser& chooser);

}  // namespace inbound
