// The program: Tessaro, or Tessane when linked with the Yedra profile.
#include "profiles/profile.h"
#include "shell/application.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Taken before Qt removes the options it knows, so that the count is the one Horvane gave.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    QApplication app(argc, argv);
    return shell::runApplication(app, profiles::builtProfile(), arguments);
}
