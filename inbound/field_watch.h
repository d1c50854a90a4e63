// Texts that do not reach their table field whole: cut to the field's width, or holding characters
// the code page cannot (written as "?"). Each goes to the report with its value before and after.
#pragma once

#include "exchange/ansi_text.h"
#include "inbound/inbound_conversion.h"
#include "dbf/field.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace inbound {

class FieldWatch {
public:
    // `keys`: the fields that identify a record to the regional system or to Horvane; a cut one is lost data.
    FieldWatch(const tables::TableSchema& schema, std::initializer_list<std::string_view> keys, InboundReport& report,
               const text::AnsiCodePage& codePage);

    // Returns `ansi`, bound for `field` of the row made from record `position` of `group`, after reporting
    // a cut and, when `documentValue` (the document's UTF-8 text it was converted from) is given, a "?".
    std::string checked(std::string_view group, std::size_t position, std::string_view field, std::string ansi,
                        std::optional<std::string_view> documentValue = std::nullopt);

private:
    const tables::TableSchema& schema_;
    std::vector<std::string> keys_;
    InboundReport& report_;
    const text::AnsiCodePage& codePage_;
};

}  // namespace inbound
