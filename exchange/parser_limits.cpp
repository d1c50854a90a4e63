// The bounds on libxml2's counters: its namespace stack, its attribute array, its dictionary.
#include "exchange/detail/parser_limits.h"

#include <libxml/dict.h>

namespace exchange::detail {

ParserLimit exceededLimit(xmlParserCtxtPtr context)
{
    if (context->nsNr / 2 > kMaximumNamespaces)
        return ParserLimit::Namespaces;
    // libxml2 keeps five pointers per attribute and grows the array to twice what it holds plus ten:
    // an array this long means that one element has had more attributes than the bound.
    if (context->maxatts > 2 * (5 * kMaximumAttributes + 10))
        return ParserLimit::Attributes;
    if (context->dict != nullptr && xmlDictSize(context->dict) > static_cast<int>(kMaximumNames))
        return ParserLimit::Names;
    return ParserLimit::None;
}

ParserLimit exceededLimitInMarkup(std::string_view markup)
{
    // Every attribute and namespace declaration of a start tag has its '='; counting them per tag
    // is enough to see a tag beyond the bounds, whatever else the value holds.
    for (std::size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] != '<' || i + 1 == markup.size() || markup[i + 1] == '/' || markup[i + 1] == '!'
            || markup[i + 1] == '?')
            continue;
        int equals = 0;
        char quote = 0;
        for (++i; i < markup.size(); ++i) {
            const char c = markup[i];
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                ++equals;
            } else if (c == '>') {
                break;
            }
        }
        if (equals > kMaximumAttributes + kMaximumNamespaces)
            return ParserLimit::Attributes;
    }
    return ParserLimit::None;
}

std::string limitProblem(ParserLimit limit)
{
    switch (limit) {
    case ParserLimit::Namespaces:
        return "El documento declara demasiados espacios de nombres y no se carga por seguridad";
    case ParserLimit::Attributes:
        return "El documento tiene un elemento con demasiados atributos y no se carga por seguridad";
    case ParserLimit::Names:
        return "El documento usa demasiados nombres distintos de elementos y atributos y no se carga por seguridad";
    case ParserLimit::HeldOutsideRoot:
        return "El documento supera los límites del lector XML y no se carga";
    case ParserLimit::None:
        break;
    }
    return {};
}

}  // namespace exchange::detail
