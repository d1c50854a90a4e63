// Runs a piece of work in a child process and reports what it answered, its peak memory and its time,
// so that a test can hold hostile input to bounds without the test process's own memory in the figure.
#pragma once

#include <functional>
#include <string>

namespace reliability {

struct Measured {
    std::string answer;  // what the work returned, or "(crashed)"
    double peakMegabytes = 0;
    double seconds = 0;
};

Measured measured(const std::function<std::string()>& work);

}  // namespace reliability
