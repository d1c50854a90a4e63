// The outbound run: the checks before anything is opened, the eight tables, the teachers and their
// activities, and the one atomic save at the end.
#include "outbound/outbound_run.h"

#include "exchange/declared_encoding_check.h"
#include "exchange/exchange_document.h"
#include "outbound/activity_values.h"
#include "outbound/fecha_text.h"
#include "outbound/result_file_checks.h"
#include "outbound/timetable_document.h"
#include "outbound/timetable_entries.h"
#include "outbound/working_lookups.h"
#include "text/conversion_error.h"
#include "dbf/table_errors.h"
#include "tables/working_tables.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outbound {
namespace {

// The tables Horvane must not hold while the run works, opened for exclusive use in this order.
constexpr std::array<std::string_view, 8> workingTableOrder = {"SOLUC", "GRUPOST", "CURSOST", "PROFT",
                                                               "AULAT", "ASIGNOMT", "DIASHORAST", "ASIGT"};
enum TableSlot { Soluc, Grupost, Cursost, Proft, Aulat, Asignomt, Diashorast, Asigt };

struct OpenTables {
    std::vector<tables::DbfTable> tables;  // in workingTableOrder; destroyed (closed) on every way out
    tables::DbfTable& operator[](TableSlot slot) { return tables[slot]; }
};

OpenTables openWorkingTables(const tables::WorkingTables& store)
{
    OpenTables open;
    open.tables.reserve(workingTableOrder.size());
    for (const std::string_view name : workingTableOrder) {
        if (!store.exists(name))
            throw tables::errors::missingTableIn(name, store.directory());
        open.tables.push_back(store.open(name, tables::OpenMode::Exclusive));
    }
    return open;
}

exchange::ExchangeDocument loadExchangeDocument(const std::filesystem::path& file, const text::AnsiCodePage& cp)
{
    exchange::ExchangeDocument document = exchange::ExchangeDocument::load(file, cp);
    if (!document.loaded())
        throw text::ConversionError(document.loadProblem());
    return document;
}

TemplateDates readTemplateDates(const tables::WorkingTables& store)
{
    tables::DbfTable periodos = store.open("PERIODOS", tables::OpenMode::Shared);
    TemplateDates dates;
    periodos.first();
    if (!periodos.atEnd()) {
        dates.start = periodos.valueText(periodos.fieldIndex("FECINI"));
        dates.end = periodos.valueText(periodos.fieldIndex("FECFIN"));
    }
    periodos.close();
    return dates;
}

// The academic year is the first N characters of BLOQUE_DATOS's first child, as Horvane's users have
// always had it; a first child that is not ANNO_ACADEMICO, or a text that is not digits, puts another
// value there (the school's code, for one), so the report says so.
void checkAcademicYear(const exchange::ExchangeDocument& document, const std::string& firstChildText,
                       const std::string& academicYear, OutboundReport& report)
{
    const auto& cp = document.codePage();
    const std::string_view text = exchange::trimValue(firstChildText);
    const std::string taken = "el resultado lleva «" + cp.toUtf8(academicYear) + "» como curso académico";
    if (!document.firstDataBlockChildIsGroup("ANNO_ACADEMICO"))
        report.add(report::Cause::AcademicYearDoubtful, "BLOQUE_DATOS", 0, "",
                   "su primer elemento no es el grupo ANNO_ACADEMICO; " + taken);
    else if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        report.add(report::Cause::AcademicYearDoubtful, "ANNO_ACADEMICO", 0, cp.toUtf8(text),
                   "no es un número; " + taken);
}

// A placed entry's joins that failed. A duty (guardia, biblioteca...) has no subject or group by nature;
// a lesson without them, or any entry without its slot, reaches the result with empty values.
void reportMissingJoins(const TimetableEntry& entry, const ActivityValues& values, const std::string& teacher,
                        std::size_t position, const text::AnsiCodePage& cp, OutboundReport& report)
{
    const std::string group = "SOLUC, profesor " + cp.toUtf8(teacher);
    const std::string name =
        cp.toUtf8(entry.asig) + (entry.codgrupo.empty() ? "" : " / " + cp.toUtf8(entry.codgrupo));
    using report::Cause;
    if (!values.assignmentFound)
        report.add(values.isActivity ? Cause::DutyWithoutAssignment : Cause::LessonWithoutAssignment, group, position,
                   name, "ninguna fila de ASIGT tiene esta asignatura y este grupo: X_MATERIAOMG y X_OFERTAMATRIG quedan vacíos");
    if (!values.groupFound)
        report.add(values.isActivity ? Cause::DutyWithoutGroup : Cause::LessonWithoutGroup, group, position, name,
                   "el grupo no está en GRUPOST: X_UNIDAD queda vacío");
    if (!values.slotFound)
        report.add(Cause::EntryWithoutSlot, group, position, name,
                   "el tramo " + cp.toUtf8(entry.dayText) + "/" + std::to_string(entry.slot.get())
                       + " no está en DIASHORAST: N_DIASEMANA y X_TRAMO quedan vacíos");
}

}  // namespace

std::filesystem::path resultFileFor(const std::filesystem::path& document)
{
    return document.parent_path() / (std::filesystem::path("ResultadoHorvan") += document.filename());
}

