// ImportTeachers: PROFT, one row per staff record, abbreviated by the initials of the three name parts.
#include "inbound/field_watch.h"
#include "inbound/inbound_run.h"
#include "inbound/record_walk.h"

namespace inbound {

void InboundRun::ImportTeachers()
{
    tables_.recreate(tables::schema::proft());
    AbbreviationList abbreviations(document_.codePage(), tables::schema::widthOf(tables::schema::proft(), "ABREV"));

    auto table = tables_.open("PROFT", tables::OpenMode::Shared);
    const int abrev = table.fieldIndex("ABREV");
    const int nombre = table.fieldIndex("NOMBRE");
    const int xEmpleado = table.fieldIndex("X_EMPLEADO");
    const int fTomapos = table.fieldIndex("F_TOMAPOS");
    // X_EMPLEADO is the teacher's identifier in the result document.
    FieldWatch watch(tables::schema::proft(), {"X_EMPLEADO"}, report_, document_.codePage());
    std::size_t rows = 0;
    forEachRecord(document_, "EMPLEADOS", report_, true, [&](const exchange::Record& record, std::size_t position) {
        const std::string name = record.text(3) + " " + record.text(4) + ", " + record.text(5);
        const auto trimmed = [&](std::size_t p) { return std::string(exchange::trimValue(record.value(p))); };
        const std::string documentName = trimmed(3) + " " + trimmed(4) + ", " + trimmed(5);
        // The initials come from the values as they arrive, before trimming.
        const std::string initials =
            record.firstCharacterText(3) + record.firstCharacterText(4) + record.firstCharacterText(5);
        table.beginAppend();
        table.setText(abrev, abbreviations.give(initials, 3));
        table.setText(nombre, watch.checked("EMPLEADOS", position, "NOMBRE", name, documentName));
        table.setText(xEmpleado, watch.checked("EMPLEADOS", position, "X_EMPLEADO", record.text(0), record.value(0)));
        table.setText(fTomapos, watch.checked("EMPLEADOS", position, "F_TOMAPOS", record.text(1), record.value(1)));
        table.post();
        ++rows;
    });
    table.close();
    report_.addRows("PROFT", rows);
}

}  // namespace inbound
