// Numbered candidates: stem followed by 1, 2, 3 ... with the stem shortened only where the number
// would push the candidate past the field width.
#include "inbound/abbreviation_list.h"

#include "text/conversion_error.h"

#include <algorithm>

namespace inbound {

AbbreviationList::AbbreviationList(const text::AnsiCodePage& codePage, std::size_t width)
    : codePage_(&codePage), width_(width)
{
}

// The field pads with blanks, so "Aul " and "Aul" are the same stored text.
std::string AbbreviationList::key(std::string_view abbreviation) const
{
    abbreviation = abbreviation.substr(0, width_);
    while (!abbreviation.empty() && abbreviation.back() == ' ')
        abbreviation.remove_suffix(1);
    return codePage_->foldCase(abbreviation);
}

bool AbbreviationList::contains(std::string_view abbreviation) const
{
    return keys_.contains(key(abbreviation));
}

void AbbreviationList::add(std::string_view abbreviation)
{
    keys_.insert(key(abbreviation));
}

std::string AbbreviationList::give(std::string_view wanted, std::size_t baseLength)
{
    std::string candidate(wanted.substr(0, width_));
    if (keys_.insert(key(candidate)).second)
        return candidate;

    const std::string_view stem = wanted.substr(0, baseLength);
    unsigned long& next = nextNumber_.try_emplace(codePage_->foldCase(stem), 1).first->second;
    for (unsigned long k = next;; ++k) {
        const std::string number = std::to_string(k);
        if (number.size() > width_)
            break;
        const std::size_t room = width_ - number.size();
        candidate.assign(stem.substr(0, std::min(stem.size(), room)));
        candidate += number;
        if (keys_.insert(key(candidate)).second) {
            next = k + 1;
            return candidate;
        }
    }
    throw text::ConversionError("No queda ninguna abreviatura libre de " + std::to_string(width_)
                                    + " caracteres para «" + codePage_->toUtf8(wanted) + "»");
}

}  // namespace inbound
