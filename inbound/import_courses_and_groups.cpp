// ImportCoursesAndGroups: CURSOST from the school's courses (level and study from the level table),
// then GRUPOST from the class units, each joined to its course and given a unique abbreviation.
#include "inbound/field_watch.h"
#include "inbound/inbound_run.h"
#include "inbound/record_walk.h"
#include "inbound/whole_number.h"

#include "text/conversion_error.h"

#include <cstdint>
#include <unordered_map>

namespace inbound {

namespace {

// The NIVEL_ABREV and ESTUDIO of one level table row, kept under its course number.
struct LevelRow {
    std::string level;  // NIVEL_ABREV
    std::string study;  // ESTUDIO
};

// The NIVEL, CURSO and ESTUD of a CURSOST row, kept under its CLAVE.
struct CourseRow {
    std::string level;
    std::string course;
    std::string study;
};

// The level table's rows by their course number; the first row of a number wins, as a locate would find.
// A row whose X_OFERTAMATRIG holds no whole number can match no key.
std::unordered_map<std::int64_t, LevelRow> readLevelTable(const std::filesystem::path& file, int ansiCodePage)
{
    // Read with the code page of the working tables, so these texts can be stored in CURSOST as
    // they are.
    auto table = tables::DbfTable::open(file, tables::OpenMode::Shared, ansiCodePage);
    const int key = table.fieldIndex("X_OFERTAMATRIG");
    const int level = table.fieldIndex("NIVEL_ABREV");
    const int study = table.fieldIndex("ESTUDIO");
    std::unordered_map<std::int64_t, LevelRow> rows;
    for (table.first(); !table.atEnd(); table.next()) {
        std::int64_t number = 0;
        try {
            number = table.wholeValue(key);  // by value: 7.00 is key 7, 7.5 matches none
        } catch (const text::ConversionError&) {
            continue;
        }
        // A later row with a number already seen is skipped, so the first one is kept.
        if (!rows.contains(number))
            rows.emplace(number, LevelRow{table.text(level), table.text(study)});
    }
    table.close();
    return rows;
}

// CURSOST as written, by CLAVE read back as text; the first row of a key wins.
std::unordered_map<std::string, CourseRow> readCourses(const tables::WorkingTables& tables)
{
    // Reads back what this step has just written and closed, so a unit finds a course only by the
    // CLAVE text as stored.
    auto table = tables.open("CURSOST", tables::OpenMode::Shared);
    const int clave = table.fieldIndex("CLAVE");
    const int nivel = table.fieldIndex("NIVEL");
    const int curso = table.fieldIndex("CURSO");
    const int estud = table.fieldIndex("ESTUD");
    std::unordered_map<std::string, CourseRow> courses;
    for (table.first(); !table.atEnd(); table.next())
        courses.try_emplace(table.text(clave), CourseRow{table.text(nivel), table.text(curso), table.text(estud)});
    table.close();
    return courses;
}

}  // namespace

// Both tables are dropped and recreated empty before filling; CURSOST is filled and closed before
// `readCourses` reads it, so every unit sees every course.
void InboundRun::ImportCoursesAndGroups()
{
    const auto& cp = document_.codePage();
    tables_.remove("GRUPOST");
    tables_.remove("CURSOST");
    tables_.create(tables::schema::cursost());
    tables_.create(tables::schema::grupost());

    // Courses.
    {
        auto table = tables_.open("CURSOST", tables::OpenMode::Shared);
        const int nivel = table.fieldIndex("NIVEL");
        const int curso = table.fieldIndex("CURSO");
        const int clave = table.fieldIndex("CLAVE");
        const int estud = table.fieldIndex("ESTUD");
        // The level table is read once for all courses.
        const auto levels = readLevelTable(levelTable_, tables_.ansiCodePage());
        FieldWatch watch(tables::schema::cursost(), {"CLAVE"}, report_, cp);
        std::size_t rows = 0;
        forEachRecord(document_, "CURSOS_DEL_CENTRO", report_, true, [&](const exchange::Record& record,
                                                                         std::size_t position) {
            const std::string key = record.text(0);
            // Without a level row, or with an empty NIVEL_ABREV, the level is "Niv"; the study
            // stays blank unless a row is found.
            std::string level = "Niv";
            std::string study;
            // The course key is taken as a whole number: "1001" looks up number 1001.
            if (const auto found = levels.find(wholeNumber(key, cp, "CURSOS_DEL_CENTRO", position)); found != levels.end()) {
                level = found->second.level.empty() ? "Niv" : found->second.level;
                study = found->second.study;
            }
            table.beginAppend();
            // The document's raw value is passed so that replaced characters in CLAVE are reported
            // as well as cuts.
            table.setText(clave, watch.checked("CURSOS_DEL_CENTRO", position, "CLAVE", key, record.value(0)));
            table.setText(nivel, level);
            // CURSO holds the first character of the course name: "1º ESO" gives "1".
            table.setText(curso, firstCharacters(record.text(1), 1));
            table.setText(estud, study);
            table.post();
            ++rows;
        });
        table.close();
        report_.addRows("CURSOST", rows);
    }

    // Groups.
    const auto courses = readCourses(tables_);
    // Abbreviations are unique at the stored width of ABREV.
    AbbreviationList abbreviations(cp, tables::schema::widthOf(tables::schema::grupost(), "ABREV"));
    auto table = tables_.open("GRUPOST", tables::OpenMode::Shared);
    const int abrev = table.fieldIndex("ABREV");
    const int turno = table.fieldIndex("TURNO");
    const int nivel = table.fieldIndex("NIVEL");
    const int curso = table.fieldIndex("CURSO");
    const int grupo = table.fieldIndex("GRUPO");
    const int clave = table.fieldIndex("CLAVE");
    const int claveCurso = table.fieldIndex("CLAVECURSO");
    const int descrip = table.fieldIndex("DESCRIP");
    FieldWatch watch(tables::schema::grupost(), {"CLAVE", "CLAVECURSO"}, report_, cp);
    std::size_t rows = 0;
    forEachRecord(document_, "UNIDADES", report_, true, [&](const exchange::Record& record, std::size_t position) {
        const std::string name = record.text(1);
        const std::string courseKey = record.text(2);
        // A unit whose course key matches no stored CLAVE gets a blank level, course and study.
        static const CourseRow noCourse;
        const auto found = courses.find(courseKey);
        const CourseRow& course = found != courses.end() ? found->second : noCourse;
        // The group letter is the last character of the unit name: "1º A" gives "A"; an empty name
        // gives a blank letter.
        const std::string letter = name.empty() ? std::string() : name.substr(name.size() - 1);
        // The wanted abbreviation is the first four characters of the name, trimmed. When it is
        // taken, give uses its first three characters and a number: a second "Aula" becomes "Aul1"
        // if ABREV holds four.
        const std::string wanted(exchange::trimValue(firstCharacters(name, 4)));
        table.beginAppend();
        table.setText(abrev, abbreviations.give(wanted, 3));
        table.setText(turno, "");
        table.setText(nivel, course.level);
        table.setText(curso, course.course);
        table.setText(grupo, letter);
        // CLAVE and CLAVECURSO are both key fields, so a cut in either is reported as KeyFieldCut.
        table.setText(clave, watch.checked("UNIDADES", position, "CLAVE", record.text(0), record.value(0)));
        table.setText(claveCurso, watch.checked("UNIDADES", position, "CLAVECURSO", courseKey, record.value(2)));
        // Without a study, DESCRIP is level, course and letter, each after a blank: " ESO 1 A".
        // With no matching course, only the blanks and the letter remain.
        table.setText(descrip, course.study.empty()
                                   ? " " + course.level + " " + course.course + " " + letter
                                   : course.study);
        table.post();
        ++rows;
    });
    table.close();
    // Rows counts every record the walk posted to GRUPOST.
    report_.addRows("GRUPOST", rows);
}

}  // namespace inbound
