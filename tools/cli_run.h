// The command-line converter as a function: arguments in, exit status out, texts on two streams.
#pragma once

#include "profiles/profile.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace tools {

// Exit status: 0 finished with nothing lost, 3 finished with data lost (listed on `err`), 1 refused or
// ended in an error (nothing changed), 2 usage error. Every message on `err` starts with the program's name.
// With `errIsTerminal`, a run that takes more than a second shows its step on `err` as it goes.
int runCli(const std::vector<std::string>& args, const profiles::Profile& profile, std::ostream& out,
           std::ostream& err, bool errIsTerminal = false);

}  // namespace tools
