// tessaro-cli and tessane-cli: the regional profile is the one this program was built for.
#include "cli/cli_run.h"
#include "cli/program_arguments.h"
#include "cli/terminal_progress.h"
#include "profiles/profile.h"

#include <iostream>

int main(int argc, char** argv)
{
    cli::showUtf8OnConsole();
    return cli::runCli(cli::utf8Arguments(argc, argv), profiles::builtProfile(), std::cout, std::cerr,
                       cli::standardErrorIsTerminal());
}
