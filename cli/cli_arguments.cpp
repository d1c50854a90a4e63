// exportar DOCUMENTO.xml [--plantilla CODIGO] [--niveles FICHERO_DBF] [--informe FICHERO]
// | importar DOCUMENTO.xml [--informe FICHERO] | --help
#include "cli/cli_arguments.h"

#include <algorithm>

namespace cli {

namespace {

CliCommand usageError(std::string error)
{
    CliCommand command;
    command.error = std::move(error);
    return command;
}

}  // namespace

CliCommand parseArguments(const std::vector<std::string>& args)
{
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        CliCommand help;
        help.kind = CliCommand::Kind::Help;
        return help;
    }
    if (args.empty())
        return usageError("falta la orden (exportar o importar)");

    CliCommand command;
    if (args[0] == "exportar")
        command.kind = CliCommand::Kind::Export;
    else if (args[0] == "importar")
        command.kind = CliCommand::Kind::Import;
    else
        return usageError("orden desconocida: " + args[0]);

    bool haveDocument = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string>* option = nullptr;
        std::string name;
        std::optional<std::string> inlineValue;
        for (const char* known : {"--plantilla", "--niveles", "--informe"}) {
            const std::string prefix = std::string(known) + "=";
            if (arg == known || arg.starts_with(prefix)) {
                name = known;
                option = name == "--plantilla" ? &command.plantilla
                         : name == "--niveles" ? &command.niveles
                                               : &command.informe;
                if (arg.size() > name.size())
                    inlineValue = arg.substr(prefix.size());
            }
        }
        if (option) {
            if (command.kind != CliCommand::Kind::Export && option != &command.informe)
                return usageError(name + " solo vale con exportar");
            if (option->has_value())
                return usageError(name + " aparece dos veces");
            if (!inlineValue) {
                if (i + 1 >= args.size())
                    return usageError("falta el valor de " + name);
                inlineValue = args[++i];
            }
            if (inlineValue->empty())
                return usageError("falta el valor de " + name);
            *option = std::move(inlineValue);
        } else if (arg.starts_with("--")) {
            return usageError("opción desconocida: " + arg);
        } else if (haveDocument) {
            return usageError("sobra el argumento " + arg);
        } else {
            command.document = arg;
            haveDocument = true;
        }
    }
    if (!haveDocument || command.document.empty())
        return usageError("falta el documento XML");
    return command;
}

std::string usageText(const std::string& program, const std::string& regionName, const std::string& levelTableFile)
{
    return "Uso:\n"
           "  " + program + " exportar DOCUMENTO.xml [--plantilla CODIGO] [--niveles FICHERO_DBF] [--informe FICHERO]\n"
           "  " + program + " importar DOCUMENTO.xml [--informe FICHERO]\n"
           "\n"
           "  exportar               convierte el documento de " + regionName + " en las tablas de trabajo de Horvane\n"
           "  importar               escribe el horario resuelto por Horvane en un documento para " + regionName + "\n"
           "  --plantilla CODIGO     plantilla horaria que se aplica cuando el documento trae varias\n"
           "  --niveles FICHERO_DBF  tabla de niveles en lugar de " + levelTableFile + " junto al programa\n"
           "  --informe FICHERO      escribe el informe completo en FICHERO (texto UTF-8)\n"
           "  --help                 muestra esta ayuda\n"
           "\n"
           "Códigos de salida:\n"
           "  0  proceso finalizado sin pérdida de datos\n"
           "  3  proceso finalizado con datos que no han llegado a su destino (listados en la salida de errores)\n"
           "  1  proceso rechazado o fallido\n"
           "  2  error de uso\n";
}

}  // namespace cli
