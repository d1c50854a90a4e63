// The comparison behind "cambios": both sides read as rows of texts, paired by key, field by field.
#include "inbound/table_changes.h"

#include "text/code_page_conversion.h"
#include "text/conversion_error.h"
#include "text/path_text.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace inbound {
namespace {

struct Kind {
    const char* label;
    const char* table;
    const char* key;
    const char* name;  // nullptr when the key is the name
};

constexpr Kind kKinds[] = {
    {"Profesores", "PROFT", "X_EMPLEADO", "NOMBRE"},
    {"Materias", "ASIGNOMT", "NOMBRE", nullptr},
    {"Aulas", "AULAT", "ABREV", "NOMBRE"},
    {"Cursos", "CURSOST", "CLAVE", "ESTUD"},
    {"Grupos", "GRUPOST", "CLAVE", "DESCRIP"},
    {"Tramos horarios", "DIASHORAST", "DIHO", "TEXTOHOR"},
    {"Plantilla horaria", "PERIODOS", "CJORNADA", "JORNADA"},
};

struct Row {
    std::vector<std::string> values;  // UTF-8, in the order of `fields`
};

struct Side {
    std::vector<std::string> fields;
    // Rows by key; rows of one key in table order, paired with the other side's in that order.
    std::map<std::string, std::vector<Row>> byKey;
};

// The fields compared are those of the table the document gives that the working table has too.
Side readSide(const tables::WorkingTables& store, const Kind& kind, const std::vector<std::string>& onlyFields)
{
    if (!store.exists(kind.table))
        throw text::ConversionError("No existe la tabla " + std::string(kind.table) + ".DBF en la carpeta "
                                    + text::utf8Path(store.directory()));
    tables::DbfTable table = store.open(kind.table, tables::OpenMode::Shared);
    Side side;
    std::vector<int> indexes;
    for (const std::string& field : onlyFields)
        if (table.hasField(field)) {
            side.fields.push_back(field);
            indexes.push_back(table.fieldIndex(field));
        }
    const int key = table.fieldIndex(kind.key);
    for (table.first(); !table.atEnd(); table.next()) {
        Row row;
        for (const int index : indexes) row.values.push_back(text::toUtf8(store.ansiCodePage(), table.valueText(index)));
        side.byKey[text::toUtf8(store.ansiCodePage(), table.valueText(key))].push_back(std::move(row));
    }
    table.close();
    return side;
}

std::string quoted(const std::string& text) { return "«" + text + "»"; }

std::string valueOf(const Side& side, const Row& row, std::string_view field)
{
    for (std::size_t i = 0; i < side.fields.size(); ++i)
        if (side.fields[i] == field) return row.values[i];
    return {};
}

std::string identity(const Kind& kind, const std::string& key, const Side& side, const Row& row)
{
    if (!kind.name) return quoted(key);
    return key + " " + quoted(valueOf(side, row, kind.name));
}

KindChanges compareKind(const Kind& kind, const tables::WorkingTables& current, const tables::WorkingTables& fromDocument)
{
    std::vector<std::string> documentFields;
    for (const tables::TableSchema* schema : tables::schema::all())
        if (schema->name == kind.table)
            for (const tables::FieldDef& field : schema->fields) documentFields.push_back(field.name);
    const Side after = readSide(fromDocument, kind, documentFields);
    const Side before = readSide(current, kind, after.fields);

    KindChanges changes;
    changes.kind = kind.label;
    std::vector<std::string> added, removed, changed;
    for (const auto& [key, rows] : after.byKey) {
        const auto old = before.byKey.find(key);
        const std::size_t paired = old == before.byKey.end() ? 0 : std::min(rows.size(), old->second.size());
        for (std::size_t i = paired; i < rows.size(); ++i) added.push_back("alta: " + identity(kind, key, after, rows[i]));
        for (std::size_t i = 0; i < paired; ++i) {
            std::string differences;
            for (const std::string& field : before.fields) {
                const std::string was = valueOf(before, old->second[i], field);
                const std::string is = valueOf(after, rows[i], field);
                if (was != is)
                    differences += (differences.empty() ? "" : "; ") + field + " " + quoted(was) + " → " + quoted(is);
            }
            if (!differences.empty())
                changed.push_back("cambio: " + identity(kind, key, before, old->second[i]) + ": " + differences);
        }
    }
    for (const auto& [key, rows] : before.byKey) {
        const auto now = after.byKey.find(key);
        const std::size_t kept = now == after.byKey.end() ? 0 : std::min(rows.size(), now->second.size());
        for (std::size_t i = kept; i < rows.size(); ++i) removed.push_back("baja: " + identity(kind, key, before, rows[i]));
    }
    changes.added = added.size();
    changes.removed = removed.size();
    changes.changed = changed.size();
    for (auto* list : {&added, &removed, &changed})
        changes.lines.insert(changes.lines.end(), list->begin(), list->end());
    return changes;
}

}  // namespace

bool DocumentChanges::any() const
{
    for (const KindChanges& kind : kinds)
        if (!kind.lines.empty()) return true;
    return false;
}

std::string DocumentChanges::describe() const
{
    std::string text = "Cambios del documento frente a las tablas de trabajo:\n";
    for (const KindChanges& kind : kinds)
        text += "  " + kind.kind + ": altas " + std::to_string(kind.added) + ", bajas " + std::to_string(kind.removed)
                + ", cambios " + std::to_string(kind.changed) + "\n";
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
    for (const Kind& kind : kKinds) changes.kinds.push_back(compareKind(kind, current, fromDocument));
    return changes;
}

}  // namespace inbound
