// The journal of a replacement: the planned moves, written to the working directory before the first
// one, so that a later start can undo a replacement that a crash cut short.
#pragma once

#include "tables/table_replacement.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace tables::journal {

// The journal's file in a working directory, and the name it is written under before it is complete.
std::filesystem::path file(const std::filesystem::path& liveDirectory);
std::filesystem::path partialFile(const std::filesystem::path& liveDirectory);

// Writes the plan's moves and syncs them to the disk; false when it could not (nothing is left behind).
bool write(const ReplacementPlan& plan);

struct Contents {
    std::filesystem::path asideFolder;
    std::vector<FileMove> moves;  // in the order they were carried out
};
// The journal of a directory; nullopt when there is none or it is not one of ours whole.
std::optional<Contents> read(const std::filesystem::path& liveDirectory);

// Removes the journal: the replacement is then final (or was never begun). False when it is still there.
bool remove(const std::filesystem::path& liveDirectory);

struct UndoResult {
    bool complete = true;      // every carried-out move went back
    std::size_t movedBack = 0;
};
// Moves back, newest first, every move that was carried out; a move whose source name has been taken
// again is left alone rather than overwritten.
UndoResult undoMoves(const std::vector<FileMove>& moves);

}  // namespace tables::journal
