// ImportSubjectAssignments: ASIGT, one row per subject and group of the subject's course, each with the
// fixed weekly load.
#include "inbound/field_watch.h"
#include "inbound/inbound_run.h"
#include "inbound/record_walk.h"

#include <unordered_map>
#include <vector>

namespace inbound {

namespace {

constexpr int weeklyMinutes = 240;
constexpr int hours = (weeklyMinutes + 59) / 60;

struct GroupRow {
    std::string abbreviation;
    std::string level;
    std::string course;
    std::string letter;
};

// GRUPOST by CLAVECURSO, each course's groups in table order.
std::unordered_map<std::string, std::vector<GroupRow>> readGroups(const tables::WorkingTables& tables)
{
    auto table = tables.open("GRUPOST", tables::OpenMode::Exclusive);
    const int claveCurso = table.fieldIndex("CLAVECURSO");
    const int abrev = table.fieldIndex("ABREV");
    const int nivel = table.fieldIndex("NIVEL");
    const int curso = table.fieldIndex("CURSO");
    const int grupo = table.fieldIndex("GRUPO");
    std::unordered_map<std::string, std::vector<GroupRow>> groups;
    for (table.first(); !table.atEnd(); table.next())
        groups[table.text(claveCurso)].push_back(
            {table.text(abrev), table.text(nivel), table.text(curso), table.text(grupo)});
    table.close();
    return groups;
}

// ASIGNOMT's COD by NOMBRE; the first row of a name wins.
std::unordered_map<std::string, std::string> readSubjectCodes(const tables::WorkingTables& tables)
{
    auto table = tables.open("ASIGNOMT", tables::OpenMode::Exclusive);
    const int nombre = table.fieldIndex("NOMBRE");
    const int cod = table.fieldIndex("COD");
    std::unordered_map<std::string, std::string> codes;
    for (table.first(); !table.atEnd(); table.next())
        codes.try_emplace(table.text(nombre), table.text(cod));
    table.close();
    return codes;
}

}  // namespace

void InboundRun::ImportSubjectAssignments()
{
    const auto& cp = document_.codePage();
    tables_.recreate(tables::schema::asigt());
    auto table = tables_.open("ASIGT", tables::OpenMode::Shared);
    const auto groups = readGroups(tables_);
    const auto codes = readSubjectCodes(tables_);

    const int casig = table.fieldIndex("CASIG");
    const int cgrup = table.fieldIndex("CGRUP");
    const int caula = table.fieldIndex("CAULA");
    const int turno = table.fieldIndex("TURNO");
    const int nivel = table.fieldIndex("NIVEL");
    const int curso = table.fieldIndex("CURSO");
    const int grupo = table.fieldIndex("GRUPO");
    const int horas = table.fieldIndex("HORAS");
    const int sesiones = table.fieldIndex("SESIONES");
    const int clave = table.fieldIndex("CLAVE");
    const int claveCurso = table.fieldIndex("CLAVECURSO");
    const int ctarea = table.fieldIndex("CTAREA");
    const std::string sessions(hours, '1');
    FieldWatch watch(tables::schema::asigt(), {"CLAVE", "CLAVECURSO"}, report_, cp);
    std::size_t rows = 0;
    // Short records were reported by ImportSubjects already.
    forEachRecord(document_, "MATERIAS", report_, false, [&](const exchange::Record& record, std::size_t position) {
        const std::string courseKey = record.text(0);
        const std::string subjectKey = record.text(1);
        const std::string name = record.text(2);
        // NOMBRE keeps its width in characters and reads back without the blanks that fill it, so the name is
        // compared as the field gives it back: a cut that ends in a blank still finds its subject.
        const auto code = codes.find(asStored(name, tables::schema::widthOf(tables::schema::asignomt(), "NOMBRE")));
        if (code == codes.end() || code->second.empty()) {
            report_.add(report::Cause::SubjectWithoutRow, "MATERIAS", position, cp.toUtf8(name),
                        code == codes.end() ? "no está en ASIGNOMT" : "no tiene código en ASIGNOMT");
            return;
        }
        const auto courseGroups = groups.find(courseKey);
        if (courseGroups == groups.end()) {
            report_.add(report::Cause::SubjectCourseWithoutGroups, "MATERIAS", position, cp.toUtf8(name),
                        "el curso «" + cp.toUtf8(courseKey) + "» no tiene grupos");
            return;
        }
        // Checked once per subject, not once per row of its course's groups.
        watch.checked("MATERIAS", position, "CLAVE", subjectKey, record.value(1));
        watch.checked("MATERIAS", position, "CLAVECURSO", courseKey, record.value(0));
        for (const GroupRow& group : courseGroups->second) {
            table.beginAppend();
            table.setText(casig, code->second);
            table.setText(cgrup, group.abbreviation);
            table.setText(caula, "");
            table.setText(turno, "");
            table.setText(nivel, group.level);
            table.setText(curso, group.course);
            table.setText(grupo, group.letter);
            table.setFloat(horas, hours);
            table.setText(sesiones, sessions);
            table.setText(clave, subjectKey);
            table.setText(claveCurso, courseKey);
            table.setText(ctarea, "1");
            table.post();
            ++rows;
        }
    });
    table.close();
    report_.addRows("ASIGT", rows);
}

}  // namespace inbound
