// Any bytes as the program's arguments (split at zero bytes): the parser never throws and keeps its promises.
#include "app/command_line.h"
#include "fuzz_support.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Arguments are split at each zero byte, empty ones included: bytes a, 0, 0, b give the
    // arguments a, empty and b.
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[i]);
    }
    // Empty input means no arguments at all rather than one empty argument.
    if (size == 0)
        arguments.clear();

    const app::CommandLine line = app::parseCommandLine(arguments);
    // twoArguments must hold exactly when there are two arguments, whatever they contain.
    if (line.twoArguments != (arguments.size() == 2))
        fuzz::broken("two arguments are told apart by their count alone");
    if (line.embedded() && !line.handleError.empty())
        fuzz::broken("an accepted handle has no error");
    if (line.twoArguments && !line.embedded() && line.handleError.empty())
        fuzz::broken("a refused handle says why");
    if (line.command != app::Command::None && !line.twoArguments)
        fuzz::broken("a command word counts only with a handle beside it");

    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto handle = app::parseHexHandle(text)) {
        // Only hexadecimal digits, at most 32 bits: the text names the same number written back.
        std::size_t digits = text.find_first_not_of('0') == std::string::npos ? 1 : text.size() - text.find_first_not_of('0');
        if (digits > 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            fuzz::broken("a handle is hexadecimal digits of at most 32 bits");
        if (std::stoul(text, nullptr, 16) != *handle)
            fuzz::broken("a handle reads as its hexadecimal value");
    }
    // Lower-casing ASCII letters must map each byte to one byte, whatever the input holds.
    if (app::lowerAsciiLetters(text).size() != text.size())
        fuzz::broken("lower-casing keeps the length");
    return 0;
}
