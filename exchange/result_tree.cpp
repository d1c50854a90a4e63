// ResultTree: building the result's root and writing it, all at the end or streamed as it grows.
#include "exchange/detail/result_tree.h"

#include "exchange/detail/markup_escaping.h"

#include <algorithm>
#include <stdexcept>

namespace exchange::detail {

// The root is the first node, at index kRoot, and is its own parent, which stops the upward walk
// in writeUpTo.
ResultTree::ResultTree(std::string_view rootName)
{
    nodes_.push_back(Node{std::string(rootName), kRoot, {}, {}});
}

std::size_t ResultTree::appendElement(std::size_t parent, std::string_view name)
{
    // Children may be added until the element is complete, even after its start tag was streamed;
    // the new element's index is its position in nodes_.
    checkChangeable(parent, false);
    const std::size_t index = nodes_.size();
    nodes_.push_back(Node{std::string(name), parent, {}, {}});
    nodes_[parent].children.push_back(Child{Child::Kind::Element, index, {}});
    return index;
}

void ResultTree::setAttribute(std::size_t element, std::string_view name, std::string utf8Value)
{
    // Attributes are refused once the start tag is out; a repeated name replaces the earlier value
    // and keeps its first position.
    checkChangeable(element, true);
    auto& attributes = nodes_[element].attributes;
    const auto same = std::find_if(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == name; });
    if (same != attributes.end())
        same->second = std::move(utf8Value);
    else
        attributes.emplace_back(std::string(name), std::move(utf8Value));
}

void ResultTree::addText(std::size_t element, std::string utf8)
{
    checkChangeable(element, false);
    // Empty text adds no child, so it cannot give an otherwise empty element an end tag.
    if (!utf8.empty())
        nodes_[element].children.push_back(Child{Child::Kind::Text, 0, std::move(utf8)});
}

void ResultTree::appendMarkup(std::size_t element, std::string_view utf8)
{
    checkChangeable(element, false);
    // Without a sink the markup is kept as a child and written verbatim by finish; with one it
    // goes out at once, after everything before it.
    if (!sink_) {
        nodes_[element].children.push_back(Child{Child::Kind::Markup, 0, std::string(utf8)});
        return;
    }
    // An empty markup is still a child: the element is then written with an end tag.
    nodes_[element].children.push_back(Child{Child::Kind::Markup, 0, {}});
    // Streams the start tags on the path and every child before this empty markup child; the
    // markup itself is then written unescaped.
    writeUpTo(element);
    sink_(utf8);
}

void ResultTree::streamTo(Sink sink)
{
    sink_ = std::move(sink);
}

void ResultTree::finish(const Sink& sink)
{
    // With streaming, only what is not yet written goes out, through the sink given here; without,
    // the whole tree is written in one pass.
    if (sink_)
        writeRest(kRoot, sink);
    else
        writeWhole(kRoot, sink);
}

void ResultTree::checkChangeable(std::size_t element, bool attribute) const
{
    const Node& node = nodes_[element];
    // A complete element takes nothing more; a started one still takes children but no attributes,
    // since its start tag was written.
    if (node.complete || (attribute && node.started))
        throw std::logic_error("the result element <" + node.name + "> was written already");
}

// Writes the start tags from the root down to `element` and every child before that path, then the
// children of `element` itself; those parts can no longer change.
void ResultTree::writeUpTo(std::size_t element)
{
    std::vector<std::size_t> path{element};
    while (path.back() != kRoot)
        path.push_back(nodes_[path.back()].parent);
    std::reverse(path.begin(), path.end());
    for (std::size_t i = 0; i < path.size(); ++i) {
        Node& node = nodes_[path[i]];
        if (!node.started) {
            writeStartTag(node, false, sink_);
            node.started = true;
        }
        std::size_t end = node.children.size();
        // On an element above the target, children are written only up to the next element on the
        // path, found by searching from the written mark; that child stays open. The target's own
        // children are all written.
        if (i + 1 < path.size()) {
            const std::size_t next = path[i + 1];
            end = node.written;
            while (node.children[end].kind != Child::Kind::Element || node.children[end].element != next)
                ++end;
        }
        for (; node.written < end; ++node.written) {
            const Child& child = node.children[node.written];
            // Earlier sibling elements are finished by writeRest, which marks them complete so
            // later changes to them throw.
            if (child.kind == Child::Kind::Element)
                writeRest(child.element, sink_);
            else
                writeChild(child, sink_);
        }
    }
}

void ResultTree::writeStartTag(const Node& node, bool empty, const Sink& sink) const
{
    std::string tag = "<" + node.name;
    for (const auto& [name, value] : node.attributes) {
        tag += ' ';
        tag += name;
        tag += "=\"";
        appendEscapedAttributeValue(tag, value);
        tag += '"';
    }
    // An element without children gets a self-closing tag.
    tag += empty ? "/>" : ">";
    sink(tag);
}

void ResultTree::writeWhole(std::size_t element, const Sink& sink) const
{
    const Node& node = nodes_[element];
    // Ignores the started and written marks, so it serves only elements none of which has been
    // streamed yet.
    writeStartTag(node, node.children.empty(), sink);
    if (node.children.empty())
        return;
    for (const Child& child : node.children)
        writeChild(child, sink);
    sink("</" + node.name + ">");
}

void ResultTree::writeChild(const Child& child, const Sink& sink) const
{
    switch (child.kind) {
    case Child::Kind::Element:
        writeWhole(child.element, sink);
        break;
    case Child::Kind::Text: {
        std::string escaped;
        // Text is escaped on output, while markup children are passed through as given.
        appendEscapedContent(escaped, child.utf8);
        sink(escaped);
        break;
    }
    case Child::Kind::Markup:
        sink(child.utf8);
        break;
    }
}

// The part of an element not streamed yet; what was streamed is marked, so it is written once.
void ResultTree::writeRest(std::size_t element, const Sink& sink)
{
    Node& node = nodes_[element];
    // An element never streamed is written whole, self-closed if it has no children, and marked so
    // it is not written again.
    if (!node.started) {
        writeWhole(element, sink);
        node.started = true;
        node.complete = true;
        return;
    }
    // Continues from the written mark, skipping children writeUpTo already sent; the start tag is
    // already out, so the end tag is always written here.
    for (; node.written < node.children.size(); ++node.written) {
        const Child& child = node.children[node.written];
        if (child.kind == Child::Kind::Element)
            writeRest(child.element, sink);
        else
            writeChild(child, sink);
    }
    sink("</" + node.name + ">");
    node.complete = true;
}

}  // namespace exchange::detail
