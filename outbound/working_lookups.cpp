// Each table is walked once, in physical order; a later row with a key already seen is never the answer.
#include "outbound/working_lookups.h"

namespace outbound {

// Only keeps references to the four tables; nothing is read here. Each table must outlive this
// object, since a lookup walks it on its first call and leaves its cursor moved.
WorkingLookups::WorkingLookups(tables::DbfTable& asigt, tables::DbfTable& asignomt, tables::DbfTable& diashorast,
                               tables::DbfTable& grupost)
    : asigt_(asigt), asignomt_(asignomt), diashorast_(diashorast), grupost_(grupost)
{
}

std::optional<AssignmentRow> WorkingLookups::assignment(std::string_view asig, std::string_view codgrupo)
{
    // On the first call ASIGT is walked once from its first row, and each row is offered to the
    // map, which answers with the first row of a key. The field indexes are looked up before the
    // walk, so a missing field throws from fieldIndex. In that case assignments_ stays empty and
    // the next call tries again.
    if (!assignments_) {
        auto& t = asigt_;
        const int casig = t.fieldIndex("CASIG");
        const int cgrup = t.fieldIndex("CGRUP");
        const int clave = t.fieldIndex("CLAVE");
        const int claveCurso = t.fieldIndex("CLAVECURSO");
        FirstMatchMap<2> map;
        for (t.first(); !t.atEnd(); t.next())
            map.offer(pairKey(t.valueText(casig), t.valueText(cgrup)), {t.valueText(clave), t.valueText(claveCurso)});
        assignments_ = std::move(map);
    }
    // The asked pair is joined by the same pairKey as the stored CASIG and CGRUP texts, so the two
    // are compared as one key.
    const auto row = assignments_->find(pairKey(asig, codgrupo));
    if (!row)
        return std::nullopt;
    // The views point into the map held by assignments_, which is set only once, so they stay
    // valid as long as this object.
    return AssignmentRow{(*row)[0], (*row)[1]};
}

std::optional<std::string_view> WorkingLookups::activityCode(std::string_view asig)
{
    if (!activityCodes_) {
        auto& t = asignomt_;
        const int cod = t.fieldIndex("COD");
        const int codTarea = t.fieldIndex("CODTAREA");
        FirstMatchMap<1> map;
        for (t.first(); !t.atEnd(); t.next())
            map.offer(t.valueText(cod), {t.valueText(codTarea)});
        activityCodes_ = std::move(map);
    }
    // An asig with no ASIGNOMT row whose COD equals it gives nullopt, as a walk that reaches the
    // end would.
    const auto code = activityCodes_->find(asig);
    return code ? std::optional<std::string_view>((*code)[0]) : std::nullopt;
}

std::optional<SlotRow> WorkingLookups::slot(std::string_view slotKey)
{
    if (!slots_) {
        auto& t = diashorast_;
        // All five fields are looked up before any row is read, so a lack of HORAHASTA fails the
        // first call even though DIHO alone picks the row.
        const int diho = t.fieldIndex("DIHO");
        const int dia = t.fieldIndex("DIA");
        const int codDiho = t.fieldIndex("CODDIHO");
        const int desde = t.fieldIndex("HORADESDE");
        const int hasta = t.fieldIndex("HORAHASTA");
        FirstMatchMap<4> map;
        for (t.first(); !t.atEnd(); t.next())
            map.offer(t.valueText(diho), {t.valueText(dia), t.valueText(codDiho), t.valueText(desde), t.valueText(hasta)});
        slots_ = std::move(map);
    }
    // slotKey is compared with DIHO exactly as valueText returned it.
    const auto row = slots_->find(slotKey);
    if (!row)
        return std::nullopt;
    return SlotRow{(*row)[0], (*row)[1], (*row)[2], (*row)[3]};
}

std::optional<std::string_view> WorkingLookups::unitKey(std::string_view codgrupo)
{
    if (!units_) {
        auto& t = grupost_;
        const int abrev = t.fieldIndex("ABREV");
        const int clave = t.fieldIndex("CLAVE");
        FirstMatchMap<1> map;
        for (t.first(); !t.atEnd(); t.next())
            map.offer(t.valueText(abrev), {t.valueText(clave)});
        units_ = std::move(map);
    }
    // A codgrupo that matches no ABREV gives nullopt.
    const auto unit = units_->find(codgrupo);
    return unit ? std::optional<std::string_view>((*unit)[0]) : std::nullopt;
}

}  // namespace outbound
