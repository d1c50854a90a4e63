// The progress line: nothing for scripts or quick runs, the step and its count on a terminal after a
// second, and a clean line again before the next message.
#include "tools/terminal_progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace std::chrono_literals;

struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    tools::TerminalProgress::Clock clock() { return [this] { return now; }; }
};

TEST(TerminalProgress, ShowsNothingOffATerminalOrWithinTheFirstSecond)
{
    for (const bool terminal : {false, true}) {
        SCOPED_TRACE(terminal);
        FakeClock time;
        std::ostringstream err;
        tools::TerminalProgress progress(err, "tessaro-cli", terminal, time.clock());
        progress.advance("materias", 1, 9);
        time.now += 1s;  // one second exactly is still quick
        progress.advance("profesores", 3, 9);
        if (!terminal) {
            time.now += 10s;
            progress.advance("aulas", 4, 9);
        }
        progress.finish();
        EXPECT_EQ(err.str(), "");
    }
}

TEST(TerminalProgress, OnATerminalALongRunRewritesOneLineAndClearsIt)
{
    FakeClock time;
    std::ostringstream err;
    tools::TerminalProgress progress(err, "tessaro-cli", true, time.clock());
    progress.advance("leyendo el documento", 0, 9);
    time.now += 1500ms;
    progress.advance("cursos y grupos", 5, 9);
    progress.advance("aulas", 4, 9);  // shorter: blanks cover what the longer line left
    progress.advance("leyendo el documento", 0, 0);  // not counted: no count shown
    progress.finish();
    progress.finish();  // a second clear writes nothing
    EXPECT_EQ(err.str(), "\rtessaro-cli: cursos y grupos (5 de 9)"
                         "\rtessaro-cli: aulas (4 de 9)          "
                         "\rtessaro-cli: leyendo el documento"
                         "\r                                 \r");
}

}  // namespace
