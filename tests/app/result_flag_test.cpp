// The result flag's failure as the person reads it: what is done, where the flag should have gone, what to do.
#include "app/messages.h"
#include "app/result_flag.h"

#include "text/conversion_error.h"

#include <gtest/gtest.h>

namespace {

// The wording depends on both flag and command. With flag 1 it says which result is already
// written for each command and asks for the conversion to be repeated. With 0 or -1 it says
// nothing changed, whatever the command.
TEST(ResultFlag, FailureSaysWhatIsDoneAndWhatToDo)
{
    const std::filesystem::path ini = std::filesystem::path("Horvane") / "Horvane.ini";
    // The shared tail names the INI through displayPath, as the person will see it.
    const std::string where = "no se pudo escribir el resultado en " + app::messages::displayPath(ini) +
                              ". Pida a quien administre el equipo permiso para modificar ese archivo";
    const struct {
        std::int32_t flag;
        app::Command command;
        std::string text;
    } cases[] = {
        {1, app::Command::Exportar,
         "Las tablas de trabajo están escritas, pero no se pudo avisar a Horvane: " + where + " y repita la conversión"},
        {1, app::Command::Importar,
         "El documento de resultado está escrito, pero no se pudo avisar a Horvane: " + where + " y repita la conversión"},
        {0, app::Command::Exportar, "No se ha cambiado nada, pero no se pudo avisar a Horvane: " + where},
        {-1, app::Command::Importar, "No se ha cambiado nada, pero no se pudo avisar a Horvane: " + where},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::messages::horvaneNotTold(ini, c.flag, c.command), c.text);
        // Refused outside any folder Windows redirects: nothing else to try, the person is told.
        int attempts = 0;
        // A writer that always throws. recordResultFlag must rethrow with the horvaneNotTold text
        // in place of the writer's own message.
        const app::IniWriter refused = [&](const std::filesystem::path&, std::string_view, std::string_view,
                                           std::string_view) {
            ++attempts;
            throw text::ConversionError("No se pudo escribir el resultado en Horvane.ini");
        };
        try {
            app::recordResultFlag(ini, c.flag, c.command, refused);
            ADD_FAILURE() << "a refused write is reported";
        } catch (const text::ConversionError& error) {
            EXPECT_EQ(std::string(error.what()), c.text);
        }
        // A second call would mean another place was tried for a file outside any redirected
        // folder.
        EXPECT_EQ(attempts, 1);
    }
}

}  // namespace
