// Reading the exchange layout from SAX2 events with the meaning of its XPath child paths (names and
// the seq attribute matched exactly, nothing in a namespace matches) and the text a tree read with
// XML_PARSE_NOBLANKS would hold: libxml2 drops a blank text only where it would have dropped the node.
#include "exchange/detail/record_collector.h"

#include <libxml/SAX2.h>
#include <libxml/valid.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace exchange::detail {
namespace {

enum class Role : unsigned char { Other, Servicio, Block, Group, Record, Dato };

struct OpenElement {
    const xmlChar* name;  // the parser's dictionary keeps it for the whole parse
    Role role;
    bool hasChildren = false;
    bool firstChildIsText = false;
    bool lastChildIsText = false;
};

// How far the text of the first data block's first child has been read.
enum class FirstChild : unsigned char { NotYet, InElement, InText, Done };

bool named(const xmlChar* name, const char* expected)
{
    return std::strcmp(reinterpret_cast<const char*>(name), expected) == 0;
}

bool isBlank(const xmlChar* text, int length)
{
    for (int i = 0; i < length; ++i)
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r')
            return false;
    return true;
}

// Text and elements that entities may produce beyond ten times what was read, plus this allowance.
// libxml2 counts the growth only where it copies an entity's nodes into a tree, which a reader that
// builds no tree never asks for: an entity of 100 kB used 20,000 times would yield 2 GB of text.
constexpr std::uint64_t kEntityAllowance = std::uint64_t{4} << 20;
constexpr std::uint64_t kEntityGrowth = 10;
constexpr std::uint64_t kElementWeight = 16;  // an element from an entity counts as this much text

// The longest text libxml2 keeps in one node without XML_PARSE_HUGE (XML_MAX_TEXT_LENGTH).
constexpr std::uint64_t kMaximumTextRun = 10'000'000;

class Collector {
public:
    Collector(xmlParserCtxtPtr document, CollectedDocument& into) : document_(document), into_(into)
    {
        open_.reserve(64);
    }

    bool stopped() const { return stopped_; }

    // Counts what the parser delivers and stops it where entities make it grow without measure.
    void deliver(xmlParserCtxtPtr context, std::uint64_t size)
    {
        delivered_ += size;
        if (delivered_ <= nextCheck_)
            return;
        const xmlParserInputPtr input = document_->input;
        const std::uint64_t read =
            input != nullptr ? static_cast<std::uint64_t>(input->consumed) + static_cast<std::uint64_t>(input->cur - input->base)
                             : 0;
        if (delivered_ > kEntityAllowance + kEntityGrowth * read) {
            into_.entitiesGrow = true;
            stopped_ = true;
            xmlStopParser(context);
            if (context != document_)
                xmlStopParser(document_);
            return;
        }
        nextCheck_ = delivered_ + (std::uint64_t{1} << 20);
    }

    // Consecutive text is one node in a tree, and libxml2 refuses a node beyond its limit: so does this.
    void countText(xmlParserCtxtPtr context, std::uint64_t size)
    {
        textRun_ += size;
        if (textRun_ <= kMaximumTextRun)
            return;
        into_.longTextLine = document_->input != nullptr ? document_->input->line : 0;
        stopped_ = true;
        xmlStopParser(context);
        if (context != document_)
            xmlStopParser(document_);
    }

    void endTextRun() { textRun_ = 0; }

    // Stops the parser once the document passes a bound on what costs libxml2 more than linear time.
    void checkLimits(xmlParserCtxtPtr context, ParserLimit limit)
    {
        if (limit == ParserLimit::None)
            return;
        into_.limit = limit;
        stopped_ = true;
        xmlStopParser(context);
        if (context != document_)
            xmlStopParser(document_);
    }

    void startElement(const xmlChar* name, const xmlChar* uri, int attributeCount, const xmlChar** attributes)
    {
        settlePendingBlank(false);
        const Role parent = open_.empty() ? Role::Other : open_.back().role;
        if (!open_.empty())
            noteChild(false);
        if (firstChild_ == FirstChild::NotYet && atFirstBlock()) {
            firstChild_ = FirstChild::InElement;
            firstChildDepth_ = open_.size();
            into_.firstBlockChild.emplace();
        } else if (firstChild_ == FirstChild::InText) {
            firstChild_ = FirstChild::Done;
        }

        Role role = Role::Other;
        if (uri == nullptr) {
            if (open_.empty() && named(name, "SERVICIO"))
                role = Role::Servicio;
            else if (parent == Role::Servicio && named(name, "BLOQUE_DATOS"))
                role = Role::Block;
            else if (parent == Role::Block && named(name, "grupo_datos"))
                role = Role::Group;
            else if (parent == Role::Group && named(name, "grupo_datos"))
                role = Role::Record;
            else if (parent == Role::Record && named(name, "dato"))
                role = Role::Dato;
        }
        switch (role) {
        case Role::Block:
            if (!into_.hasDataBlock)
                firstBlockDepth_ = open_.size() + 1;
            into_.hasDataBlock = true;
            break;
        case Role::Group: {
            const std::optional<std::string_view> seq = seqOf(attributeCount, attributes);
            if (firstChild_ == FirstChild::InElement && firstChildDepth_ == open_.size() && seq)
                into_.firstBlockGroupSeq.emplace(*seq);
            into_.store.beginGroup(seq);
            break;
        }
        case Role::Record:
            into_.store.beginRecord();
            break;
        case Role::Dato:
            datoDepth_ = open_.size() + 1;
            break;
        default:
            break;
        }
        open_.push_back(OpenElement{name, role});
    }

