// The command line of the command-line converter, case by case.
#include "cli/cli_arguments.h"

#include <gtest/gtest.h>

namespace {

using Kind = cli::CliCommand::Kind;

// Each case gives the words after the program name, then the kind, document and two options
// parseArguments must return; `{}` means the option was not given and an empty document means none
// applies. The cases show that options may come before or after the document, that `--plantilla=J
// 2` keeps its inner blank, that a help word anywhere wins over the command, and that only the
// command word is matched in any letter case.
TEST(CliArguments, ParsesTheTwoCommandsAndTheirOptions)
{
    const struct {
        std::vector<std::string> args;
        Kind kind;
        std::string document;
        std::optional<std::string> plantilla;
        std::optional<std::string> niveles;
    } cases[] = {
        {{"exportar", "a.xml"}, Kind::Export, "a.xml", {}, {}},
        {{"exportar", "a.xml", "--plantilla", "J2"}, Kind::Export, "a.xml", "J2", {}},
        {{"exportar", "--plantilla", "J2", "a.xml"}, Kind::Export, "a.xml", "J2", {}},
        {{"exportar", "a.xml", "--plantilla=J 2", "--niveles", "/x/N.DBF"}, Kind::Export, "a.xml", "J 2", "/x/N.DBF"},
        {{"exportar", "a.xml", "--niveles=N.DBF"}, Kind::Export, "a.xml", {}, "N.DBF"},
        {{"importar", "carpeta con blancos/b.xml"}, Kind::Import, "carpeta con blancos/b.xml", {}, {}},
        {{"--help"}, Kind::Help, "", {}, {}},
        {{"exportar", "--help"}, Kind::Help, "", {}, {}},
        {{"importar", "a.xml", "--help"}, Kind::Help, "", {}, {}},
        {{"/?"}, Kind::Help, "", {}, {}},
        {{"-h"}, Kind::Help, "", {}, {}},
        {{"exportar", "a.xml", "-h"}, Kind::Help, "", {}, {}},
        {{"--version"}, Kind::Version, "", {}, {}},
        // The window takes the command word in any letter case; so does the command line.
        {{"EXPORTAR", "a.xml"}, Kind::Export, "a.xml", {}, {}},
        {{"Importar", "a.xml"}, Kind::Import, "a.xml", {}, {}},
        {{"eXpOrTaR", "A.XML", "--plantilla", "j2"}, Kind::Export, "A.XML", "j2", {}},
        {{"cambios", "a.xml", "--plantilla", "J2", "--niveles", "N.DBF"}, Kind::Changes, "a.xml", "J2", "N.DBF"},
        {{"restaurar"}, Kind::Restore, "", {}, {}},
        {{"Restaurar", "2025-03-14_10-22-05"}, Kind::Restore, "2025-03-14_10-22-05", {}, {}},
    };
    // SCOPED_TRACE prints the argument vector, so a failing check names the case it came from
    // instead of only the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto command = cli::parseArguments(c.args);
        // Streaming command.error here means a case refused by mistake shows the parser's own
        // message next to the wrong kind.
        EXPECT_EQ(command.kind, c.kind) << command.error;
        EXPECT_EQ(command.document, c.document);
        EXPECT_EQ(command.plantilla, c.plantilla);
        EXPECT_EQ(command.niveles, c.niveles);
    }
}

// Every refusal must come back as UsageError with this exact message, so a change to any message
// text breaks this test on purpose.
TEST(CliArguments, RefusesWhatItDoesNotUnderstand)
{
    // The command word ignores letter case but option names do not: `--PLANTILLA` is refused here,
    // while `EXPORTAR` is accepted above. An empty value counts as missing, both for
    // `--plantilla=` and for an empty document.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "falta la orden (exportar, importar, restaurar o cambios)"},
        {{"convertir", "a.xml"}, "orden desconocida: convertir"},
        {{"EXPORTARR", "a.xml"}, "orden desconocida: EXPORTARR"},
        {{"-x", "a.xml"}, "orden desconocida: -x"},
        {{"exportar", "a.xml", "--PLANTILLA", "J2"}, "opción desconocida: --PLANTILLA"},
        {{"exportar"}, "falta el documento XML"},
        {{"exportar", ""}, "falta el documento XML"},
        {{"exportar", "a.xml", "b.xml"}, "sobra el argumento b.xml"},
        {{"exportar", "a.xml", "--plantilla"}, "falta el valor de --plantilla"},
        {{"exportar", "a.xml", "--plantilla="}, "falta el valor de --plantilla"},
        {{"exportar", "a.xml", "--plantilla", "A", "--plantilla", "B"}, "--plantilla aparece dos veces"},
        {{"exportar", "a.xml", "--nivel", "N.DBF"}, "opción desconocida: --nivel"},
        {{"importar", "a.xml", "--plantilla", "J1"}, "--plantilla solo vale con exportar y cambios"},
        {{"importar", "a.xml", "--niveles", "N.DBF"}, "--niveles solo vale con exportar y cambios"},
        {{"restaurar", "--plantilla", "J1"}, "--plantilla solo vale con exportar y cambios"},
        {{"cambios", "a.xml", "--informe", "i.txt"}, "--informe solo vale con exportar, importar y restaurar"},
        {{"cambios", "a.xml", "--simular"}, "--simular solo vale con exportar e importar"},
        {{"restaurar", "--simular"}, "--simular solo vale con exportar e importar"},
        {{"exportar", "a.xml", "--lista"}, "--lista solo vale con restaurar"},
        {{"restaurar", "--lista", "2025-03-14_10-22-05"}, "restaurar --lista no lleva carpeta"},
        {{"restaurar", "a", "b"}, "sobra el argumento b"},
        {{"cambios"}, "falta el documento XML"},
    };
    for (const auto& [args, error] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const auto command = cli::parseArguments(args);
        EXPECT_EQ(command.kind, Kind::UsageError);
        EXPECT_EQ(command.error, error);
    }
}

// --simular and --lista are flags without a value, anywhere after the command word.
TEST(CliArguments, ReadsThePreviewAndListFlags)
{
    // The third case shows that the word after `--plantilla` is always taken as its value, even
    // when it looks like a flag, so `--simular` there sets nothing.
    const struct {
        std::vector<std::string> args;
        bool simular;
        bool lista;
    } cases[] = {
        {{"exportar", "a.xml", "--simular"}, true, false},
        {{"importar", "--simular", "a.xml"}, true, false},
        {{"exportar", "a.xml", "--plantilla", "--simular"}, false, false},  // the value of --plantilla
        {{"restaurar", "--lista"}, false, true},
        {{"restaurar"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto command = cli::parseArguments(c.args);
        // An ASSERT returns from the test, so the first refused case stops the loop; the flags of
        // a refused command would mean nothing anyway.
        ASSERT_NE(command.kind, Kind::UsageError) << command.error;
        EXPECT_EQ(command.simular, c.simular);
        EXPECT_EQ(command.lista, c.lista);
    }
}

}  // namespace
