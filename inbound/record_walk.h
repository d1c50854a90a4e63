// What every inbound step does with the records of a group and with texts bound for a table field.
#pragma once

#include "exchange/exchange_document.h"
#include "inbound/inbound_run.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace inbound {

inline constexpr const char* tooFewDatos = "tiene menos de 2 datos";

// Calls accept(record, position) for every record of `group` with 2 or more dato, position from 1.
// Shorter records are passed over; they go to the report unless an earlier step reported them already.
template <class Accept>
void forEachRecord(const exchange::ExchangeDocument& document, std::string_view group,
                   InboundReport& report, bool reportShortRecords, Accept&& accept)
{
    const auto records = document.records(group);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].size() < 2) {
            if (reportShortRecords)
                report.skip(group, i + 1, tooFewDatos);
            continue;
        }
        accept(records[i], i + 1);
    }
}

// The first `n` characters of `text` (all of it when shorter).
inline std::string firstCharacters(std::string_view text, std::size_t n)
{
    return std::string(text.substr(0, n));
}

// `text` as a C(width) field gives it back: cut to the width, without the blanks that fill it.
inline std::string asStored(std::string_view text, std::size_t width)
{
    text = text.substr(0, width);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

}  // namespace inbound
