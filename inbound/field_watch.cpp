// Values cut to a field's width and characters replaced by the code page, found where a step writes them.
#include "inbound/field_watch.h"

#include "inbound/record_walk.h"

#include <algorithm>

namespace inbound {

FieldWatch::FieldWatch(const tables::TableSchema& schema, std::initializer_list<std::string_view> keys,
                       InboundReport& report, const text::AnsiCodePage& codePage)
    : schema_(schema), keys_(keys.begin(), keys.end()), report_(report), codePage_(codePage)
{
}

// Only reports; the text given in is returned as it came.
std::string FieldWatch::checked(std::string_view group, std::size_t position, std::string_view field,
                                std::string ansi, std::optional<std::string_view> documentValue)
{
    // Names the destination as table.field, e.g. "CURSOST.CLAVE", for both kinds of report.
    const std::string where = schema_.name + "." + std::string(field);
    const std::string utf8 = codePage_.toUtf8(ansi);
    if (documentValue) {
        const std::string_view original = exchange::trimValue(*documentValue);
        // Both sides are trimmed, so blanks at the ends are not reported as replaced characters;
        // any other difference after the round trip through the code page is reported.
        if (exchange::trimValue(utf8) != original)
            report_.add(report::Cause::CharacterReplaced, std::string(group), position, std::string(original),
                        where + " recibe «" + utf8 + "»");
    }
    // The field is found by name; one missing from the schema or not of character type is never
    // reported as cut.
    const auto def = std::find_if(schema_.fields.begin(), schema_.fields.end(),
                                  [&](const tables::FieldDef& f) { return f.name == field; });
    if (def != schema_.fields.end() && def->type == tables::FieldType::Character
        && ansi.size() > static_cast<std::size_t>(def->width)) {
        // A cut in one of the `keys` fields is reported as KeyFieldCut, any other as ValueCut.
        const bool key = std::find(keys_.begin(), keys_.end(), field) != keys_.end();
        report_.add(key ? report::Cause::KeyFieldCut : report::Cause::ValueCut, std::string(group), position, utf8,
                    where + " guarda " + std::to_string(def->width) + " caracteres: «"
                        + codePage_.toUtf8(asStored(ansi, static_cast<std::size_t>(def->width))) + "»");
    }
    return ansi;
}

}  // namespace inbound
