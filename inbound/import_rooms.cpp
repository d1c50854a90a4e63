// ImportRooms: AULAT, one row per room, abbreviated by its own code or, without one, by its name.
#include "inbound/field_watch.h"
#include "inbound/inbound_run.h"
#include "inbound/record_walk.h"

namespace inbound {

void InboundRun::ImportRooms()
{
    tables_.recreate(tables::schema::aulat());
    AbbreviationList abbreviations(document_.codePage(), tables::schema::widthOf(tables::schema::aulat(), "ABREV"));

    auto table = tables_.open("AULAT", tables::OpenMode::Shared);
    const int abrev = table.fieldIndex("ABREV");
    const int nombre = table.fieldIndex("NOMBRE");
    const int depcentro = table.fieldIndex("DEPCENTRO");
    FieldWatch watch(tables::schema::aulat(), {}, report_, document_.codePage());
    std::size_t rows = 0;
    forEachRecord(document_, "DEPENDENCIAS", report_, true, [&](const exchange::Record& record, std::size_t position) {
        std::string abbreviation = record.text(0);
        const std::string name = record.text(1);
        if (abbreviation.empty())
            abbreviation = firstCharacters(name, 4);  // not trimmed again: may end in a blank
        table.beginAppend();
        table.setText(abrev, abbreviations.give(abbreviation, 2));
        table.setText(nombre, watch.checked("DEPENDENCIAS", position, "NOMBRE", name, record.value(1)));
        table.setText(depcentro, "");
        table.post();
        ++rows;
    });
    table.close();
    report_.addRows("AULAT", rows);
}

}  // namespace inbound
