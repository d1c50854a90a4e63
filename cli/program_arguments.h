// What the system hands the command-line converter, made alike on every system: the arguments as
// UTF-8 text, and a console that shows the UTF-8 messages.
#pragma once

#include <string>
#include <vector>

namespace cli {

// The arguments after the program's name, as UTF-8 (on Windows from the UTF-16 command line, so that
// file names outside the ANSI code page arrive whole).
std::vector<std::string> utf8Arguments(int argc, char** argv);

// Makes a console show the UTF-8 text written to standard output and error.
void showUtf8OnConsole();

}  // namespace cli
