// The command line as Horvane gives it: argument count, command word and the strict host handle.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the arguments given to parseCommandLine and every field of the CommandLine
// it should return for them.
struct Case {
    std::vector<std::string> arguments;
    // True only for exactly two arguments. Only then are the command word and the handle read, so
    // every other count leaves the remaining fields empty.
    bool twoArguments;
    app::Command command;
    // The expected hostWindow. It is empty when the handle was refused or never read. A refused
    // handle still leaves twoArguments true.
    std::optional<std::uint32_t> handle;
    // The expected handleError text. It is empty whenever the handle was accepted or not read.
    std::string error;
};

class CommandLineTable : public testing::TestWithParam<Case> {};

TEST_P(CommandLineTable, ReadsArguments)
{
    const Case& c = GetParam();
    // Each row is parsed on its own, with no state carried between rows.
    const app::CommandLine line = app::parseCommandLine(c.arguments);
    EXPECT_EQ(line.twoArguments, c.twoArguments);
    EXPECT_EQ(line.command, c.command);
    EXPECT_EQ(line.hostWindow, c.handle);
    // embedded() follows the handle, not the argument count. For example, {"exportar", "-1"} has
    // two arguments but is not embedded.
    EXPECT_EQ(line.embedded(), c.handle.has_value());
    // The error text is compared byte for byte, so the NUL row at the end must hold the NUL in its
    // message too.
    EXPECT_EQ(line.handleError, c.error);
}

using app::Command;
// The fixed tail of every refusal. The whole message is "'$", then the handle exactly as given,
// then this tail. For example, "0x1A2B" gives "'$0x1A2B" followed by it.
const std::string invalid = "' no es un valor entero válido";

// The handle is read as bare hexadecimal: "1A2B" gives 0x1A2B and "000200001" gives 0x200001.
// Leading zeros do not count toward the limit, so 14 zeros followed by ffffffff passes, while
// "100000000", one past 32 bits, is refused. An unknown or accented word still lets a valid handle
// through, with Command::None.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTable,
    testing::Values(
        // Anything but exactly two arguments is stand-alone and ignored.
        Case{{}, false, Command::None, std::nullopt, ""},
        Case{{"exportar"}, false, Command::None, std::nullopt, ""},
        Case{{"exportar", "1A2B", "extra"}, false, Command::None, std::nullopt, ""},
        // The word is compared after lower-casing A-Z only.
        Case{{"EXPORTAR", "1A2B"}, true, Command::Exportar, 0x1A2Bu, ""},
        Case{{"ImPoRtAr", "000200001"}, true, Command::Importar, 0x200001u, ""},
        Case{{"sincronizar", "1A2B"}, true, Command::None, 0x1A2Bu, ""},
        Case{{"exportar ", "1a2b"}, true, Command::None, 0x1A2Bu, ""},
        Case{{"\xC3\x89XPORTAR", "1"}, true, Command::None, 1u, ""},
        Case{{"", "0"}, true, Command::None, 0u, ""},
        // At most 32 bits, however many leading zeros.
        Case{{"exportar", "FFFFFFFF"}, true, Command::Exportar, 0xFFFFFFFFu, ""},
        Case{{"exportar", "00000000000000ffffffff"}, true, Command::Exportar, 0xFFFFFFFFu, ""},
        Case{{"exportar", "100000000"}, true, Command::Exportar, std::nullopt, "'$100000000" + invalid},
        Case{{"exportar", "FFFFFFFFFFFFFFFFFFFF"}, true, Command::Exportar, std::nullopt, "'$FFFFFFFFFFFFFFFFFFFF" + invalid},
        // No prefix, sign, blank or other character; a refused handle keeps the command word.
        Case{{"Importar", "0x1A2B"}, true, Command::Importar, std::nullopt, "'$0x1A2B" + invalid},
        Case{{"exportar", ""}, true, Command::Exportar, std::nullopt, "'$" + invalid},
        Case{{"exportar", "$1A2B"}, true, Command::Exportar, std::nullopt, "'$$1A2B" + invalid},
        Case{{"exportar", "-1"}, true, Command::Exportar, std::nullopt, "'$-1" + invalid},
        Case{{"exportar", "+1A2B"}, true, Command::Exportar, std::nullopt, "'$+1A2B" + invalid},
        Case{{"exportar", " 1A2B"}, true, Command::Exportar, std::nullopt, "'$ 1A2B" + invalid},
        Case{{"exportar", "1A2B "}, true, Command::Exportar, std::nullopt, "'$1A2B " + invalid},
        Case{{"exportar", "1A2G"}, true, Command::Exportar, std::nullopt, "'$1A2G" + invalid},
        Case{{"exportar", std::string("1A\0" "2B", 5)}, true, Command::Exportar, std::nullopt,
             "'$" + std::string("1A\0" "2B", 5) + invalid}));

}  // namespace
