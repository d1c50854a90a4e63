// The command line of the command-line converter, parsed by one pure function.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cli {

struct CliCommand {
    enum class Kind { Help, Export, Import, UsageError };
    Kind kind = Kind::UsageError;
    std::string document;                // as given (UTF-8)
    std::optional<std::string> plantilla;  // --plantilla CODIGO (exportar only)
    std::optional<std::string> niveles;    // --niveles FICHERO_DBF (exportar only)
    std::optional<std::string> informe;    // --informe FICHERO: the whole report, UTF-8 text (both commands)
    std::string error;                   // Spanish, for a usage error
};

// Parses the arguments after the program name. "--help" anywhere asks for the usage text.
CliCommand parseArguments(const std::vector<std::string>& args);

// The usage text for `program` (tessaro-cli or tessane-cli), with the profile's level table file name.
std::string usageText(const std::string& program, const std::string& regionName, const std::string& levelTableFile);

}  // namespace cli
