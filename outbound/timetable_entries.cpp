// One walk of SOLUC instead of one filtered walk per teacher; every value is kept as the table layer
// returns it, so the grouping and the reads give what the filter and the field reads gave.
#include "outbound/timetable_entries.h"

#include "text/conversion_error.h"

#include <algorithm>
#include <optional>

namespace outbound {
namespace {

// The field's index, or nullopt with the table's own error for a field it lacks.
std::optional<int> fieldOrError(tables::DbfTable& table, std::string_view name, std::string& error)
{
    try {
        return table.fieldIndex(name);
    } catch (const text::ConversionError& e) {
        error = e.what();
        return std::nullopt;
    }
}

WholeNumberField readWholeNumber(tables::DbfTable& table, std::optional<int> field, const std::string& missing)
{
    if (!field)
        return {0, missing};
    try {
        return {table.wholeValue(*field), {}};
    } catch (const text::ConversionError& e) {
        return {0, e.what()};
    }
}

// Numbers by value: Horvane and other programs store DIA as N(2,0), N(5,2), F, Y, B, I or O alike.
std::string readText(tables::DbfTable& table, std::optional<int> field)
{
    return field ? table.valueText(*field) : std::string();
}

// DIA's text starts the slot key; a DIA that is not a whole number already carries its error in `day`.
std::string readDayText(tables::DbfTable& table, std::optional<int> field, const WholeNumberField& day)
{
    return day.error.empty() ? readText(table, field) : std::string();
}

}  // namespace

std::int64_t WholeNumberField::get() const
{
    if (!error.empty())
        throw text::ConversionError(error);
    return value;
}

TimetableEntries::TimetableEntries(tables::DbfTable& soluc)
{
    const auto prof = fieldOrError(soluc, "PROF", missingProf_);
    if (!prof)
        return;
    std::string missingDay;
    std::string missingSlot;
    const auto dia = fieldOrError(soluc, "DIA", missingDay);
    const auto hora = fieldOrError(soluc, "HORA", missingSlot);
    std::optional<int> texts[4];
    const char* names[4] = {"ASIG", "CODGRUPO", "TAREA", "AULA"};
    for (int i = 0; i < 4; ++i) {
        std::string error;
        texts[i] = fieldOrError(soluc, names[i], error);
        if (missingPlacedField_.empty())
            missingPlacedField_ = error;
    }

    for (soluc.first(); !soluc.atEnd(); soluc.next()) {
        TimetableEntry entry;
        entry.day = readWholeNumber(soluc, dia, missingDay);
        entry.dayText = readDayText(soluc, dia, entry.day);
        entry.slot = readWholeNumber(soluc, hora, missingSlot);
        entry.asig = readText(soluc, texts[0]);
        entry.codgrupo = readText(soluc, texts[1]);
        entry.tarea = readText(soluc, texts[2]);
        entry.aula = readText(soluc, texts[3]);
        byTeacher_[soluc.text(*prof)].push_back(std::move(entry));
    }
}

std::span<const TimetableEntry> TimetableEntries::of(std::string_view abrev) const
{
    if (!missingProf_.empty())
        throw text::ConversionError(missingProf_);
    const auto it = byTeacher_.find(abrev);
    if (it == byTeacher_.end())
        return {};
    asked_.insert(it->first);
    return it->second;
}

std::vector<std::pair<std::string, std::size_t>> TimetableEntries::placedRowsOfUnaskedTeachers() const
{
    std::vector<std::pair<std::string, std::size_t>> unasked;
    for (const auto& [teacher, rows] : byTeacher_) {
        if (asked_.contains(teacher))
            continue;
        // A DIA that cannot be read counts as placed: nothing says the lesson was not.
        const auto placed = static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](const TimetableEntry& e) {
            return e.day.value != 0 || !e.day.error.empty();
        }));
        if (placed != 0)
            unasked.emplace_back(teacher, placed);
    }
    std::sort(unasked.begin(), unasked.end());
    return unasked;
}

void TimetableEntries::checkPlacedEntryFields() const
{
    if (!missingPlacedField_.empty())
        throw text::ConversionError(missingPlacedField_);
}

}  // namespace outbound
