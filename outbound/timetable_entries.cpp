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

// The number, or the error reading it raised.
std::pair<std::int64_t, std::string> readWholeNumber(tables::DbfTable& table, std::optional<int> field,
                                                     const std::string& missing)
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
std::string readDayText(tables::DbfTable& table, std::optional<int> field, const std::string& dayError)
{
    return dayError.empty() ? readText(table, field) : std::string();
}

}  // namespace

std::int64_t WholeNumberField::get() const
{
    if (!error.empty())
        throw text::ConversionError(std::string(error));
    return value;
}

std::uint32_t TimetableEntries::keepError(std::string error)
{
    if (error.empty())
        return 0;
    if (errors_.empty() || errors_.back() != error)  // a missing field gives every row the same error
        errors_.push_back(std::move(error));
    return static_cast<std::uint32_t>(errors_.size());
}

TimetableEntry TimetableEntries::entryOf(const StoredRow& row) const
{
    TimetableEntry entry;
    entry.day = {row.day, row.dayError != 0 ? std::string_view(errors_[row.dayError - 1]) : std::string_view()};
    entry.slot = {row.slot, row.slotError != 0 ? std::string_view(errors_[row.slotError - 1]) : std::string_view()};
    std::string_view* texts[5] = {&entry.dayText, &entry.asig, &entry.codgrupo, &entry.tarea, &entry.aula};
    std::size_t at = row.textBegin;
    for (int i = 0; i < 5; ++i) {
        *texts[i] = std::string_view(texts_).substr(at, row.textSizes[i]);
        at += row.textSizes[i];
    }
    return entry;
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
        StoredRow row;
        auto [day, dayError] = readWholeNumber(soluc, dia, missingDay);
        auto [slot, slotError] = readWholeNumber(soluc, hora, missingSlot);
        const std::string values[5] = {readDayText(soluc, dia, dayError), readText(soluc, texts[0]),
                                       readText(soluc, texts[1]), readText(soluc, texts[2]), readText(soluc, texts[3])};
        row.day = day;
        row.slot = slot;
        row.dayError = keepError(std::move(dayError));
        row.slotError = keepError(std::move(slotError));
        row.textBegin = texts_.size();
        for (int i = 0; i < 5; ++i) {
            // A field is at most 255 bytes wide, and a number's text shorter still.
            row.textSizes[i] = static_cast<std::uint16_t>(std::min<std::size_t>(values[i].size(), UINT16_MAX));
            texts_.append(values[i], 0, row.textSizes[i]);
        }
        byTeacher_[soluc.text(*prof)].push_back(static_cast<std::uint32_t>(rows_.size()));
        rows_.push_back(row);
    }
    rows_.shrink_to_fit();
    texts_.shrink_to_fit();
}

std::span<const TimetableEntry> TimetableEntries::of(std::string_view abrev) const
{
    if (!missingProf_.empty())
        throw text::ConversionError(missingProf_);
    const auto it = byTeacher_.find(abrev);
    if (it == byTeacher_.end())
        return {};
    asked_.insert(it->first);
    entriesOfLastTeacher_.clear();
    for (const std::uint32_t row : it->second)
        entriesOfLastTeacher_.push_back(entryOf(rows_[row]));
    return entriesOfLastTeacher_;
}

std::vector<std::pair<std::string, std::size_t>> TimetableEntries::placedRowsOfUnaskedTeachers() const
{
    std::vector<std::pair<std::string, std::size_t>> unasked;
    for (const auto& [teacher, rows] : byTeacher_) {
        if (asked_.contains(teacher))
            continue;
        // A DIA that cannot be read counts as placed: nothing says the lesson was not.
        const auto placed = static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [&](std::uint32_t r) {
            return rows_[r].day != 0 || rows_[r].dayError != 0;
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
