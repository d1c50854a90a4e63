// Messages that name what they speak of.
#include "app/messages.h"

#include "text/path_text.h"

#include <system_error>

namespace app::messages {

std::string displayPath(const std::filesystem::path& path) { return text::utf8Path(path); }

std::string missingDocument(const std::filesystem::path& document)
{
    // Horvane reads only the flag; the path is for the person, who may have mistyped it.
    if (document.empty())
        return "No existe archivo";
    // A folder or a path the system cannot take also "does not exist" as a file; saying which spares
    // the person a search for a file that is there.
    std::error_code ec;
    const auto status = std::filesystem::status(document, ec);
    std::string why;
    if (std::filesystem::is_directory(status))
        why = " (es una carpeta, no un archivo)";
    else if (ec == std::errc::filename_too_long)
        why = " (la ruta es demasiado larga para el sistema)";
    return "No existe archivo: " + displayPath(document) + why;
}

std::string missingLevelTable(const std::filesystem::path& levelTable)
{
    return "No existe la tabla de niveles " + displayPath(levelTable);
}

std::string horvaneNotTold(const std::filesystem::path& ini, std::int32_t flag, Command ranConversion)
{
    // Said first, because the flag's failure would otherwise read as the conversion's own.
    const std::string done = flag != 1                          ? "No se ha cambiado nada"
                             : ranConversion == Command::Importar ? "El documento de resultado está escrito"
                                                                  : "Las tablas de trabajo están escritas";
    std::string text = done + ", pero no se pudo avisar a Horvane: no se pudo escribir el resultado en " +
                       displayPath(ini) + ". Pida a quien administre el equipo permiso para modificar ese archivo";
    if (flag == 1)
        text += " y repita la conversión";
    return text;
}

}  // namespace app::messages
