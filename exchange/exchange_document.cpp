// ExchangeDocument: loading, the record lists of the groups, and the values of their records.
#include "exchange/exchange_document.h"

#include "exchange/document_impl.h"
#include "exchange/document_loader.h"
#include "exchange/document_tree.h"
#include "text/utf8.h"
#include "text/conversion_error.h"

namespace exchange {
// The dato element at position p, or nullptr beyond the last dato.
const void* Record::datoAt(std::size_t p) const
{
    const xmlNode* field = static_cast<const xmlNode*>(record_)->children;
    std::size_t position = 0;
    if (lastDato_ != nullptr && lastPosition_ <= p) {
        field = static_cast<const xmlNode*>(lastDato_);
        position = lastPosition_;
    }
    for (; field != nullptr; field = field->next) {
        if (!detail::isElement(field, "dato"))
            continue;
        if (position == p) {
            lastDato_ = field;
            lastPosition_ = p;
            return field;
        }
        ++position;
    }
    return nullptr;
}

std::string Record::value(std::size_t p) const
{
    const auto* dato = static_cast<const xmlNode*>(datoAt(p));
    if (dato == nullptr)
        return {};
    return detail::withTextContent(dato, [](std::string_view v) { return std::string(v); });
}

std::string Record::text(std::size_t p) const
{
    const auto* dato = static_cast<const xmlNode*>(datoAt(p));
    if (dato == nullptr)
        return {};
    return detail::withTextContent(dato, [this](std::string_view v) { return cp_->fromUtf8(trimValue(v)); });
}

std::string Record::untrimmedText(std::size_t p) const
{
    const auto* dato = static_cast<const xmlNode*>(datoAt(p));
    if (dato == nullptr)
        return {};
    return detail::withTextContent(dato, [this](std::string_view v) { return cp_->fromUtf8(v); });
}

std::string Record::firstCharacterText(std::size_t p) const
{
    const auto* dato = static_cast<const xmlNode*>(datoAt(p));
    if (dato == nullptr)
        return {};
    return detail::withTextContent(dato, [this](std::string_view v) {
        return v.empty() ? std::string() : cp_->fromUtf8(v.substr(0, text::readUtf8(v).length));
    });
}

ExchangeDocument::ExchangeDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ExchangeDocument::ExchangeDocument(ExchangeDocument&&) noexcept = default;
ExchangeDocument& ExchangeDocument::operator=(ExchangeDocument&&) noexcept = default;
ExchangeDocument::~ExchangeDocument() = default;

ExchangeDocument ExchangeDocument::load(const std::filesystem::path& file, const AnsiCodePage& codePage)
{
    detail::LoadedTree tree = detail::loadTree(file);
    if (tree.problem.empty() && detail::dataBlocks(tree.doc.get()).empty())
        tree.problem = "El archivo no es un documento de intercambio: le falta /SERVICIO/BLOQUE_DATOS";
    return ExchangeDocument(std::make_unique<Impl>(
        Impl{std::move(tree.doc), codePage, std::move(tree.problem), tree.hasDeclaration}));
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
    std::vector<Record> records;
    for (const xmlNode* block : detail::dataBlocks(impl_->doc.get())) {
        for (const xmlNode* g = block->children; g != nullptr; g = g->next) {
            if (!detail::isElement(g, "grupo_datos") || !detail::hasAttribute(g, "seq", group))
                continue;
            for (const xmlNode* record = g->children; record != nullptr; record = record->next) {
                if (!detail::isElement(record, "grupo_datos"))
                    continue;
                std::size_t datos = 0;
                for (const xmlNode* field = record->children; field != nullptr; field = field->next)
                    datos += detail::isElement(field, "dato") ? 1 : 0;
                records.push_back(Record(record, datos, &impl_->codePage));
            }
        }
    }
    return records;
}

std::optional<std::string> ExchangeDocument::firstDataBlockChildText() const
{
    const auto blocks = detail::dataBlocks(impl_->doc.get());
    if (blocks.empty() || blocks.front()->children == nullptr)
        return std::nullopt;
    return impl_->codePage.fromUtf8(detail::textContent(blocks.front()->children));
}

bool ExchangeDocument::firstDataBlockChildIsGroup(std::string_view group) const
{
    const auto blocks = detail::dataBlocks(impl_->doc.get());
    if (blocks.empty() || blocks.front()->children == nullptr)
        return false;
    const xmlNode* first = blocks.front()->children;
    return detail::isElement(first, "grupo_datos") && detail::hasAttribute(first, "seq", group);
}

Element ExchangeDocument::replaceRoot(std::string_view name)
{
    xmlDoc* doc = impl_->doc.get();
    if (xmlNode* old = xmlDocGetRootElement(doc)) {
        xmlUnlinkNode(old);
        xmlFreeNode(old);
    }
    // Appended rather than put in the old root's place: whatever followed the old root now comes before.
    xmlNode* root = xmlNewDocNode(doc, nullptr, reinterpret_cast<const xmlChar*>(std::string(name).c_str()), nullptr);
    if (root == nullptr || xmlAddChild(reinterpret_cast<xmlNode*>(doc), root) == nullptr)
        throw text::ConversionError("No hay memoria suficiente para crear el documento");
    return Element(root, &impl_->codePage);
}

}  // namespace exchange
