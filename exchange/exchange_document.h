// An exchange document of the regional system: loading, the record lists of its groups, and
// the few operations the outbound run needs to build the timetable result in the same document.
#pragma once

#include "exchange/ansi_text.h"
#include "exchange/markup_text.h"

#include <filesystem>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

namespace detail {
class RecordStore;
class ResultTree;
}  // namespace detail

// One record element of a group: its `dato` children in document order. Valid while its document lives.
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
    Record(const detail::RecordStore* store, std::uint32_t firstDato, std::size_t size, const AnsiCodePage* cp)
        : store_(store), firstDato_(firstDato), size_(size), cp_(cp)
    {
    }
    // The text of the dato at position p; nullopt beyond the last dato.
    std::optional<std::string_view> datoAt(std::size_t p) const;
    // The document's store and where the record's dato begin in it: a record is a range of values.
    const detail::RecordStore* store_;
    std::uint32_t firstDato_;
    std::size_t size_;
    const AnsiCodePage* cp_;
};

// A handle to an element that the outbound run builds; valid while its document lives and its
// root is not replaced again. Once the document streams its result (streamTo), an element whose
// start tag went out takes no further attribute, and one written whole takes nothing (std::logic_error).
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
    Element(detail::ResultTree* tree, std::size_t node, const AnsiCodePage* cp) : tree_(tree), node_(node), cp_(cp) {}
    detail::ResultTree* tree_;
    std::size_t node_;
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
    // The old root's content is not kept (the records stay readable); save() writes the new root only.
    Element replaceRoot(std::string_view name);

    // Opens `file` for the result before it is complete: the declaration and what stood outside the
    // old root are written at once, and markup appended from now on goes to the file as it comes
    // instead of being held. save(file) then finishes it; nothing replaces `file` before that, and a
    // document destroyed unsaved leaves no file behind. Call after replaceRoot. Throws as save().
    void streamTo(const std::filesystem::path& file);

    // Writes the document to `file` in the encoding its declaration names (UTF-8 without one),
    // characters that encoding cannot hold as character references, no whitespace added.
    // Written to a temporary file beside `file` and renamed over it: a failure leaves no half-written
    // file and an earlier file of that name intact. Throws text::ConversionError. After streamTo,
    // `file` must be the file streamed to (std::logic_error otherwise) and the document is saved once.
    void save(const std::filesystem::path& file) const;

    const AnsiCodePage& codePage() const;

private:
    struct Impl;
    explicit ExchangeDocument(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace exchange
