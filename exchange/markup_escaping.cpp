// Escaping as libxml2 saves text and attribute values: runs without a character to escape are
// copied whole, since a result holds millions of short values.
#include "exchange/detail/markup_escaping.h"

#include <array>

namespace exchange::detail {
namespace {

using Replacements = std::array<std::string_view, 256>;

constexpr Replacements contentReplacements()
{
    Replacements r{};
    r['<'] = "&lt;";
    r['>'] = "&gt;";
    r['&'] = "&amp;";
    r['\r'] = "&#13;";
    return r;
}

constexpr Replacements attributeReplacements()
{
    Replacements r = contentReplacements();
    r['"'] = "&quot;";
    r['\n'] = "&#10;";
    r['\t'] = "&#9;";
    return r;
}

constexpr Replacements kContent = contentReplacements();
constexpr Replacements kAttribute = attributeReplacements();

// Whether a byte has a replacement, looked up per byte; the replacements only where one is found.
using Marks = std::array<bool, 256>;

constexpr Marks marksOf(const Replacements& replacements)
{
    Marks marks{};
    for (std::size_t i = 0; i < marks.size(); ++i)
        marks[i] = !replacements[i].empty();
    return marks;
}

constexpr Marks kContentMarks = marksOf(kContent);
constexpr Marks kAttributeMarks = marksOf(kAttribute);

void appendEscaped(std::string& out, std::string_view utf8, const Replacements& replacements, const Marks& marks)
{
    const char* const data = utf8.data();
    const std::size_t size = utf8.size();
    std::size_t run = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (!marks[static_cast<unsigned char>(data[i])])
            continue;
        out.append(data + run, i - run);
        out.append(replacements[static_cast<unsigned char>(data[i])]);
        run = i + 1;
    }
    out.append(data + run, size - run);
}

}  // namespace

void appendEscapedAttributeValue(std::string& out, std::string_view utf8)
{
    appendEscaped(out, utf8, kAttribute, kAttributeMarks);
}

void appendEscapedContent(std::string& out, std::string_view utf8)
{
    appendEscaped(out, utf8, kContent, kContentMarks);
}

}  // namespace exchange::detail
