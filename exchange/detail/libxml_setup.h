// The process-wide libxml2 settings the exchange library relies on, and a quiet error collector. Internal.
#pragma once

#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <optional>
#include <string>

namespace exchange::detail {

// libxml2 2.12 hands the structured error callback a pointer to const.
#if LIBXML_VERSION >= 21200
using LibxmlErrorArgument = const xmlError*;
#else
using LibxmlErrorArgument = xmlError*;
#endif

// Initialises libxml2 once per process: every external entity and DTD is refused, and our
// windows-1252 handler is registered. Safe to call from any thread, any number of times.
void prepareLibxml();

// How many external entities libxml2 asked for, and was refused, on the calling thread.
unsigned long refusedExternalEntities();

// While alive, libxml2's messages on the calling thread are collected here instead of printed.
class LibxmlErrorCollector {
public:
    struct Error {
        int domain = 0;
        int code = 0;
        int line = 0;
        std::string message;
    };

    LibxmlErrorCollector();
    ~LibxmlErrorCollector();
    LibxmlErrorCollector(const LibxmlErrorCollector&) = delete;
    LibxmlErrorCollector& operator=(const LibxmlErrorCollector&) = delete;

    // The first error or fatal error reported (warnings are not kept).
    const std::optional<Error>& firstError() const { return first_; }

private:
    static void collect(void* self, LibxmlErrorArgument error);

    std::optional<Error> first_;
    xmlStructuredErrorFunc previousStructured_;
    void* previousStructuredContext_;
    xmlGenericErrorFunc previousGeneric_;
    void* previousGenericContext_;
};

}  // namespace exchange::detail
