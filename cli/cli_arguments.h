// The command line of the command-line converter, parsed by one pure function.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cli {

struct CliCommand {
    enum class Kind { Help, Version, Export, Import, Restore, Changes, UsageError };
    Kind kind = Kind::UsageError;
    std::string document;                // as given (UTF-8); for restaurar, the kept copy's folder, if any
    std::optional<std::string> plantilla;  // --plantilla CÓDIGO (exportar and cambios)
    std::optional<std::string> niveles;    // --niveles ARCHIVO_DBF (exportar and cambios)
    bool simular = false;                // --simular: a preview (exportar and importar)
    bool lista = false;                  // --lista: list the kept copies (restaurar)
    std::optional<std::string> informe;    // --informe ARCHIVO: the whole report, UTF-8 text (exportar, importar, restaurar)
    std::string error;                   // Spanish, for a usage error
};

// Parses the arguments after the program name. "--help" or "-h" anywhere asks for the usage text,
// "--version" for the version; the command words count in any letter case, as the window takes them.
CliCommand parseArguments(const std::vector<std::string>& args);

// The usage text for `program` (tessaro-cli or tessane-cli): commands, options, exit codes and places.
std::string usageText(const std::string& program, const std::string& regionName, const std::string& levelTableFile);

}  // namespace cli
