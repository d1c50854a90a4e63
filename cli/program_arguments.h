// What the system hands the command-line converter, made alike on every system: the arguments as
// UTF-8 text, and a console that shows the UTF-8 messages.
#pragma once

#include <string>
#include <vector>

namespace cli {

// The arguments after the program's name, as UTF-8 (on Windows from the UTF-16 command line, so that
// file names outside the ANSI code page arrive whole).
std::vector<std::string> utf8Arguments(int argc, char** argv);

// Makes a console show the UTF-8 text written to std::cout and std::cerr (on Windows as UTF-16, whatever
// the console's code page); output to a file or a pipe stays UTF-8.
void showUtf8OnConsole();

}  // namespace cli
