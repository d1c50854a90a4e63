// The command line: argument count, the command word and the strict reading of the host window handle.
#include "app/command_line.h"

#include "text/conversion_error.h"

namespace app {

std::optional<std::uint32_t> parseHexHandle(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // Leading zeros may be many, so the bound is on the value, never on the length.
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::string lowerAsciiLetters(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    if (arguments.size() != 2)
        return line;
    line.twoArguments = true;
    line.commandWord = lowerAsciiLetters(arguments[0]);
    if (line.commandWord == "importar")
        line.command = Command::Importar;
    else if (line.commandWord == "exportar")
        line.command = Command::Exportar;

    line.hostWindow = parseHexHandle(arguments[1]);
    if (!line.hostWindow)
        line.handleError = text::notAWholeNumber("$" + arguments[1]);
    return line;
}

}  // namespace app
