// The root element the outbound run builds, held as a small tree of its own and written as text in
// the form libxml2 saves a tree (no whitespace added, "/>" for an element without children). Groups
// appended as markup can go straight to the output instead of being held. Internal.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exchange::detail {

class ResultTree {
public:
    using Sink = std::function<void(std::string_view utf8)>;

    explicit ResultTree(std::string_view rootName);

    static constexpr std::size_t kRoot = 0;
    std::size_t appendElement(std::size_t parent, std::string_view name);
    // Attributes keep the order in which they were first set.
    void setAttribute(std::size_t element, std::string_view name, std::string utf8Value);
    // Empty text adds nothing.
    void addText(std::size_t element, std::string utf8);
    void appendMarkup(std::size_t element, std::string_view utf8);

    // From now on markup goes to `sink` when it is appended, after everything that comes before it.
    // Elements whose start tag or whole text went out can no longer change (std::logic_error).
    void streamTo(Sink sink);
    // Writes whatever has not been written to `sink`: the whole element, any number of times, when
    // nothing was streamed; the rest of it, once, after streamTo.
    void finish(const Sink& sink);

private:
    struct Child {
        enum class Kind : unsigned char { Element, Text, Markup };
        Kind kind;
        std::size_t element = 0;
        std::string utf8;  // escaped when written, unless markup
    };
    struct Node {
        std::string name;
        std::size_t parent;
        std::vector<std::pair<std::string, std::string>> attributes;
        std::vector<Child> children;
        std::size_t written = 0;  // children written so far, once the start tag is out
        bool started = false;     // the start tag is out
        bool complete = false;    // the end tag is out
    };

    void checkChangeable(std::size_t element, bool attribute) const;
    void writeUpTo(std::size_t element);
    void writeStartTag(const Node& node, bool empty, const Sink& sink) const;
    void writeWhole(std::size_t element, const Sink& sink) const;
    void writeChild(const Child& child, const Sink& sink) const;
    void writeRest(std::size_t element, const Sink& sink);

    std::vector<Node> nodes_;
    Sink sink_;
};

}  // namespace exchange::detail
