// Spanish error texts of the dBase engine.
#include "tables/table_errors.h"

namespace tables::errors {
namespace {
profiles::ConversionError error(std::string text) { return profiles::ConversionError(std::move(text)); }
std::string s(std::string_view v) { return std::string(v); }
}  // namespace

std::string displayName(const std::filesystem::path& file)
{
    const std::u8string name = file.filename().u8string();
    return std::string(name.begin(), name.end());
}

profiles::ConversionError missingTable(std::string_view table) { return error("No existe la tabla " + s(table)); }

profiles::ConversionError tableInUse(std::string_view table)
{
    return error("La tabla " + s(table) + " está en uso por otro programa");
}

profiles::ConversionError cannotRead(std::string_view table) { return error("No se puede leer la tabla " + s(table)); }

profiles::ConversionError cannotWrite(std::string_view table)
{
    return error("No se puede escribir en la tabla " + s(table));
}

profiles::ConversionError cannotCreate(std::string_view table, const std::filesystem::path& directory)
{
    const std::u8string dir = directory.u8string();
    return error("No se puede crear la tabla " + s(table) + " en la carpeta " + std::string(dir.begin(), dir.end()));
}

profiles::ConversionError damaged(std::string_view table, std::string_view reason)
{
    return error("La tabla " + s(table) + " está dañada: " + s(reason));
}

profiles::ConversionError invalidDefinition(std::string_view table, std::string_view reason)
{
    return error("La definición de la tabla " + s(table) + " no es válida: " + s(reason));
}

profiles::ConversionError missingField(std::string_view table, std::string_view field)
{
    return error("La tabla " + s(table) + " no tiene el campo " + s(field));
}

profiles::ConversionError missingIndex(std::string_view table, std::string_view index)
{
    return error("La tabla " + s(table) + " no tiene el índice " + s(index));
}

profiles::ConversionError damagedIndex(std::string_view table, std::string_view reason)
{
    return error("El índice de la tabla " + s(table) + " está dañado: " + s(reason));
}

profiles::ConversionError indexNotMaintainable(std::string_view table)
{
    return error("No se pueden añadir filas a la tabla " + s(table) + " porque su índice no se puede actualizar");
}

profiles::ConversionError readOnly(std::string_view table)
{
    return error("La tabla " + s(table) + " es de solo lectura");
}

profiles::ConversionError notAnInteger(std::string_view utf8Text)
{
    return error("'" + s(utf8Text) + "' no es un valor entero válido");
}

profiles::ConversionError notANumber(std::string_view utf8Text)
{
    return error("'" + s(utf8Text) + "' no es un valor numérico válido");
}

profiles::ConversionError doesNotFit(std::string_view table, std::string_view field, std::string_view utf8Value)
{
    return error("El valor " + s(utf8Value) + " no cabe en el campo " + s(field) + " de la tabla " + s(table));
}

profiles::ConversionError wrongType(std::string_view table, std::string_view field)
{
    return error("El campo " + s(field) + " de la tabla " + s(table) + " no admite ese tipo de valor");
}

profiles::ConversionError noCurrentRow(std::string_view table)
{
    return error("La tabla " + s(table) + " no tiene ninguna fila en la posición actual");
}

}  // namespace tables::errors
