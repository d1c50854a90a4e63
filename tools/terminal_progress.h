// The run's progress on standard error: one line that rewrites itself, shown only on a terminal and
// only once the run has taken more than a second, so that scripts and quick runs see nothing.
#pragma once

#include "profiles/progress.h"

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>

namespace tools {

class TerminalProgress : public profiles::Progress {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    TerminalProgress(std::ostream& err, std::string program, bool terminal, Clock now = std::chrono::steady_clock::now);

    void advance(std::string_view step, std::size_t done, std::size_t total) override;
    // Clears the progress line, so that the next message starts on an empty line.
    void finish();

private:
    std::ostream& err_;
    std::string program_;
    bool terminal_;
    Clock now_;
    std::chrono::steady_clock::time_point start_;
    std::size_t shownWidth_ = 0;
};

// Whether standard error is a terminal (a person watching, not a file or a pipe).
bool standardErrorIsTerminal();

}  // namespace tools
