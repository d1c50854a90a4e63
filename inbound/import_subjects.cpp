// ImportSubjects and ImportActivities: ASIGNOMT, subjects with unique short codes, then the activities.
#include "inbound/inbound_steps.h"
#include "inbound/record_walk.h"

namespace inbound {

namespace {
constexpr std::size_t codeWidth = 4;  // COD
constexpr std::size_t longCodeLength = 8;
constexpr std::size_t stemLength = 3;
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
    forEachRecord(document_, "MATERIAS", report_, true, [&](const exchange::Record& record, std::size_t position) {
        const std::string name = record.text(2);
        const std::string longCode = firstCharacters(name, longCodeLength);
        if (!ListaCODLARGO.insert(cp.foldCase(longCode)).second) {
            report_.skip("MATERIAS", position,
                         "su código largo «" + cp.toUtf8(longCode) + "» repite el de una materia anterior");
            return;
        }
        const std::string code = ListaCOD->give(firstCharacters(name, codeWidth), stemLength);
        table.beginAppend();
        table.setText(cod, code);
        table.setText(codlargo, longCode);
        table.setText(nombre, name);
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
    forEachRecord(document_, "ACTIVIDADES", report_, true, [&](const exchange::Record& record, std::size_t) {
        const std::string name = record.text(2);
        const std::string code = record.text(1);
        table.beginAppend();
        table.setText(cod, code);
        table.setText(codlargo, firstCharacters(name, longCodeLength));
        table.setText(nombre, name);
        table.setText(codtarea, code);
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
