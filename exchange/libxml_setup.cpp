// libxml2 is set up once: no entity or DTD outside the document is ever read, whatever a file declares.
#include "exchange/detail/libxml_setup.h"

#include "exchange/detail/windows1252_encoding.h"

#include <libxml/parser.h>
#include <libxml/globals.h>

#include <mutex>

namespace exchange::detail {
namespace {

// Counted per thread, so each thread sees only the refusals of its own parses.
thread_local unsigned long refusedOnThisThread = 0;

// Returning null makes libxml2 load nothing for any external entity or DTD it asks for.
xmlParserInputPtr refuseExternalEntity(const char*, const char*, xmlParserCtxtPtr)
{
    ++refusedOnThisThread;
    return nullptr;
}

void ignoreGenericMessage(void*, const char*, ...) {}

}  // namespace

void prepareLibxml()
{
    static std::once_flag once;
    // call_once runs the global setup once even when several threads load documents at the same
    // time.
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(refuseExternalEntity);
        registerWindows1252Encoding();
    });
}

unsigned long refusedExternalEntities()
{
    return refusedOnThisThread;
}

// The current handlers are saved so the destructor restores them; collectors nest when destroyed
// in reverse order.
LibxmlErrorCollector::LibxmlErrorCollector()
    : previousStructured_(xmlStructuredError),
      previousStructuredContext_(xmlStructuredErrorContext),
      previousGeneric_(xmlGenericError),
      previousGenericContext_(xmlGenericErrorContext)
{
    xmlSetStructuredErrorFunc(this, &LibxmlErrorCollector::collect);
    // Generic messages are silenced; errors reach this collector through the structured handler
    // instead.
    xmlSetGenericErrorFunc(nullptr, ignoreGenericMessage);
}

LibxmlErrorCollector::~LibxmlErrorCollector()
{
    xmlSetStructuredErrorFunc(previousStructuredContext_, previousStructured_);
    xmlSetGenericErrorFunc(previousGenericContext_, previousGeneric_);
}

void LibxmlErrorCollector::collect(void* self, LibxmlErrorArgument error)
{
    auto* collector = static_cast<LibxmlErrorCollector*>(self);
    // Warnings are ignored and only the first error is kept.
    if (error == nullptr || error->level < XML_ERR_ERROR || collector->first_)
        return;
    // A null message is stored as empty text.
    collector->first_ = Error{error->domain, error->code, error->line,
                              error->message != nullptr ? error->message : ""};
}

}  // namespace exchange::detail
