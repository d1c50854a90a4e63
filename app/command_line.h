// The command line as the window reads it: stand-alone, or a command word and a host window handle.
// Pure: no Qt and no platform call, so tests and fuzz targets use it directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class Command {
    None,      // stand-alone, or a word that names no conversion
    Exportar,  // the inbound conversion (BExportarClick)
    Importar,  // the outbound conversion (BImportarClick)
};

struct CommandLine {
    // Exactly two arguments were given: the automatic start looks only at this.
    bool twoArguments = false;
    // The command word with the letters A-Z lower-cased and nothing else changed.
    std::string commandWord;
    Command command = Command::None;
    // The host window handle, when it was a valid hexadecimal number of at most 32 bits.
    std::optional<std::uint32_t> hostWindow;
    // The conversion error for a handle that was refused, without the final full stop; empty otherwise.
    std::string handleError;

    // Embedded mode: the handle was accepted (whether the window exists is the window's business).
    bool embedded() const { return hostWindow.has_value(); }
};

// Reads the arguments after the program name. Never throws; byte strings are kept as given.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// Reads "$" followed by text as the handle: digits 0-9 and A-F in either case, leading zeros allowed,
// at most 32 bits; no prefix, sign or blank.
std::optional<std::uint32_t> parseHexHandle(std::string_view text);

// Lower-cases the letters A-Z only, so "EXPORTAR" matches but a blank or an accent still makes it differ.
std::string lowerAsciiLetters(std::string_view text);

}  // namespace app
