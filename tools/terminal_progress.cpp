// The progress line: "\r" to return over it, blanks to clear what a longer line left.
#include "tools/terminal_progress.h"

#include <ostream>

namespace tools {

TerminalProgress::TerminalProgress(std::ostream& err, std::string program, bool terminal, Clock now)
    : err_(err), program_(std::move(program)), terminal_(terminal), now_(std::move(now)), start_(now_())
{
}

void TerminalProgress::advance(std::string_view step, std::size_t done, std::size_t total)
{
    // Off a terminal, or within the first second, nothing is written and shownWidth_ stays 0, so
    // finish() writes nothing either.
    if (!terminal_ || now_() - start_ <= std::chrono::seconds(1))
        return;
    std::string line = program_ + ": " + std::string(step);
    if (total > 0)
        line += " (" + std::to_string(done) + " de " + std::to_string(total) + ")";
    const std::size_t width = line.size();
    // Blanks cover what a longer earlier line left: 20 bytes after 25 gets 5 blanks.
    if (width < shownWidth_)
        line.append(shownWidth_ - width, ' ');
    err_ << '\r' << line << std::flush;
    // The unpadded width is kept, so the next line pads only to this one's text.
    shownWidth_ = width;
}

void TerminalProgress::finish()
{
    if (shownWidth_ == 0)
        return;
    err_ << '\r' << std::string(shownWidth_, ' ') << '\r' << std::flush;
    shownWidth_ = 0;
}

}  // namespace tools
