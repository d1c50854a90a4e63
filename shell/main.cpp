// The program: Tessaro, or Tessane when linked with the Yedra profile.
#include "app/window_usage.h"
#include "profiles/profile.h"
#include "shell/application.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Taken before Qt removes the options it knows, so that the count is the one Horvane gave.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Answered before Qt starts: on a terminal there may be no display to open.
    if (const auto answer = app::terminalAnswer(profiles::builtProfile(), arguments)) {
        std::fputs(answer->c_str(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    return shell::runApplication(app, profiles::builtProfile(), arguments);
}
