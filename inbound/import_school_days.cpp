// The last inbound step: the slots of the chosen time template become the periods of the week in
// DIASHORAST, numbered in start order through DIASHORAST2 and its ORDEN index; the template goes to PERIODOS.
#include "inbound/clock_text.h"
#include "inbound/field_watch.h"
#include "inbound/inbound_run.h"
#include "inbound/record_walk.h"
#include "inbound/time_template_choice.h"
#include "inbound/whole_number.h"

#include <system_error>

namespace inbound {

namespace {

constexpr std::string_view kTemplates = "JORNADAS_ESCOLARES";
constexpr std::string_view kSlots = "TRAMOS_HORARIOS";
constexpr int kDaysOfWeek = 7;

// The fields DIASHORAST and DIASHORAST2 share, located once per table.
struct DayFields {
    explicit DayFields(const tables::DbfTable& table)
        : diho(table.fieldIndex("DIHO")), coddiho(table.fieldIndex("CODDIHO")), dia(table.fieldIndex("DIA")),
          hora(table.fieldIndex("HORA")), textohor(table.fieldIndex("TEXTOHOR")),
          horadesde(table.fieldIndex("HORADESDE")), horahasta(table.fieldIndex("HORAHASTA")),
          minutos(table.fieldIndex("MINUTOS"))
    {
    }
    int diho, coddiho, dia, hora, textohor, horadesde, horahasta, minutos;
};

void removeLeftovers(tables::WorkingTables& tables)
{
    tables.remove("DIASHORAST");
    tables.remove("DIASHORAST2");
    // Nothing creates JORNADAS any more; a file that cannot be deleted goes unnoticed.
    std::error_code ignored;
    std::filesystem::remove(tables.file("JORNADAS", "DBF"), ignored);
}

// Seven rows per slot of the chosen template, in document order, with provisional slot numbers that
// count every slot record of the document, whatever its template. Returns the rows written.
std::size_t collectSlots(const exchange::ExchangeDocument& document, tables::WorkingTables& tables,
                         const std::string& chosen, InboundReport& report)
{
    tables::DbfTable table = tables.open("DIASHORAST2", tables::OpenMode::Shared);
    const DayFields field(table);
    const int orden = table.fieldIndex("ORDEN");
    // CODDIHO goes back to the regional system as the slot's code.
    FieldWatch watch(tables::schema::diashorast2(), {"CODDIHO"}, report, document.codePage());
    std::size_t rows = 0;
    std::int64_t provisional = 1;
    forEachRecord(document, kSlots, report, true, [&](const exchange::Record& slot, std::size_t position) {
        if (slot.text(4) == chosen) {
            watch.checked(kSlots, position, "CODDIHO", slot.text(0), slot.value(0));
            watch.checked(kSlots, position, "TEXTOHOR", slot.text(1), slot.value(1));
            // Only the chosen template's slots are converted: a bad number elsewhere is no error.
            const std::int32_t from = wholeNumber(slot.text(2), document.codePage(), kSlots, position);
            const std::int32_t to = wholeNumber(slot.text(3), document.codePage(), kSlots, position);
            for (int day = 1; day <= kDaysOfWeek; ++day) {
                table.beginAppend();
                table.setText(field.diho, slotKey(day, provisional));
                table.setText(field.dia, std::to_string(day));
                table.setText(field.hora, std::to_string(provisional));
                table.setText(field.textohor, slot.text(1));
                table.setText(field.coddiho, slot.text(0));
                table.setText(field.horadesde, clockText(from));
                table.setText(field.horahasta, clockText(to));
                table.setText(field.minutos, std::to_string(std::int64_t{to} - from));
                table.setInteger(orden, from);
                table.post();
                ++rows;
            }
        }
        ++provisional;  // every slot record with two or more dato counts, whatever its template
    });
    table.close();
    return rows;
}

// Walks DIASHORAST2 in ORDEN order (equal starts in the order they were appended) and writes the
// rows to DIASHORAST with the final slot numbers. Returns the rows written.
std::size_t numberSlots(tables::WorkingTables& tables)
{
    tables::DbfTable sorted = tables.open("DIASHORAST2", tables::OpenMode::Shared);
    sorted.setIndexOrder("ORDEN");
    const DayFields from(sorted);
    const int orden = sorted.fieldIndex("ORDEN");
    sorted.first();
    SlotNumbering numbering(sorted.atEnd() ? 0 : sorted.integer(orden));

    tables::DbfTable days = tables.open("DIASHORAST", tables::OpenMode::Shared);
    const DayFields to(days);
    std::size_t rows = 0;
    for (; !sorted.atEnd(); sorted.next()) {
        const std::string slot = std::to_string(numbering.number(sorted.integer(orden)));
        const std::string day = sorted.text(from.dia);
        days.beginAppend();
        days.setText(to.diho, day + slot);
        days.setText(to.dia, day);
        days.setText(to.hora, slot);
        days.setText(to.textohor, sorted.text(from.textohor));
        days.setText(to.coddiho, sorted.text(from.coddiho));
        days.setText(to.horadesde, sorted.text(from.horadesde));
        days.setText(to.horahasta, sorted.text(from.horahasta));
        days.setText(to.minutos, sorted.text(from.minutos));
        days.post();
        ++rows;
    }
    sorted.close();
    days.close();
    return rows;
}

// Every template record carrying the chosen code, in document order. Returns the rows written.
std::size_t writePeriods(const std::vector<exchange::Record>& templates, tables::WorkingTables& tables,
                         const std::string& chosen, InboundReport& report, const text::AnsiCodePage& cp)
{
    FieldWatch watch(tables::schema::periodos(), {"CJORNADA"}, report, cp);
    tables::DbfTable table = tables.open("PERIODOS", tables::OpenMode::Shared);
    const int cjornada = table.fieldIndex("CJORNADA");
    const int jornada = table.fieldIndex("JORNADA");
    const int fecini = table.fieldIndex("FECINI");
    const int fecfin = table.fieldIndex("FECFIN");
    std::size_t rows = 0;
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const exchange::Record& record = templates[i];
        if (record.text(0) != chosen)
            continue;
        const auto checked = [&](std::size_t p, std::string_view field) {
            return watch.checked(kTemplates, i + 1, field, record.text(p), record.value(p));
        };
        table.beginAppend();
        table.setText(cjornada, checked(0, "CJORNADA"));
        table.setText(jornada, checked(1, "JORNADA"));
        table.setText(fecini, checked(2, "FECINI"));
        table.setText(fecfin, checked(3, "FECFIN"));
        table.post();
        ++rows;
    }
    table.close();
    return rows;
}

// Horvane gets no periods from a run that leaves DIASHORAST or PERIODOS empty: say so plainly.
void noteEmptyTables(const std::string& code, std::size_t dayRows, std::size_t periodRows, InboundReport& report)
{
    const auto empty = [&](std::string why) {
        report.add(report::Cause::EmptyTimeTables, std::string(kTemplates), 0, code, std::move(why));
    };
    if (dayRows == 0 && periodRows == 0)
        empty("ninguna plantilla horaria ni ningún tramo horario tiene este código: DIASHORAST, DIASHORAST2 y "
              "PERIODOS quedan vacías");
    else if (dayRows == 0)
        empty("la plantilla horaria no tiene tramos horarios: DIASHORAST y DIASHORAST2 quedan vacías");
    else if (periodRows == 0)
        empty("ninguna plantilla horaria tiene este código: PERIODOS queda vacía");
}

}  // namespace

