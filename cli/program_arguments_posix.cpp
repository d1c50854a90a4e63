// The arguments on POSIX: the bytes as given, UTF-8 in the locales the converter runs in.
#include "cli/program_arguments.h"

namespace cli {

std::vector<std::string> utf8Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

void showUtf8OnConsole() {}  // terminals show UTF-8 already

}  // namespace cli
