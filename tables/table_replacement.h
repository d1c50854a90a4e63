// Replacing live tables by staged ones as one planned sequence of file moves, undone on failure.
// The plan is plain data so that it can be written down before it is carried out.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tables {

struct FileMove {
    std::filesystem::path from;
    std::filesystem::path to;
};

struct ReplacementPlan {
    std::vector<std::filesystem::path> mustBeFree;  // live tables no other program may hold
    std::filesystem::path asideFolder;             // inside the working directory
    std::vector<FileMove> moveAside;               // live files out of the way, in this order
    std::vector<FileMove> moveIn;                  // staged files into place, in this order
};

// The moves that put the staged `tables` in place of the live ones (see StagingArea::commit).
ReplacementPlan planReplacement(const std::filesystem::path& liveDirectory, const std::filesystem::path& stagingDirectory,
                                const std::filesystem::path& asideFolder, const std::vector<std::string>& tables,
                                const std::vector<std::string>& alsoDelete, const std::vector<std::string>& keepLiveIndex);

// Moves one file; throws profiles::ConversionError when it cannot.
using MoveFileFunction = std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;
void renameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Carries the plan out: checks that no live table is in use, moves the live files aside, moves the
// staged ones in, then deletes the aside folder. A failure part-way moves everything back and throws.
void executeReplacement(const ReplacementPlan& plan, const MoveFileFunction& move = renameFile);

}  // namespace tables
