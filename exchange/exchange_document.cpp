// ExchangeDocument: loading, the record lists of the groups, and the values of their records.
#include "exchange/exchange_document.h"

#include "exchange/detail/document_impl.h"
#include "exchange/detail/document_loader.h"
#include "exchange/detail/result_file.h"
#include "text/utf8.h"
#include "text/conversion_error.h"

#include <stdexcept>

namespace exchange {

// A record is a run of consecutive values in the shared store: firstDato_ 40 and p 2 read the
// value at index 42.
std::optional<std::string_view> Record::datoAt(std::size_t p) const
{
    // Positions at or past size_ give nullopt, which each reader below turns into an empty string.
    if (p >= size_)
        return std::nullopt;
    return store_->value(firstDato_ + static_cast<std::uint32_t>(p));
}

std::string Record::value(std::size_t p) const
{
    const auto v = datoAt(p);
    return v ? std::string(*v) : std::string();
}

std::string Record::text(std::size_t p) const
{
    const auto v = datoAt(p);
    // Trimming works on the UTF-8 value, before the conversion to ANSI.
    return v ? cp_->fromUtf8(trimValue(*v)) : std::string();
}

std::string Record::untrimmedText(std::size_t p) const
{
    const auto v = datoAt(p);
    return v ? cp_->fromUtf8(*v) : std::string();
}

std::string Record::firstCharacterText(std::size_t p) const
{
    const auto v = datoAt(p);
    if (!v || v->empty())
        return {};
    // Only as many bytes as readUtf8 reports for the leading sequence are converted, so a two-byte
    // character keeps both bytes.
    return cp_->fromUtf8(v->substr(0, text::readUtf8(*v).length));
}

ExchangeDocument::Impl::Impl(detail::DocPtr outside, AnsiCodePage cp, detail::CollectedDocument collected,
                             std::string why, bool declaration)
    : doc(std::move(outside)), codePage(std::move(cp)), content(std::move(collected)), problem(std::move(why)),
      hasDeclaration(declaration)
{
}

ExchangeDocument::Impl::~Impl() = default;

ExchangeDocument::ExchangeDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ExchangeDocument::ExchangeDocument(ExchangeDocument&&) noexcept = default;
ExchangeDocument& ExchangeDocument::operator=(ExchangeDocument&&) noexcept = default;
ExchangeDocument::~ExchangeDocument() = default;

ExchangeDocument ExchangeDocument::load(const std::filesystem::path& file, const AnsiCodePage& codePage)
{
    detail::LoadedTree tree = detail::loadTree(file);
    // A well-formed file without the data block still fails to load, with its own message.
    if (tree.problem.empty() && !tree.content.hasDataBlock)
        tree.problem = "El archivo no es un documento de intercambio: le falta /SERVICIO/BLOQUE_DATOS";
    // Any problem discards what was collected, so a document that did not load has no records.
    if (!tree.problem.empty())
        tree.content = {};
    // The tree is kept even on failure; loaded() looks only at whether the problem text is empty.
    return ExchangeDocument(std::make_unique<Impl>(std::move(tree.doc), codePage, std::move(tree.content),
                                                   std::move(tree.problem), tree.hasDeclaration));
}

bool ExchangeDocument::loaded() const
{
    return impl_->problem.empty();
}

const std::string& ExchangeDocument::loadProblem() const
{
    return impl_->problem;
}

const AnsiCodePage& ExchangeDocument::codePage() const
{
    return impl_->codePage;
}

std::vector<Record> ExchangeDocument::records(std::string_view group) const
{
    const detail::RecordStore& store = impl_->content.store;
    std::vector<Record> records;
    // Every group whose seq equals `group` contributes, its records appended in the order groups()
    // lists them.
    for (const detail::RecordStore::Group& g : store.groups()) {
        if (store.seqOf(g) != group)
            continue;
        // The records of a group occupy the half-open range from firstRecord up to endRecord.
        for (std::uint32_t r = g.firstRecord; r < g.endRecord; ++r)
            records.push_back(Record(&store, store.firstDatoOf(r), store.datoCountOf(r), &impl_->codePage));
    }
    return records;
}

std::optional<std::string> ExchangeDocument::firstDataBlockChildText() const
{
    const auto& text = impl_->content.firstBlockChild;
    if (!text)
        return std::nullopt;
    // The collected text is UTF-8 and is converted to ANSI on each call.
    return impl_->codePage.fromUtf8(*text);
}

bool ExchangeDocument::firstDataBlockChildIsGroup(std::string_view group) const
{
    const auto& seq = impl_->content.firstBlockGroupSeq;
    // An absent seq compares false, whatever `group` is.
    return seq && *seq == group;
}

Element ExchangeDocument::replaceRoot(std::string_view name)
{
    // Once streaming has begun or the streamed result is saved, the root cannot be swapped.
    if (impl_->stream || impl_->streamSaved)
        throw std::logic_error("the result is streamed already");
    // Any earlier result tree is destroyed along with the nodes its Elements point at; the records
    // live in content and stay readable.
    impl_->result = std::make_unique<detail::ResultTree>(name);
    return Element(impl_->result.get(), detail::ResultTree::kRoot, &impl_->codePage);
}

}  // namespace exchange
