// How a run tells a front end what it is doing while it works: the step and how far it has come.
#pragma once

#include <cstddef>
#include <string_view>

namespace profiles {

class Progress {
public:
    virtual ~Progress() = default;
    // `step` is Spanish (UTF-8); `done` of `total` units of work have finished (total 0: not counted).
    virtual void advance(std::string_view step, std::size_t done, std::size_t total) = 0;
};

// Calls advance when there is somebody to tell.
inline void report(Progress* progress, std::string_view step, std::size_t done, std::size_t total)
{
    if (progress)
        progress->advance(step, done, total);
}

}  // namespace profiles