OutboundResult runOutbound(const OutboundRequest& request)
{
    std::error_code ec;
    if (request.document.empty() || !std::filesystem::is_regular_file(request.document, ec))
        return {OutboundOutcome::NoDocument, {}};
    const text::AnsiCodePage& cp = request.codePage ? *request.codePage : text::AnsiCodePage::user();

    // A file that is not an exchange document is refused before any table is opened.
    if (const auto refusal = exchange::checkDeclaredEncoding(request.document).refusal)
        throw text::ConversionError(*refusal);
    profiles::report(request.progress, "leyendo el documento", 0, 0);
    exchange::ExchangeDocument document = loadExchangeDocument(request.document, cp);
    const std::optional<std::string> firstChildText = document.firstDataBlockChildText();
    if (!firstChildText)
        throw text::ConversionError("El documento elegido no tiene datos dentro de BLOQUE_DATOS");

    refuseReadOnlyResult(resultFileFor(request.document));

    // One conversion at a time in the working directory, and never over tables half replaced by an
    // inbound run that was stopped dead: that replacement is undone first.
    tables::errors::requireWorkingDirectory(request.workingDirectory);
    const tables::RunLock lock = tables::RunLock::acquire(request.workingDirectory);
    tables::recoverInterruptedReplacement(lock);
    if (request.preview)
        rehearseResultWrite(resultFileFor(request.document));
    else
        removeStaleTemporaryResults(resultFileFor(request.document));

    const tables::WorkingTables store(request.workingDirectory, cp.number());
    OpenTables open = openWorkingTables(store);

    const std::string academicYear =
        firstChildText->substr(0, static_cast<std::size_t>(request.profile->academicYearLength));

    if (!store.exists("PERIODOS"))
        return {OutboundOutcome::NoPeriodos, {}};
    const TemplateDates dates = readTemplateDates(store);

    tables::DbfTable& proft = open[Proft];
    OutboundReport report;
    checkAcademicYear(document, *firstChildText, academicYear, report);
    const std::size_t teacherCount = proft.count();
    const std::string fecha = request.fixedFecha ? *request.fixedFecha : currentFecha(cp);
    TimetableDocument timetable(document, fecha, academicYear, teacherCount);
    // The teachers' groups go to the result file as they are built: held whole, a large school's
    // result would take several times the document's size in memory.
    const std::filesystem::path resultFile = resultFileFor(request.document);
    if (!request.preview)
        document.streamTo(resultFile);

    std::optional<TimetableEntries> entries;  // SOLUC is read when the first teacher asks for it
    WorkingLookups lookups(open[Asigt], open[Asignomt], open[Diashorast], open[Grupost]);
    const int xEmpleado = teacherCount ? proft.fieldIndex("X_EMPLEADO") : -1;
    const int fTomapos = teacherCount ? proft.fieldIndex("F_TOMAPOS") : -1;
    const int abrev = teacherCount ? proft.fieldIndex("ABREV") : -1;
    for (proft.first(); !proft.atEnd(); proft.next()) {
        const std::size_t teacherNumber = ++report.teachers;
        profiles::report(request.progress, "horario de los profesores", teacherNumber - 1, teacherCount);
        if (!entries)
            entries.emplace(open[Soluc]);
        const auto rows = entries->of(proft.valueText(abrev));
        timetable.beginTeacher(teacherNumber, rows.size(), proft.valueText(xEmpleado), proft.valueText(fTomapos));
        report.entries += rows.size();

        std::size_t activityNumber = 0;
        std::size_t position = 0;
        std::optional<std::string> teacherText;  // PROFT's ABREV as text, read for the first finding
        for (const TimetableEntry& entry : rows) {
            ++position;
            if (entry.day.get() == 0)
                continue;
            entries->checkPlacedEntryFields();
            const ActivityValues values = workOutActivity(entry, lookups, dates, cp);
            timetable.addActivity(++activityNumber, values);
            ++report.placedEntries;
            report.missingAssignment += !values.assignmentFound;
            report.missingSlot += !values.slotFound;
            report.missingGroup += !values.groupFound;
            if (!values.assignmentFound || !values.groupFound || !values.slotFound) {
                if (!teacherText)
                    teacherText = proft.text(abrev);
                reportMissingJoins(entry, values, *teacherText, position, cp, report);
            }
        }
        timetable.endTeacher();
    }
    // SOLUC is matched to PROFT's abbreviations exactly; a teacher Horvane's solution still holds but
    // PROFT no longer does (or spelt otherwise) has lessons no result carries: they are lost, and said so.
    if (!entries)
        entries.emplace(open[Soluc]);
    for (const auto& [teacher, placed] : entries->placedRowsOfUnaskedTeachers())
        report.add(report::Cause::EntryOfUnknownTeacher, "SOLUC", 0, cp.toUtf8(teacher),
                   std::to_string(placed) + (placed == 1 ? " entrada colocada" : " entradas colocadas")
                       + " de un profesor que no está en PROFT (ABREV)");

    for (tables::DbfTable& table : open.tables)
        table.close();
    report.resultFile = resultFile;
    profiles::report(request.progress, "guardando el documento de resultado", teacherCount, teacherCount);
    const std::u8string path = report.resultFile.u8string();
    report.countLines = {"Documento de resultado: " + std::string(path.begin(), path.end()),
                         "Profesores: " + std::to_string(report.teachers),
                         "Entradas del horario: " + std::to_string(report.entries),
                         "Entradas colocadas (actividades escritas): " + std::to_string(report.placedEntries)};
    if (request.preview) {
        report.notes.push_back("Vista previa: no se ha escrito el documento de resultado");
    } else {
        if (request.beforeSave)
            request.beforeSave(report);
        document.save(report.resultFile);
    }
    return {OutboundOutcome::Finished, std::move(report)};
}

std::string OutboundReport::describe(std::optional<std::size_t> perCause) const { return full(perCause); }

}  // namespace outbound
