// The command line of the command-line converter, parsed by one pure function.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tools {

struct CliCommand {
    enum class Kind { Help, Version, Export, Import, UsageError };
    Kind kind = Kind::UsageError;
    std::string document;                // as given (UTF-8)
    std::optional<std::string> plantilla;  // --plantilla CÓDIGO (exportar only)
    std::optional<std::string> niveles;    // --niveles ARCHIVO_DBF (exportar only)
    std::optional<std::string> informe;    // --informe ARCHIVO: the whole report, UTF-8 text (both commands)
    std::string error;                   // Spanish, for a usage error
};

// Parses the arguments after the program name. "--help" or "-h" anywhere asks for the usage text,
// "--version" for the version; the command words count in any letter case, as the window takes them.
CliCommand parseArguments(const std::vector<std::string>& args);

// The usage text for `program` (tessaro-cli or tessane-cli): commands, options, exit codes and places.
std::string usageText(const std::string& program, const std::string& regionName, const std::string& levelTableFile);

}  // namespace tools
