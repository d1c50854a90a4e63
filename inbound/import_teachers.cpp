// ImportTeachers: PROFT, one row per staff record, abbreviated by the initials of the three name parts.
#include "inbound/inbound_steps.h"
#include "inbound/record_walk.h"

namespace inbound {

void InboundRun::ImportTeachers()
{
    tables_.recreate(tables::schema::proft());
    AbbreviationList abbreviations(document_.codePage(), 4);

    auto table = tables_.open("PROFT", tables::OpenMode::Shared);
    const int abrev = table.fieldIndex("ABREV");
    const int nombre = table.fieldIndex("NOMBRE");
    const int xEmpleado = table.fieldIndex("X_EMPLEADO");
    const int fTomapos = table.fieldIndex("F_TOMAPOS");
    std::size_t rows = 0;
    forEachRecord(document_, "EMPLEADOS", report_, true, [&](const exchange::Record& record, std::size_t) {
        const std::string name = record.text(3) + " " + record.text(4) + ", " + record.text(5);
        // The initials come from the values as they arrive, before trimming.
        const std::string initials =
            record.firstCharacterText(3) + record.firstCharacterText(4) + record.firstCharacterText(5);
        table.beginAppend();
        table.setText(abrev, abbreviations.give(initials, 3));
        table.setText(nombre, name);
        table.setText(xEmpleado, record.text(0));
        table.setText(fTomapos, record.text(1));
        table.post();
        ++rows;
    });
    table.close();
    report_.addRows("PROFT", rows);
}

}  // namespace inbound
