// The abbreviation list of an inbound step: abbreviations given so far, compared without regard to
// letter case, and the numbered candidate that replaces a taken one.
#pragma once

#include "exchange/ansi_text.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace inbound {

class AbbreviationList {
public:
    // `width` is the field the abbreviations are stored in: uniqueness holds for the stored text.
    AbbreviationList(const text::AnsiCodePage& codePage, std::size_t width);

    // True when `abbreviation`, as stored (cut to the width, trailing blanks dropped), equals a given one
    // ignoring letter case.
    bool contains(std::string_view abbreviation) const;

    // The abbreviation to store for `wanted`, added to the list: `wanted` cut to the width when that is
    // free, otherwise the first `baseLength` characters of `wanted` followed by 1, 2, 3 ... (the first
    // free one). When base and number would not fit the width, the base loses characters from its end.
    // Throws text::ConversionError when no candidate of the width is free.
    std::string give(std::string_view wanted, std::size_t baseLength);

    // Adds `abbreviation` as stored, whether or not it is taken.
    void add(std::string_view abbreviation);

    std::size_t size() const { return keys_.size(); }

private:
    std::string key(std::string_view abbreviation) const;

    const text::AnsiCodePage* codePage_;
    std::size_t width_;
    std::unordered_set<std::string> keys_;  // as stored (cut, no trailing blanks), folded
    // Per folded stem, the number from which the search goes on: every lower one is taken for good,
    // so a school with many equal stems is not searched from 1 each time.
    std::unordered_map<std::string, unsigned long> nextNumber_;
};

}  // namespace inbound
