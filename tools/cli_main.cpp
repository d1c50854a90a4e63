// tessaro-cli and tessane-cli: the regional profile is the one this program was built for.
#include "profiles/profile.h"
#include "tools/cli_run.h"
#include "tools/terminal_progress.h"

#include <iostream>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tools::runCli(args, profiles::builtProfile(), std::cout, std::cerr, tools::standardErrorIsTerminal());
}