void InboundRun::ImportSchoolDays()
{
    removeLeftovers(tables_);
    // Recreated, so that no index file of a day table survives a deletion that failed.
    tables_.recreate(tables::schema::diashorast());
    tables_.recreate(tables::schema::diashorast2());
    tables_.create(tables::schema::periodos());

    const std::vector<exchange::Record> templates = document_.records(kTemplates);
    std::size_t slotRows = 0;
    std::size_t dayRows = 0;
    std::size_t periodRows = 0;
    if (templates.empty()) {
        // Without a template every code would be a guess; an empty one would even match slots
        // that name no template. The three tables stay empty.
        PlantillaElegida.clear();
        report_.add(report::Cause::EmptyTimeTables, std::string(kTemplates), 0, "",
                    "el documento no tiene ninguna plantilla horaria: DIASHORAST, DIASHORAST2 y PERIODOS quedan "
                    "vacías");
    } else {
        PlantillaElegida.clear();  // a refused choice leaves no earlier code behind
        PlantillaElegida = chosenTemplate_ ? *chosenTemplate_ : chooseTimeTemplate(document_, chooser_);
        slotRows = collectSlots(document_, tables_, PlantillaElegida, report_);
        dayRows = numberSlots(tables_);
        periodRows = writePeriods(templates, tables_, PlantillaElegida, report_, document_.codePage());
        noteEmptyTables(document_.codePage().toUtf8(PlantillaElegida), dayRows, periodRows, report_);
    }
    report_.addRows("DIASHORAST", dayRows);
    report_.addRows("DIASHORAST2", slotRows);
    report_.addRows("PERIODOS", periodRows);
}

}  // namespace inbound
