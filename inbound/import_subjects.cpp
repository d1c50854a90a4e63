// ImportSubjects and ImportActivities: ASIGNOMT, subjects with unique short and long codes, then the activities.
#include "inbound/field_watch.h"
#include "inbound/inbound_run.h"
#include "inbound/record_walk.h"

#include <unordered_map>

namespace inbound {

namespace {
const std::size_t codeWidth = tables::schema::widthOf(tables::schema::asignomt(), "COD");
const std::size_t longCodeLength = tables::schema::widthOf(tables::schema::asignomt(), "CODLARGO");
constexpr std::size_t stemLength = 3;
const std::size_t nameWidth = tables::schema::widthOf(tables::schema::asignomt(), "NOMBRE");

// The long code of a subject whose first 8 characters repeat an earlier long code (ignoring letter
// case): the name's first 8 - digits(k) characters followed by k, for the first k not yet given.
// Dropping such a subject, as "Matemáticas II" after "Matemáticas I", lost its offers in ASIGT.
std::string numberedLongCode(const std::string& name, const std::unordered_set<std::string>& given,
                             const text::AnsiCodePage& cp)
{
    for (std::size_t k = 1;; ++k) {
        const std::string number = std::to_string(k);
        const std::string candidate =
            firstCharacters(name, longCodeLength > number.size() ? longCodeLength - number.size() : 0) + number;
        if (!given.contains(cp.foldCase(candidate)))
            return candidate;
    }
}

}  // namespace

void InboundRun::ImportSubjects()
{
    const auto& cp = document_.codePage();
    tables_.recreate(tables::schema::asignomt());
    ListaCOD.emplace(cp, codeWidth);
    ListaCODLARGO.clear();

    auto table = tables_.open("ASIGNOMT", tables::OpenMode::Shared);
    const int cod = table.fieldIndex("COD");
    const int codlargo = table.fieldIndex("CODLARGO");
    const int nombre = table.fieldIndex("NOMBRE");
    const int estarea = table.fieldIndex("ESTAREA");
    std::size_t rows = 0;
    FieldWatch watch(tables::schema::asignomt(), {}, report_, cp);
    // Stored names (NOMBRE as it reads back) and the record that gave each its row.
    std::unordered_map<std::string, std::size_t> rowOfName;
    forEachRecord(document_, "MATERIAS", report_, true, [&](const exchange::Record& record, std::size_t position) {
        const std::string name = record.text(2);
        // The same subject offered in several courses: its offers find this row by name in ASIGT.
        const auto [earlier, isNew] = rowOfName.try_emplace(asStored(name, nameWidth), position);
        if (!isNew) {
            report_.add(report::Cause::SubjectSameName, "MATERIAS", position, cp.toUtf8(name),
                        "usa la fila de la materia del registro " + std::to_string(earlier->second));
            return;
        }
        std::string longCode = firstCharacters(name, longCodeLength);
        if (ListaCODLARGO.contains(cp.foldCase(longCode)))
            longCode = numberedLongCode(name, ListaCODLARGO, cp);
        ListaCODLARGO.insert(cp.foldCase(longCode));
        const std::string code = ListaCOD->give(firstCharacters(name, codeWidth), stemLength);
        table.beginAppend();
        table.setText(cod, code);
        table.setText(codlargo, longCode);
        table.setText(nombre, watch.checked("MATERIAS", position, "NOMBRE", name, record.value(2)));
        table.setLogical(estarea, false);
        table.post();
        ++rows;
    });
    table.close();
    report_.addRows("ASIGNOMT", rows);
}

void InboundRun::ImportActivities()
{
    auto table = tables_.open("ASIGNOMT", tables::OpenMode::Shared);
    const int cod = table.fieldIndex("COD");
    const int codlargo = table.fieldIndex("CODLARGO");
    const int nombre = table.fieldIndex("NOMBRE");
    const int codtarea = table.fieldIndex("CODTAREA");
    const int estarea = table.fieldIndex("ESTAREA");
    std::size_t rows = 0;
    // The activity's code reaches the result through CODTAREA; COD keeps only its first 4 characters.
    FieldWatch watch(tables::schema::asignomt(), {"CODTAREA"}, report_, document_.codePage());
    forEachRecord(document_, "ACTIVIDADES", report_, true, [&](const exchange::Record& record, std::size_t position) {
        const std::string name = record.text(2);
        const std::string code = record.text(1);
        table.beginAppend();
        table.setText(cod, watch.checked("ACTIVIDADES", position, "COD", code));
        table.setText(codlargo, firstCharacters(name, longCodeLength));
        table.setText(nombre, watch.checked("ACTIVIDADES", position, "NOMBRE", name, record.value(2)));
        table.setText(codtarea, watch.checked("ACTIVIDADES", position, "CODTAREA", code, record.value(1)));
        table.setLogical(estarea, true);
        table.post();
        ++rows;
    });
    table.close();
    report_.addRows("ASIGNOMT", rows);

    ListaCOD.reset();
    ListaCODLARGO.clear();
}

}  // namespace inbound
