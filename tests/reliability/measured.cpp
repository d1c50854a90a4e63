// measured(): fork, a pipe for the answer, wait4() for the child's peak resident size.
#include "measured.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace reliability {

// Runs work in a forked child, so the peak memory reported belongs to that work alone; the answer
// comes back through a pipe, and an exception becomes text starting "(exception) ".
Measured measured(const std::function<std::string()>& work)
{
    int channel[2];
    if (pipe(channel) != 0) throw std::runtime_error("pipe");
    std::fflush(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        close(channel[0]);
        std::string answer;
        try {
            answer = work();
        } catch (const std::exception& e) {
            answer = std::string("(exception) ") + e.what();
        }
        // Loops over partial writes and stops on an error.
        for (std::size_t done = 0; done < answer.size();) {
            const ssize_t n = write(channel[1], answer.data() + done, answer.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(channel[1]);
    Measured result;
    char buffer[4096];
    // The pipe is read to its end before waiting, so a large answer cannot block the child on a
    // full pipe.
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) result.answer.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes.
    result.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // A child killed or exiting nonzero replaces whatever partial answer arrived with "(crashed)".
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result.answer = "(crashed)";
    return result;
}

}  // namespace reliability
