// The comparison behind "cambios": both sides read as rows of texts, paired by key, field by field.
#include "inbound/table_changes.h"

#include "dbf/table_errors.h"
#include "text/code_page_conversion.h"
#include "text/conversion_error.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace inbound {
namespace {

// Only the field values; the row's key is the map entry it is filed under.
struct Row {
    std::vector<std::string> values;  // UTF-8, in the order of the side's fields
};

struct Side {
    // Field names in the same order as every Row's values; on the document side, the schema's
    // fields that its table has.
    std::vector<std::string> fields;
    // Rows by key; rows of one key in table order, paired with the other side's in that order.
    std::map<std::string, std::vector<Row>> byKey;
};

// One row as the person reads it: a field's value by name ("" for a field the side lacks).
class RowView {
public:
    RowView(const Side& side, const Row& row) : side_(side), row_(row) {}
    // Found by linear search over the side's fields; a name the side lacks gives an empty text
    // instead of failing.
    std::string operator[](std::string_view field) const
    {
        for (std::size_t i = 0; i < side_.fields.size(); ++i)
            if (side_.fields[i] == field) return row_.values[i];
        return {};
    }

private:
    const Side& side_;
    const Row& row_;
};

std::string quoted(const std::string& text) { return "«" + text + "»"; }

// One compared table: its label in the report, the table name, its key fields, and how a row is
// named in the "alta", "baja" and "cambio" lines.
struct Kind {
    const char* label;
    const char* table;
    std::vector<const char*> key;  // the fields that together say which record a row is
    std::string (*identity)(const RowView&);
};

// A time slot as the person reads it, not by its internal key ("11"): "lunes, 1ª, 08:30–09:25". The
// inbound run writes the day as its number (DIA), Horvane may have named it (TEXTODIA).
std::string slotIdentity(const RowView& row)
{
    // Indexed by DIA minus one: "1" gives "lunes", "7" gives "domingo".
    static const char* const days[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
    std::string day = row["TEXTODIA"];
    if (day.empty()) {
        const std::string number = row["DIA"];
        // Anything other than a single digit from 1 to 7, such as "8" or "12", is shown as "día 8"
        // or "día 12".
        day = number.size() == 1 && number[0] >= '1' && number[0] <= '7' ? days[number[0] - '1'] : "día " + number;
    }
    return day + ", " + row["TEXTOHOR"] + ", " + row["HORADESDE"] + "–" + row["HORAHASTA"];
}

const std::vector<Kind>& kinds()
{
    // Built once; this order is the order of DocumentChanges::kinds and of the report's sections.
    static const std::vector<Kind> all = {
        {"Profesores", "PROFT", {"X_EMPLEADO"}, [](const RowView& r) { return r["X_EMPLEADO"] + " " + quoted(r["NOMBRE"]); }},
        {"Materias", "ASIGNOMT", {"NOMBRE"}, [](const RowView& r) { return quoted(r["NOMBRE"]); }},
        {"Aulas", "AULAT", {"ABREV"}, [](const RowView& r) { return r["ABREV"] + " " + quoted(r["NOMBRE"]); }},
        {"Cursos", "CURSOST", {"CLAVE"}, [](const RowView& r) { return r["CLAVE"] + " " + quoted(r["ESTUD"]); }},
        {"Grupos", "GRUPOST", {"CLAVE"}, [](const RowView& r) { return r["CLAVE"] + " " + quoted(r["DESCRIP"]); }},
        {"Materias ofrecidas", "ASIGT", {"CASIG", "CGRUP", "CLAVECURSO"},
         [](const RowView& r) { return r["CASIG"] + " en el grupo " + r["CGRUP"] + " (curso " + r["CLAVECURSO"] + ")"; }},
        {"Tramos horarios", "DIASHORAST", {"DIHO"}, slotIdentity},
        {"Plantilla horaria", "PERIODOS", {"CJORNADA"}, [](const RowView& r) { return r["CJORNADA"] + " " + quoted(r["JORNADA"]); }},
        {"Periodos de la plantilla", "DIASHORAST2", {"DIHO"}, slotIdentity},
    };
    return all;
}

// The schema's field names for the kind's table, in schema order; empty when no schema carries
// that name.
std::vector<std::string> schemaFields(const Kind& kind)
{
    std::vector<std::string> fields;
    for (const tables::TableSchema* schema : tables::schema::all())
        if (schema->name == kind.table)
            for (const tables::FieldDef& field : schema->fields) fields.push_back(field.name);
    return fields;
}

// The fields compared are those of the table the document gives that the working table has too; a
// working table that is not there yet (a first import) reads as empty, so every row is new.
Side readSide(const tables::WorkingTables& store, const Kind& kind, const std::vector<std::string>& onlyFields,
              bool mayBeMissing)
{
    Side side;
    if (!store.exists(kind.table)) {
        if (mayBeMissing) {
            side.fields = onlyFields;
            return side;
        }
        // Only the working side may be absent; the document side's table is expected to exist, so
        // its absence throws.
        throw tables::errors::missingTableIn(kind.table, store.directory());
    }
    tables::DbfTable table = store.open(kind.table, tables::OpenMode::Shared);
    std::vector<int> indexes;
    // Fields the table lacks are dropped, so the working side keeps only the fields both sides
    // have.
    for (const std::string& field : onlyFields)
        if (table.hasField(field)) {
            side.fields.push_back(field);
            indexes.push_back(table.fieldIndex(field));
        }
    std::vector<int> keys;
    for (const char* field : kind.key) keys.push_back(table.fieldIndex(field));
    for (table.first(); !table.atEnd(); table.next()) {
        Row row;
        for (const int index : indexes) row.values.push_back(text::toUtf8(store.ansiCodePage(), table.valueText(index)));
        std::string key;
        // Each key value ends with '\x1f', so composite keys stay apart: "1" and "23" give
        // "1\x1f23\x1f", "12" and "3" give "12\x1f3\x1f".
        for (const int index : keys) key += text::toUtf8(store.ansiCodePage(), table.valueText(index)) + '\x1f';
        side.byKey[key].push_back(std::move(row));
    }
    table.close();
    return side;
}

KindChanges compareKind(const Kind& kind, const tables::WorkingTables& current, const tables::WorkingTables& fromDocument)
{
    // The document side is read first with every schema field; the working side is then limited to
    // those same fields.
    const Side after = readSide(fromDocument, kind, schemaFields(kind), false);
    const Side before = readSide(current, kind, after.fields, true);

    KindChanges changes;
    changes.kind = kind.label;
    std::vector<std::string> added, removed, changed;
    for (const auto& [key, rows] : after.byKey) {
        const auto old = before.byKey.find(key);
        // Rows of one key pair by position: 3 document rows against 2 working rows pair the first
        // 2, and the third is an "alta".
        const std::size_t paired = old == before.byKey.end() ? 0 : std::min(rows.size(), old->second.size());
        for (std::size_t i = paired; i < rows.size(); ++i) added.push_back("alta: " + kind.identity(RowView(after, rows[i])));
        for (std::size_t i = 0; i < paired; ++i) {
            const RowView was(before, old->second[i]), is(after, rows[i]);
            std::string differences;
            // Only fields the working side has are compared, so a field new in the document never
            // counts as a change.
            for (const std::string& field : before.fields)
                if (was[field] != is[field])
                    differences += (differences.empty() ? "" : "; ") + field + " " + quoted(was[field]) + " → " + quoted(is[field]);
            // The record is named by its old values, so a renamed record is listed under its
            // former name.
            if (!differences.empty()) changed.push_back("cambio: " + kind.identity(was) + ": " + differences);
        }
    }
    for (const auto& [key, rows] : before.byKey) {
        const auto now = after.byKey.find(key);
        // The same pairing in reverse: working rows beyond the document's count for that key, or
        // for a key the document lacks, are "bajas".
        const std::size_t kept = now == after.byKey.end() ? 0 : std::min(rows.size(), now->second.size());
        for (std::size_t i = kept; i < rows.size(); ++i) removed.push_back("baja: " + kind.identity(RowView(before, rows[i])));
    }
    changes.added = added.size();
    changes.removed = removed.size();
    changes.changed = changed.size();
    // Lines go "altas", then "bajas", then "cambios"; within each, in key order, since std::map
    // keeps keys sorted.
    for (auto* list : {&added, &removed, &changed})
        changes.lines.insert(changes.lines.end(), list->begin(), list->end());
    return changes;
}

}  // namespace

// Looks at the lines only; each counted record has one line, so the counts need no check of their
// own.
bool DocumentChanges::any() const
{
    for (const KindChanges& kind : kinds)
        if (!kind.lines.empty()) return true;
    return false;
}

std::string DocumentChanges::describe() const
{
    std::string text;
    // A first import replaces the list of missing tables, which would then name every table.
    if (firstImport) {
        text = "Todavía no hay tablas de trabajo: todo lo que trae el documento es nuevo\n";
    } else if (!missingTables.empty()) {
        std::string names;
        for (const std::string& table : missingTables) names += (names.empty() ? "" : ", ") + table;
        text = "Faltan tablas de trabajo (" + names + "): todas sus filas cuentan como altas\n";
    }
    text += "Cambios del documento frente a las tablas de trabajo:\n";
    for (const KindChanges& kind : kinds)
        text += "  " + kind.kind + ": altas " + std::to_string(kind.added) + ", bajas " + std::to_string(kind.removed)
                + ", cambios " + std::to_string(kind.changed) + "\n";
    // With no changes the counts of every kind still come first, all of them zero.
    if (!any()) return text + "El documento no cambia nada de las tablas de trabajo\n";
    for (const KindChanges& kind : kinds) {
        if (kind.lines.empty()) continue;
        text += kind.kind + ":\n";
        for (const std::string& line : kind.lines) text += "  " + line + "\n";
    }
    return text;
}

DocumentChanges compareTables(const tables::WorkingTables& current, const tables::WorkingTables& fromDocument)
{
    DocumentChanges changes;
    for (const Kind& kind : kinds()) {
        // A missing table is named with ".DBF" for the report; its kind is still compared, read as
        // empty.
        if (!current.exists(kind.table)) changes.missingTables.push_back(std::string(kind.table) + ".DBF");
        changes.kinds.push_back(compareKind(kind, current, fromDocument));
    }
    // True only when every kind's working table is missing; with 8 of the 9 missing, the
    // missing-tables line is shown instead.
    changes.firstImport = changes.missingTables.size() == kinds().size();
    return changes;
}

}  // namespace inbound
