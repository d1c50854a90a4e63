// Spanish error texts of the dBase engine.
#include "tables/table_errors.h"

namespace tables::errors {
namespace {
// Built by appending: GCC 12 warns falsely (-Wrestrict) on chains of operator+ starting with a literal.
profiles::ConversionError error(std::initializer_list<std::string_view> parts)
{
    // The parts are joined with nothing between them, so every space and punctuation mark a
    // message needs lives in its literals; an empty list gives an empty message.
    std::string text;
    for (std::string_view p : parts) text += p;
    return profiles::ConversionError(text);
}
}  // namespace

// Only the last component of the path, so a path ending in a separator gives an empty name.
std::string displayName(const std::filesystem::path& file)
{
    // The UTF-8 bytes are copied unchanged into a plain string, so the result is UTF-8 whatever
    // the platform's narrow encoding is.
    const std::u8string name = file.filename().u8string();
    return std::string(name.begin(), name.end());
}

// Unlike the table messages, this one shows the whole directory path, converted to UTF-8 the same
// way as displayName.
profiles::ConversionError missingWorkingDirectory(const std::filesystem::path& directory)
{
    const std::u8string text = directory.u8string();
    return error({"No existe la carpeta de las tablas de trabajo ", std::string(text.begin(), text.end())});
}

void requireWorkingDirectory(const std::filesystem::path& directory)
{
    // With the error_code overload, a path that cannot be examined counts as not a directory and
    // ends in this message rather than a filesystem_error; a plain file of that name fails too.
    std::error_code ec;
    if (!std::filesystem::is_directory(directory, ec))
        throw missingWorkingDirectory(directory);
}

profiles::ConversionError missingTable(std::string_view table) { return error({"No existe la tabla ", table}); }

profiles::ConversionError tableInUse(std::string_view table)
{
    return error({"La tabla ", table, " está en uso por otro programa"});
}

profiles::ConversionError cannotRead(std::string_view table) { return error({"No se puede leer la tabla ", table}); }

profiles::ConversionError cannotWrite(std::string_view table)
{
    return error({"No se puede escribir en la tabla ", table});
}

// The table is shown as given, and the directory as its full UTF-8 path.
profiles::ConversionError cannotCreate(std::string_view table, const std::filesystem::path& directory)
{
    const std::u8string dir = directory.u8string();
    return error({"No se puede crear la tabla ", table, " en la carpeta ", std::string(dir.begin(), dir.end())});
}

// `reason` follows the colon verbatim, so it should read as the end of a sentence.
profiles::ConversionError damaged(std::string_view table, std::string_view reason)
{
    return error({"La tabla ", table, " está dañada: ", reason});
}

profiles::ConversionError invalidDefinition(std::string_view table, std::string_view reason)
{
    return error({"La definición de la tabla ", table, " no es válida: ", reason});
}

profiles::ConversionError missingField(std::string_view table, std::string_view field)
{
    return error({"La tabla ", table, " no tiene el campo ", field});
}

profiles::ConversionError missingIndex(std::string_view table, std::string_view index)
{
    return error({"La tabla ", table, " no tiene el índice ", index});
}

profiles::ConversionError damagedIndex(std::string_view table, std::string_view reason)
{
    return error({"El índice de la tabla ", table, " está dañado: ", reason});
}

profiles::ConversionError indexNotMaintainable(std::string_view table)
{
    return error({"No se pueden añadir filas a la tabla ", table, " porque su índice no se puede actualizar"});
}

profiles::ConversionError unsupportedIndex(std::string_view table)
{
    return error({"El índice de la tabla ", table, " es de un formato de nivel 7 que no se puede usar"});
}

profiles::ConversionError readOnly(std::string_view table)
{
    return error({"La tabla ", table, " es de solo lectura"});
}

// The text is put between single quotes as it is; a quote inside it is not escaped.
profiles::ConversionError notAnInteger(std::string_view utf8Text)
{
    return error({"'", utf8Text, "' no es un valor entero válido"});
}

profiles::ConversionError notANumber(std::string_view utf8Text)
{
    return error({"'", utf8Text, "' no es un valor numérico válido"});
}

// The parts come in a different order from the parameters: value, then field, then table.
profiles::ConversionError doesNotFit(std::string_view table, std::string_view field, std::string_view utf8Value)
{
    return error({"El valor ", utf8Value, " no cabe en el campo ", field, " de la tabla ", table});
}

profiles::ConversionError wrongType(std::string_view table, std::string_view field)
{
    return error({"El campo ", field, " de la tabla ", table, " no admite ese tipo de valor"});
}


}  // namespace tables::errors