    void endElement(xmlParserCtxtPtr context)
    {
        settlePendingBlank(!open_.back().hasChildren);
        const OpenElement closed = open_.back();
        open_.pop_back();
        if (closed.role == Role::Group) {
            into_.store.endGroup();
        } else if (closed.role == Role::Dato) {
            into_.store.endDato();
            datoDepth_ = 0;
            if (into_.store.overflowed()) {
                into_.tooLarge = true;
                xmlStopParser(context);
            }
        } else if (closed.role == Role::Block && firstBlockDepth_ == open_.size() + 1) {
            firstBlockDepth_ = 0;
            firstChild_ = FirstChild::Done;  // a block without children leaves the text absent
        }
        if (firstChild_ == FirstChild::InElement && open_.size() == firstChildDepth_)
            firstChild_ = FirstChild::Done;
    }

    void characters(xmlParserCtxtPtr context, const xmlChar* text, int length)
    {
        if (open_.empty() || !textMatters())
            return;
        OpenElement& element = open_.back();
        // Text right after a blank (from a reference): libxml2 keeps the blank.
        settlePendingBlank(true);
        if (isBlank(text, length)) {
            // Blanks are dropped where the tree would drop them: by xml:space, by the declared content
            // model, and otherwise by what stands beside them.
            if (context->space == nullptr || *context->space == 1 || *context->space == -2) {
                keepText(text, length);
                return;
            }
            if (context->myDoc != nullptr && context->myDoc->intSubset != nullptr) {
                const int mixed = xmlIsMixedElement(context->myDoc, element.name);
                if (mixed == 0)
                    return;
                if (mixed == 1) {
                    keepText(text, length);
                    return;
                }
            }
            if (!element.lastChildIsText && !element.firstChildIsText) {
                pendingBlank_.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
                pendingBlankOpen_ = true;
                return;
            }
        }
        keepText(text, length);
    }

    void cdata(const xmlChar* text, int length)
    {
        settlePendingBlank(false);
        if (open_.empty())
            return;
        const std::string_view value(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
        if (datoDepth_ != 0)
            into_.store.appendToDato(value);
        if (firstChild_ == FirstChild::InElement) {
            into_.firstBlockChild->append(value);
        } else if (firstChild_ == FirstChild::NotYet && atFirstBlock()) {
            into_.firstBlockChild.emplace(value);
            firstChild_ = FirstChild::Done;
        } else if (firstChild_ == FirstChild::InText) {
            firstChild_ = FirstChild::Done;
        }
        noteChild(false);
    }

    // A comment or processing instruction inside the root: a child node without text for the values.
    void otherNode(const xmlChar* content)
    {
        settlePendingBlank(false);
        if (firstChild_ == FirstChild::NotYet && atFirstBlock()) {
            into_.firstBlockChild.emplace(content != nullptr ? reinterpret_cast<const char*>(content) : "");
            firstChild_ = FirstChild::Done;
        } else if (firstChild_ == FirstChild::InText) {
            firstChild_ = FirstChild::Done;
        }
        noteChild(false);
    }

    bool insideRoot() const { return !open_.empty(); }

private:
    static std::optional<std::string_view> seqOf(int attributeCount, const xmlChar** attributes)
    {
        // Five pointers per attribute: local name, prefix, namespace, value start, value end.
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** attribute = attributes + 5 * i;
            if (attribute[2] == nullptr && named(attribute[0], "seq"))
                return std::string_view(reinterpret_cast<const char*>(attribute[3]),
                                        static_cast<std::size_t>(attribute[4] - attribute[3]));
        }
        return std::nullopt;
    }

    bool atFirstBlock() const { return firstBlockDepth_ != 0 && open_.size() == firstBlockDepth_; }

    // Text is kept only inside a dato and for the first child of the first data block.
    bool textMatters() const
    {
        return datoDepth_ != 0 || firstChild_ == FirstChild::InElement || firstChild_ == FirstChild::InText
            || (firstChild_ == FirstChild::NotYet && atFirstBlock());
    }

    void noteChild(bool isText)
    {
        OpenElement& element = open_.back();
        if (!element.hasChildren)
            element.firstChildIsText = isText;
        element.hasChildren = true;
        element.lastChildIsText = isText;
    }

