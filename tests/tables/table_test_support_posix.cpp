// The table tests' POSIX helpers: commands through the shell (the independent readers) and a child
// process that stops at a chosen file operation, as a power cut would.
#include "table_test_support.h"

#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace tabletest {

CommandResult run(const std::string& commandLine)
{
    CommandResult result;
    // Redirecting standard error into the pipe puts both streams in output.
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = pclose(pipe);
    // A command ended by a signal, like a failed popen above, leaves exitCode at -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string quoted(const std::string& word)
{
    std::string q = "'";
    // Each quote closes, escapes and reopens: it's becomes 'it'\''s'.
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

bool crashesWhen(const std::function<bool(text::FileOperation, const std::filesystem::path&)>& when,
                 const std::function<void()>& body)
{
    constexpr int kCrashed = 86;
    // Flushing before fork keeps buffered output from being written by both processes.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        text::setFileFaultHook([&](text::FileOperation op, const std::filesystem::path& path) {
            // _exit ends the child at once, without destructors or flushing, as a killed process
            // would. Code 86 tells this stop apart from an ordinary end.
            if (when(op, path)) _exit(kCrashed);
            return false;
        });
        // An exception from body is swallowed so the child still ends with 0 and the call returns
        // false.
        try {
            body();
        } catch (...) {
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal counts as not having crashed.
    return WIFEXITED(status) && WEXITSTATUS(status) == kCrashed;
}

bool crashesAt(std::size_t crashAt, const std::function<void()>& body)
{
    std::size_t seen = 0;
    // seen counts every file operation in the child from 1; crashAt 0 never matches.
    return crashesWhen([&](text::FileOperation, const std::filesystem::path&) { return ++seen == crashAt; }, body);
}

}  // namespace tabletest
