// exportar DOCUMENTO.xml [--plantilla CÓDIGO] [--niveles ARCHIVO_DBF] [--informe ARCHIVO] [--simular]
// | importar DOCUMENTO.xml [--informe ARCHIVO] [--simular] | restaurar [--lista | CARPETA [--informe ARCHIVO]]
// | cambios DOCUMENTO.xml [--plantilla CÓDIGO] [--niveles ARCHIVO_DBF] | --help | -h | /? | --version
#include "cli/cli_arguments.h"

#include "app/help_pages.h"

#include <algorithm>

namespace cli {

namespace {

// Horvane and the window take "Exportar" or "EXPORTAR" alike; so does the command line.
std::string asciiLower(std::string text)
{
    // Only ASCII A–Z are lowered, in the copy taken by value. Non-ASCII bytes are left alone, so a
    // mistyped order still fails in its original spelling.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Only `error` is set; every other field keeps CliCommand's defaults.
CliCommand usageError(std::string error)
{
    CliCommand command;
    command.error = std::move(error);
    return command;
}

}  // namespace

CliCommand parseArguments(const std::vector<std::string>& args)
{
    // Matches whole arguments anywhere in the list, including an option's value. "exportar d.xml
    // --informe --help" is a help request, and "--help=x" is not.
    const auto given = [&](std::string_view word) { return std::find(args.begin(), args.end(), word) != args.end(); };
    // "/?" is how a Windows console program is asked for its help.
    if (given("--help") || given("-h") || given("/?")) {
        CliCommand help;
        help.kind = CliCommand::Kind::Help;
        return help;
    }
    // Help is checked first, so "--version --help" gives help. The command line has no "-V",
    // unlike the window.
    if (given("--version")) {
        CliCommand version;
        version.kind = CliCommand::Kind::Version;
        return version;
    }
    if (args.empty())
        return usageError("falta la orden (exportar, importar, restaurar o cambios)");

    using Kind = CliCommand::Kind;
    CliCommand command;
    // Only the order word is lowered and it must come first; options are compared
    // case-sensitively, so "--Informe" is an unknown option.
    const std::string word = asciiLower(args[0]);
    if (word == "exportar")
        command.kind = Kind::Export;
    else if (word == "importar")
        command.kind = Kind::Import;
    else if (word == "restaurar")
        command.kind = Kind::Restore;
    else if (word == "cambios")
        command.kind = Kind::Changes;
    else
        return usageError("orden desconocida: " + args[0]);
    // readsDocument gates --plantilla and --niveles; converts gates --simular. --informe is also
    // allowed with restaurar.
    const bool readsDocument = command.kind == Kind::Export || command.kind == Kind::Changes;
    const bool converts = command.kind == Kind::Export || command.kind == Kind::Import;

    bool haveDocument = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string>* option = nullptr;
        std::string name;
        std::optional<std::string> inlineValue;
        // Accepts both "--informe ARCHIVO" and "--informe=ARCHIVO". Since "=" must follow the
        // name, "--informeX" matches none and is later rejected as an unknown option.
        for (const char* known : {"--plantilla", "--niveles", "--informe"}) {
            const std::string prefix = std::string(known) + "=";
            if (arg == known || arg.starts_with(prefix)) {
                name = known;
                option = name == "--plantilla" ? &command.plantilla
                         : name == "--niveles" ? &command.niveles
                                               : &command.informe;
                // A length past the name arises only from the "=" form; "--informe=" leaves an
                // empty value, which the check below rejects.
                if (arg.size() > name.size())
                    inlineValue = arg.substr(prefix.size());
            }
        }
        if (option) {
            // Whether the option fits the order is checked before duplicates and values, so
            // "importar d.xml --plantilla X" gives "--plantilla solo vale con exportar y cambios".
            if (option == &command.informe ? !(converts || command.kind == Kind::Restore) : !readsDocument)
                return usageError(name + (option == &command.informe ? " solo vale con exportar, importar y restaurar"
                                                                     : " solo vale con exportar y cambios"));
            // A second occurrence is refused even when it repeats the same value.
            if (option->has_value())
                return usageError(name + " aparece dos veces");
            if (!inlineValue) {
                if (i + 1 >= args.size())
                    return usageError("falta el valor de " + name);
                // The next argument is taken as the value even when it starts with "--":
                // "--informe --simular" names a report file "--simular".
                inlineValue = args[++i];
            }
            if (inlineValue->empty())
                return usageError("falta el valor de " + name);
            *option = std::move(inlineValue);
        } else if (arg == "--simular" || arg == "--lista") {
            // Repeating --simular or --lista is accepted; the flag is simply set again.
            const bool simular = arg == "--simular";
            if (simular ? !converts : command.kind != Kind::Restore)
                return usageError(arg + (simular ? " solo vale con exportar e importar" : " solo vale con restaurar"));
            (simular ? command.simular : command.lista) = true;
        } else if (arg.starts_with("--")) {
            return usageError("opción desconocida: " + arg);
        } else if (haveDocument) {
            return usageError("sobra el argumento " + arg);
        } else {
            command.document = arg;
            haveDocument = true;
        }
    }
    // For restaurar the positional word is the folder, kept in `document`. With none, the command
    // stands alone, and --lista excludes both a folder and --informe.
    if (command.kind == Kind::Restore) {
        if (command.lista && haveDocument)
            return usageError("restaurar --lista no lleva carpeta");
        if (command.lista && command.informe)
            return usageError("restaurar --lista no lleva --informe");
        return command;
    }
    // The empty() test also rejects an empty string given as the document.
    if (!haveDocument || command.document.empty())
        return usageError("falta el documento XML");
    return command;
}

// The platform chooses both the working-table text and whether "/?" is listed among the help
// words.
std::string usageText(const std::string& program, const std::string& regionName, const std::string& levelTableFile)
{
    // Where the tables are, as each system's person finds them; "/?" is a Windows habit.
    const bool windows = app::thisHelpPlatform() == app::HelpPlatform::Windows;
    const std::string workingTables =
        windows ? "  Tablas de trabajo      C:\\HTEMP, la de Horvane; la carpeta ha de existir\n"
                : "  Tablas de trabajo      C:\\HTEMP de Horvane: $WINEPREFIX/drive_c/HTEMP (sin WINEPREFIX,\n"
                  "                         ~/.wine/drive_c/HTEMP); la carpeta ha de existir\n";
    return "Uso:\n"
           "  " + program + " exportar DOCUMENTO.xml [--plantilla CÓDIGO] [--niveles ARCHIVO_DBF] [--informe ARCHIVO]\n"
           "  " + program + " importar DOCUMENTO.xml [--informe ARCHIVO]\n"
           "  " + program + " exportar|importar DOCUMENTO.xml --simular [opciones]\n"
           "  " + program + " restaurar [--lista | CARPETA] [--informe ARCHIVO]\n"
           "  " + program + " cambios DOCUMENTO.xml [--plantilla CÓDIGO] [--niveles ARCHIVO_DBF]\n"
           "  " + program + (windows ? " --help | -h | /? | --version\n" : " --help | -h | --version\n") +
           "\n"
           "Órdenes (en mayúsculas o minúsculas):\n"
           "  exportar  del documento de " + regionName + " a las tablas de Horvane: lee DOCUMENTO.xml, exportado\n"
           "            por " + regionName + ", y rehace las tablas de trabajo\n"
           "  importar  de las tablas de Horvane a un documento para " + regionName + ": lee el horario resuelto\n"
           "            y lo escribe en ResultadoHorvan<nombre>.xml, junto a DOCUMENTO.xml\n"
           "  restaurar vuelve a poner la copia guardada más reciente de las tablas (o la de CARPETA,\n"
           "            un nombre de la lista) en lugar de las tablas de trabajo; las que sustituye\n"
           "            quedan guardadas a su vez, así que una restauración también se puede deshacer\n"
           "  cambios   compara DOCUMENTO.xml con las tablas de trabajo y enumera, por profesores,\n"
           "            materias, aulas, cursos, grupos, materias ofrecidas, tramos, plantilla y\n"
           "            periodos, las altas, las bajas y los cambios (primero los recuentos); sin\n"
           "            tablas de trabajo todavía, todo es alta; no cambia ninguna tabla\n"
           "\n"
           "Opciones:\n"
           "  --plantilla CÓDIGO     plantilla horaria que se aplica cuando el documento trae varias\n"
           "  --niveles ARCHIVO_DBF  tabla de niveles en lugar de " + levelTableFile + " junto al programa\n"
           "  --informe ARCHIVO      escribe el informe completo en ARCHIVO (texto UTF-8), antes de\n"
           "                         cambiar las tablas: si no se puede escribir, no se cambia nada;\n"
           "                         no puede ser el documento, el resultado, la tabla de niveles ni\n"
           "                         un archivo de la carpeta de las tablas de trabajo\n"
           "  --simular              vista previa: hace todas las comprobaciones y da el mismo informe y\n"
           "                         código de salida, pero no cambia ninguna tabla ni escribe el\n"
           "                         documento de resultado\n"
           "  --lista                con restaurar: enumera las copias guardadas (fecha y hora, tablas y\n"
           "                         filas de cada una), de la más reciente a la más antigua, y marca\n"
           "                         las incompletas\n"
           "  -h, --help             muestra esta ayuda" + (windows ? " (también /?)\n" : "\n") +
           "  --version              muestra la versión\n"
           "\n"
           "Al empezar, toda orden (también --simular, cambios y restaurar --lista) termina de poner\n"
           "en su sitio las tablas de una conversión anterior que quedó interrumpida a medias.\n"
           "\n"
           "Dónde están las cosas:\n" + workingTables +
           "  Tablas anteriores      exportar guarda las tablas que sustituye en \"Tablas anteriores\",\n"
           "                         dentro de la carpeta de las tablas, una subcarpeta por fecha y\n"
           "                         hora; quedan las cinco últimas. El informe termina con la orden\n"
           "                         restaurar que las vuelve a poner\n"
           "  Tabla de niveles       " + levelTableFile + ", junto al programa\n"
           "\n"
           "Códigos de salida:\n"
           "  0  terminado, sin pérdida de datos\n"
           "  1  rechazado o interrumpido por un error: las tablas quedan como estaban (con cambios,\n"
           "     no se ha podido leer el documento o las tablas)\n"
           "  2  uso incorrecto de la orden\n"
           "  3  terminado, pero con datos que no han llegado a su destino (se enumeran en la salida\n"
           "     de errores)\n";
}

}  // namespace cli