    void keepText(const xmlChar* text, int length)
    {
        const std::string_view value(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
        if (datoDepth_ != 0)
            into_.store.appendToDato(value);
        if (firstChild_ == FirstChild::InElement || firstChild_ == FirstChild::InText) {
            into_.firstBlockChild->append(value);
        } else if (firstChild_ == FirstChild::NotYet && atFirstBlock()) {
            into_.firstBlockChild.emplace(value);
            firstChild_ = FirstChild::InText;
        }
        noteChild(true);
    }

    // A blank waiting for what follows it: kept when text follows, or when the element ends without
    // any other child; dropped before an element, a comment or a processing instruction.
    void settlePendingBlank(bool keep)
    {
        if (!pendingBlankOpen_)
            return;
        pendingBlankOpen_ = false;
        std::string blank;
        blank.swap(pendingBlank_);
        if (keep)
            keepText(reinterpret_cast<const xmlChar*>(blank.data()), static_cast<int>(blank.size()));
    }

    xmlParserCtxtPtr document_;  // the document's own context; entity content has contexts of its own
    CollectedDocument& into_;
    std::uint64_t delivered_ = 0;
    std::uint64_t textRun_ = 0;
    std::uint64_t nextCheck_ = kEntityAllowance;
    bool stopped_ = false;
    std::vector<OpenElement> open_;
    std::size_t datoDepth_ = 0;        // depth of the open dato (1 is the root), 0 outside one
    std::size_t firstBlockDepth_ = 0;  // depth of the first data block while it is open
    std::size_t firstChildDepth_ = 0;
    FirstChild firstChild_ = FirstChild::NotYet;
    std::string pendingBlank_;
    bool pendingBlankOpen_ = false;
};

// The entity content libxml2 parses in a context of its own reaches the same collector.
thread_local Collector* current = nullptr;

void onStartElement(void* context, const xmlChar* localname, const xmlChar*, const xmlChar* uri, int namespaceCount,
                    const xmlChar**, int attributeCount, int, const xmlChar** attributes)
{
    current->deliver(static_cast<xmlParserCtxtPtr>(context), kElementWeight);
    current->endTextRun();
    // Declarations and attributes are looked at where an element has them; the names every 256
    // elements, which is soon enough for a bound of thousands.
    thread_local unsigned elementsSinceCheck = 0;
    if (!current->stopped() && (namespaceCount > 0 || attributeCount > 1 || ++elementsSinceCheck % 256 == 0)) {
        const auto parser = static_cast<xmlParserCtxtPtr>(context);
        current->checkLimits(parser, attributeCount > kMaximumAttributes ? ParserLimit::Attributes : exceededLimit(parser));
    }
    if (!current->stopped())
        current->startElement(localname, uri, attributeCount, attributes);
}

void onEndElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    current->endTextRun();
    if (!current->stopped())
        current->endElement(static_cast<xmlParserCtxtPtr>(context));
}

void onCharacters(void* context, const xmlChar* text, int length)
{
    current->deliver(static_cast<xmlParserCtxtPtr>(context), static_cast<std::uint64_t>(length));
    if (!current->stopped())
        current->countText(static_cast<xmlParserCtxtPtr>(context), static_cast<std::uint64_t>(length));
    if (!current->stopped())
        current->characters(static_cast<xmlParserCtxtPtr>(context), text, length);
}

void onCdata(void* context, const xmlChar* text, int length)
{
    current->deliver(static_cast<xmlParserCtxtPtr>(context), static_cast<std::uint64_t>(length));
    current->endTextRun();
    if (!current->stopped())
        current->cdata(text, length);
}

void onComment(void* context, const xmlChar* value)
{
    current->endTextRun();
    if (current->stopped())
        return;
    if (current->insideRoot())
        current->otherNode(value);
    else
        xmlSAX2Comment(context, value);  // before or after the root, or in the internal subset
}

void onProcessingInstruction(void* context, const xmlChar* target, const xmlChar* data)
{
    current->endTextRun();
    if (current->stopped())
        return;
    if (current->insideRoot())
        current->otherNode(data);
    else
        xmlSAX2ProcessingInstruction(context, target, data);
}

void onReference(void*, const xmlChar*) {}

// An entity's value is parsed as markup where it is used, with no event before a start tag is whole:
// a tag beyond the bounds is refused where it is declared.
void onEntityDecl(void* context, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                  xmlChar* content)
{
    xmlSAX2EntityDecl(context, name, type, publicId, systemId, content);
    if (content != nullptr && !current->stopped())
        current->checkLimits(static_cast<xmlParserCtxtPtr>(context),
                             exceededLimitInMarkup(reinterpret_cast<const char*>(content)));
}

}  // namespace

RecordCollector::RecordCollector(xmlParserCtxtPtr context, CollectedDocument& into)
{
    current = new Collector(context, into);
    xmlSAXHandler* sax = context->sax;
    sax->startElementNs = onStartElement;
    sax->endElementNs = onEndElement;
    sax->startElement = nullptr;
    sax->endElement = nullptr;
    // The same handler for both: libxml2 then reports every blank, and the collector decides.
    sax->characters = onCharacters;
    sax->ignorableWhitespace = onCharacters;
    sax->cdataBlock = onCdata;
    sax->comment = onComment;
    sax->processingInstruction = onProcessingInstruction;
    sax->reference = onReference;
    sax->entityDecl = onEntityDecl;
}

RecordCollector::~RecordCollector()
{
    delete current;
    current = nullptr;
}

}  // namespace exchange::detail
