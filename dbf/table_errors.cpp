// Spanish error texts of the dBase engine.
#include "dbf/table_errors.h"

#include "text/conversion_error.h"
#include "text/path_text.h"

namespace tables::errors {
namespace {
// Built by appending: GCC 12 warns falsely (-Wrestrict) on chains of operator+ starting with a literal.
text::ConversionError error(std::initializer_list<std::string_view> parts)
{
    // The parts are joined in order with no separator, so each literal carries its own spaces:
    // missingTable("CLIENTES.DBF") gives "No existe la tabla CLIENTES.DBF".
    std::string text;
    for (std::string_view p : parts) text += p;
    return text::ConversionError(text);
}
}  // namespace

std::string displayName(const std::filesystem::path& file)
{
    // Only the last path component is shown, so "…/HTEMP/X.DBF" appears as "X.DBF". Folder
    // arguments elsewhere in this file are shown in full.
    return text::utf8Path(file.filename());
}

std::string withCause(std::string message, std::error_code cause)
{
    // The comparison with an errc value uses the error category's equivalence, so any code that
    // maps to that condition matches. A default (zero) cause matches none of the three, which is
    // how the defaulted cause of cannotWrite and cannotCreate ends up adding nothing.
    if (cause == std::errc::no_space_on_device) return message + ": disco lleno";
    // Both EACCES and EPERM read as "acceso denegado", since the user's remedy is the same.
    if (cause == std::errc::permission_denied || cause == std::errc::operation_not_permitted)
        return message + ": acceso denegado";
    if (cause == std::errc::read_only_file_system) return message + ": sistema de archivos de solo lectura";
    return message;
}

text::ConversionError missingWorkingDirectory(const std::filesystem::path& directory)
{
    return error({"No existe la carpeta de las tablas de trabajo ", text::utf8Path(directory)});
}

void requireWorkingDirectory(const std::filesystem::path& directory)
{
    // The error_code overload does not throw, and a failed check returns false, so an unreachable
    // folder gets the same message as an absent one.
    std::error_code ec;
    if (!std::filesystem::is_directory(directory, ec))
        throw missingWorkingDirectory(directory);
}

text::ConversionError missingTable(std::string_view table) { return error({"No existe la tabla ", table}); }

text::ConversionError missingTableIn(std::string_view table, const std::filesystem::path& folder)
{
    // ".DBF" is appended here, so `table` is the bare name: "NIVELEX" gives "No existe la tabla
    // NIVELEX.DBF en la carpeta …".
    return error({"No existe la tabla ", table, ".DBF en la carpeta ", text::utf8Path(folder)});
}

text::ConversionError tableInUse(std::string_view table)
{
    return error({"La tabla ", table, " está en uso por otro programa"});
}

text::ConversionError cannotRead(std::string_view table) { return error({"No se puede leer la tabla ", table}); }

text::ConversionError cannotWrite(std::string_view table, std::error_code cause)
{
    // The base text is built with error(), its what() text goes through withCause, and the result
    // is wrapped in a new ConversionError.
    return text::ConversionError(withCause(error({"No se puede escribir en la tabla ", table}).what(), cause));
}

text::ConversionError cannotCreate(std::string_view table, const std::filesystem::path& directory, std::error_code cause)
{
    // This follows the same pattern as cannotWrite. The folder is shown whole, before any cause is
    // appended.
    return text::ConversionError(
        withCause(error({"No se puede crear la tabla ", table, " en la carpeta ", text::utf8Path(directory)}).what(), cause));
}

text::ConversionError damaged(std::string_view table, std::string_view reason)
{
    return error({"La tabla ", table, " está dañada: ", reason});
}

text::ConversionError invalidDefinition(std::string_view table, std::string_view reason)
{
    return error({"La definición de la tabla ", table, " no es válida: ", reason});
}

text::ConversionError missingField(std::string_view table, std::string_view field)
{
    return error({"La tabla ", table, " no tiene el campo ", field});
}

text::ConversionError missingIndex(std::string_view table, std::string_view index)
{
    return error({"La tabla ", table, " no tiene el índice ", index});
}

text::ConversionError damagedIndex(std::string_view table, std::string_view reason)
{
    return error({"El índice de la tabla ", table, " está dañado: ", reason});
}

text::ConversionError indexNotMaintainable(std::string_view table)
{
    return error({"No se pueden añadir filas a la tabla ", table, " porque su índice no se puede actualizar"});
}

text::ConversionError unsupportedIndex(std::string_view table)
{
    return error({"El índice de la tabla ", table, " es de un formato de nivel 7 que no se puede usar"});
}

text::ConversionError readOnly(std::string_view table)
{
    return error({"La tabla ", table, " es de solo lectura"});
}

text::ConversionError notAnInteger(std::string_view utf8Text)
{
    // The wording comes from the text library's notAWholeNumber rather than being built here.
    return text::ConversionError(text::notAWholeNumber(utf8Text));
}

text::ConversionError notANumber(std::string_view utf8Text)
{
    // The offending text is quoted, so blanks or an empty value stay visible: "'' no es un valor
    // numérico válido".
    return error({"'", utf8Text, "' no es un valor numérico válido"});
}

text::ConversionError doesNotFit(std::string_view table, std::string_view field, std::string_view utf8Value)
{
    // utf8Value is inserted unquoted and as given.
    return error({"El valor ", utf8Value, " no cabe en el campo ", field, " de la tabla ", table});
}

text::ConversionError wrongType(std::string_view table, std::string_view field)
{
    return error({"El campo ", field, " de la tabla ", table, " no admite ese tipo de valor"});
}


}  // namespace tables::errors
