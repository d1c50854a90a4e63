// What every inbound step does with the records of a group and with texts bound for a table field.
#pragma once

#include "exchange/exchange_document.h"
#include "inbound/inbound_conversion.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace inbound {

// A record with fewer than 2 dato is passed over. One that carries a value is lost data (a teacher,
// room or group that never reaches Horvane); an empty one carries nothing and is only a notice.
inline void reportShortRecord(const exchange::Record& record, std::string_view group, std::size_t position,
                              InboundReport& report)
{
    for (std::size_t p = 0; p < record.size(); ++p) {
        const std::string value(exchange::trimValue(record.value(p)));
        if (!value.empty()) {
            report.add(report::Cause::ShortRecordWithData, std::string(group), position, value,
                       "tiene menos de 2 datos y no se convierte");
            return;
        }
    }
    report.add(report::Cause::ShortRecordWithoutData, std::string(group), position, "", "tiene menos de 2 datos");
}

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
                reportShortRecord(records[i], group, i + 1, report);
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
