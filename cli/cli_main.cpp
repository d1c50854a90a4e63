// tessaro-cli and tessane-cli: the regional profile is the one this program was built for.
#include "cli/cli_run.h"
#include "cli/terminal_progress.h"
#include "profiles/profile.h"

#include <iostream>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return cli::runCli(args, profiles::builtProfile(), std::cout, std::cerr, cli::standardErrorIsTerminal());
}
