// Paths as a person on Windows reads them: with backslashes, however they were given.
#include "app/messages.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsPaths, MessagesShowBackslashes)
{
    EXPECT_EQ(app::messages::missingDocument(L"C:/users/Ana/Documents\\centro.xml"),
              "No existe archivo: C:\\users\\Ana\\Documents\\centro.xml");
    EXPECT_EQ(app::messages::horvaneNotTold(L"C:/Horvane/Horvane.ini", 0, app::Command::None),
              "No se ha cambiado nada, pero no se pudo avisar a Horvane: no se pudo escribir el resultado en "
              "C:\\Horvane\\Horvane.ini. Pida a quien administre el equipo permiso para modificar ese archivo");
}

}  // namespace
