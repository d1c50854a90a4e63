// An exchange document of the regional system: loading, the record lists of its groups, and
// the few operations the outbound run needs to build the timetable result in the same document.
#pragma once

#include "exchange/ansi_text.h"
#include "exchange/markup_text.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// One record element of a group: its `dato` children in document order. Valid while its document
// lives and its root is not replaced.
// A position at or beyond size() reads as empty text; callers test size() where a reader skips records.
class Record {
public:
    std::size_t size() const { return size_; }
    // The text content of the dato at position p, UTF-8, untrimmed.
    std::string value(std::size_t p) const;
    // value(p) trimmed (codes 0 to 32, both ends) and converted to ANSI text.
    std::string text(std::size_t p) const;
    // value(p) untrimmed, converted to ANSI text (the time-template dialog reads values this way).
    std::string untrimmedText(std::size_t p) const;
    // The first character of value(p), before trimming, as ANSI text ("" when the value is empty).
    std::string firstCharacterText(std::size_t p) const;

private:
    friend class ExchangeDocument;
    Record(const void* record, std::size_t size, const AnsiCodePage* cp) : record_(record), size_(size), cp_(cp) {}
    const void* datoAt(std::size_t p) const;
    // The record's xmlNode, owned by the document: one pointer rather than a list of its datos,
    // because a large document has hundreds of thousands of records and a list each costs more
    // than walking a few siblings when a value is read.
    const void* record_;
    std::size_t size_;
    const AnsiCodePage* cp_;
    // The dato found last and its position: steps read a record's values in order, and a walk from
    // the first dato for each of them grew with the square of the record's length.
    mutable const void* lastDato_ = nullptr;
    mutable std::size_t lastPosition_ = 0;
};

// A handle to an element that the outbound run builds; valid while its document lives and its
// root is not replaced again.
class Element {
public:
    // Creates a child element and appends it as the last child.
    Element appendElement(std::string_view name);
    // Sets an attribute; attributes keep the order in which they were first set. value is ANSI text.
    void setAttribute(std::string_view name, std::string_view ansiValue);
    // Appends text content (ANSI); markup characters are escaped on save.
    void addText(std::string_view ansiText);
    // Appends elements written as text (MarkupText) as the last children; save() writes them byte
    // for byte as it would write the same elements built with appendElement.
    void appendMarkup(const MarkupText& markup);

private:
    friend class ExchangeDocument;
    Element(void* node, const AnsiCodePage* cp) : node_(node), cp_(cp) {}
    void* node_;
    const AnsiCodePage* cp_;
};

class ExchangeDocument {
public:
    // Loads a file. Never throws for a file that is missing, unreadable, not well-formed or hostile:
    // such a document is not loaded(), has no records, and loadProblem() says why in Spanish.
    static ExchangeDocument load(const std::filesystem::path& file,
                                 const AnsiCodePage& codePage = AnsiCodePage::user());
    ExchangeDocument(ExchangeDocument&&) noexcept;
    ExchangeDocument& operator=(ExchangeDocument&&) noexcept;
    ~ExchangeDocument();

    // True when the file is well-formed XML with /SERVICIO/BLOQUE_DATOS.
    bool loaded() const;
    // Why the document did not load (UTF-8 Spanish text, no final full stop); empty when it loaded.
    const std::string& loadProblem() const;

    // The records of every group element /SERVICIO/BLOQUE_DATOS/grupo_datos[@seq="group"], in document order.
    std::vector<Record> records(std::string_view group) const;

    // The text content, as ANSI text, of the first child node of /SERVICIO/BLOQUE_DATOS;
    // nullopt when there is no BLOQUE_DATOS or it has no child.
    std::optional<std::string> firstDataBlockChildText() const;
    // True when that first child is the group element grupo_datos[@seq="group"].
    bool firstDataBlockChildIsGroup(std::string_view group) const;

    // Removes the root element and appends a new root element named `name` as the document's last
    // child, so that the declaration, comments and processing instructions outside the old root stay.
    Element replaceRoot(std::string_view name);

    // Writes the document to `file` in the encoding its declaration names (UTF-8 without one),
    // characters that encoding cannot hold as character references, no whitespace added.
    // Written to a temporary file beside `file` and renamed over it: a failure leaves no half-written
    // file and an earlier file of that name intact. Throws text::ConversionError.
    void save(const std::filesystem::path& file) const;

    const AnsiCodePage& codePage() const;

private:
    struct Impl;
    explicit ExchangeDocument(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace exchange
