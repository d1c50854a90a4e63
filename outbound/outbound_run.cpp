// The outbound run: the checks before anything is opened, the eight tables, the teachers and their
// activities, and the one atomic save at the end.
#include "outbound/outbound_run.h"

#include "exchange/exchange_document.h"
#include "outbound/activity_values.h"
#include "outbound/fecha_text.h"
#include "outbound/timetable_document.h"
#include "outbound/timetable_entries.h"
#include "outbound/working_lookups.h"
#include "profiles/conversion_error.h"
#include "tables/table_errors.h"
#include "tables/working_tables.h"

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
        if (!store.exists(name)) {
            const std::u8string folder = store.directory().u8string();
            throw profiles::ConversionError("No existe la tabla " + std::string(name) + ".DBF en la carpeta " +
                                            std::string(folder.begin(), folder.end()));
        }
        open.tables.push_back(store.open(name, tables::OpenMode::Exclusive));
    }
    return open;
}

exchange::ExchangeDocument loadExchangeDocument(const std::filesystem::path& file, const exchange::AnsiCodePage& cp)
{
    exchange::ExchangeDocument document = exchange::ExchangeDocument::load(file, cp);
    if (!document.loaded())
        throw profiles::ConversionError(document.loadProblem());
    return document;
}

TemplateDates readTemplateDates(const tables::WorkingTables& store)
{
    tables::DbfTable periodos = store.open("PERIODOS", tables::OpenMode::Shared);
    TemplateDates dates;
    periodos.first();
    if (!periodos.atEnd()) {
        dates.start = periodos.text(periodos.fieldIndex("FECINI"));
        dates.end = periodos.text(periodos.fieldIndex("FECFIN"));
    }
    periodos.close();
    return dates;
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
    const exchange::AnsiCodePage& cp = request.codePage ? *request.codePage : exchange::AnsiCodePage::user();

    // A file that is not an exchange document is refused before any table is opened.
    profiles::report(request.progress, "leyendo el documento", 0, 0);
    exchange::ExchangeDocument document = loadExchangeDocument(request.document, cp);
    const std::optional<std::string> firstChildText = document.firstDataBlockChildText();
    if (!firstChildText)
        throw profiles::ConversionError("El documento elegido no tiene datos dentro de BLOQUE_DATOS");

    // One conversion at a time in the working directory, and never over tables half replaced by an
    // inbound run that was stopped dead: that replacement is undone first.
    tables::errors::requireWorkingDirectory(request.workingDirectory);
    const tables::RunLock lock = tables::RunLock::acquire(request.workingDirectory);
    tables::recoverInterruptedReplacement(lock);

    const tables::WorkingTables store(request.workingDirectory, cp.number());
    OpenTables open = openWorkingTables(store);

    const std::string academicYear =
        firstChildText->substr(0, static_cast<std::size_t>(request.profile->academicYearLength));

    if (!store.exists("PERIODOS"))
        return {OutboundOutcome::NoPeriodos, {}};
    const TemplateDates dates = readTemplateDates(store);

    tables::DbfTable& proft = open[Proft];
    OutboundReport report;
    const std::size_t teacherCount = proft.count();
    const std::string fecha = request.fixedFecha ? *request.fixedFecha : currentFecha(cp);
    TimetableDocument timetable(document, fecha, academicYear, teacherCount);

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
        const auto rows = entries->of(proft.text(abrev));
        timetable.beginTeacher(teacherNumber, rows.size(), proft.text(xEmpleado), proft.text(fTomapos));
        report.entries += rows.size();

        std::size_t activityNumber = 0;
        for (const TimetableEntry& entry : rows) {
            if (entry.day.get() == 0)
                continue;
            entries->checkPlacedEntryFields();
            const ActivityValues values = workOutActivity(entry, lookups, dates, cp);
            timetable.addActivity(++activityNumber, values);
            ++report.placedEntries;
            report.missingAssignment += !values.assignmentFound;
            report.missingSlot += !values.slotFound;
            report.missingGroup += !values.groupFound;
        }
        timetable.endTeacher();
    }

    for (tables::DbfTable& table : open.tables)
        table.close();
    report.resultFile = resultFileFor(request.document);
    profiles::report(request.progress, "guardando el documento de resultado", teacherCount, teacherCount);
    document.save(report.resultFile);
    return {OutboundOutcome::Finished, std::move(report)};
}

std::string OutboundReport::describe() const
{
    std::string text;
    if (!resultFile.empty()) {
        const std::u8string path = resultFile.u8string();
        text += "Documento de resultado: " + std::string(path.begin(), path.end()) + "\n";
    }
    text += "Profesores: " + std::to_string(teachers) + "\n";
    text += "Entradas del horario: " + std::to_string(entries) + "\n";
    text += "Entradas colocadas (actividades escritas): " + std::to_string(placedEntries) + "\n";
    text += "Actividades sin asignatura del grupo en ASIGT: " + std::to_string(missingAssignment) + "\n";
    text += "Actividades sin tramo horario en DIASHORAST: " + std::to_string(missingSlot) + "\n";
    text += "Actividades sin grupo en GRUPOST: " + std::to_string(missingGroup) + "\n";
    return text;
}

}  // namespace outbound
