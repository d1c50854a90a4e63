// What costs libxml2 more than linear time, bounded far beyond any real export: namespace declarations
// in scope, attributes of one element, distinct names. A document beyond a bound is refused. Internal.
#pragma once

#include <libxml/parser.h>

#include <string>
#include <string_view>

namespace exchange::detail {

enum class ParserLimit { None, Namespaces, Attributes, Names, HeldOutsideRoot };

// libxml2 looks a prefix up through every declaration in scope, and an attribute through every
// earlier one of its element; its dictionary of names degrades once many distinct names share a key.
inline constexpr int kMaximumNamespaces = 100;   // declarations in scope at once
inline constexpr int kMaximumAttributes = 256;   // attributes of one element
inline constexpr std::size_t kMaximumNames = 10'000;  // distinct names of elements, attributes, prefixes, URIs
// Bytes of one run of blanks outside the root element that an encoding without skipping may hold.
inline constexpr std::ptrdiff_t kMaximumHeldOutsideRoot = 10'000'000;

// The first bound the parse so far has passed, checked on libxml2's own counters. Called between
// elements and while libxml2 reads on, so that a start tag of a million attributes is stopped early.
ParserLimit exceededLimit(xmlParserCtxtPtr context);

// The bound the markup of an entity's value would pass once parsed, before libxml2 parses it.
ParserLimit exceededLimitInMarkup(std::string_view markup);

// The Spanish reason for refusing a document beyond `limit`.
std::string limitProblem(ParserLimit limit);

}  // namespace exchange::detail
