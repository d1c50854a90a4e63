// The journal of a replacement: the planned moves, written to the working directory before the first
// one, so that a later start can undo a replacement that a crash cut short.
#pragma once

#include "tables/table_replacement.h"

#include <filesystem>
#include <system_error>
#include <optional>
#include <vector>

namespace tables::journal {

// The journal's file in a working directory, and the name it is written under before it is complete.
std::filesystem::path file(const std::filesystem::path& liveDirectory);
std::filesystem::path partialFile(const std::filesystem::path& liveDirectory);

// Writes the plan's moves (with the fingerprints of the staged files) and syncs them to the disk; false when
// it could not (nothing is left behind). `committed`: every move has been carried out, so a later start
// completes the replacement instead of undoing it. `cause`, if given, gets the system's reason for a failure.
bool write(const ReplacementPlan& plan, bool committed = false, std::error_code* cause = nullptr);

struct Contents {
    std::filesystem::path asideFolder;
    std::vector<FileMove> moves;  // in the order they were carried out
    bool committed = false;
};

// The size and a 64-bit FNV-1a hash of a file's bytes; nullopt when it cannot be read.
std::optional<Fingerprint> fingerprintOf(const std::filesystem::path& file);
// The journal of a directory; nullopt when there is none or it is not one of ours whole.
std::optional<Contents> read(const std::filesystem::path& liveDirectory);

// Removes the journal: the replacement is then final (or was never begun). False when it is still there.
bool remove(const std::filesystem::path& liveDirectory);

struct UndoResult {
    bool complete = true;      // every carried-out move went back (or was deliberately left)
    std::size_t movedBack = 0;
    std::vector<std::filesystem::path> changedSince;  // moved-in files another program changed: left in place
};
// Moves back, newest first, every move that was carried out; a move whose source name has been taken
// again is left alone rather than overwritten. A moved-in file that no longer matches its fingerprint
// (Horvane edited it since) stays where it is, and nothing is moved over it.
UndoResult undoMoves(const std::vector<FileMove>& moves);

// Carries out, in order, every move not yet carried out (its source there, its target free); never
// replaces a file. Returns how many it carried out; false in `complete` when one failed.
struct RedoResult {
    bool complete = true;
    std::size_t carriedOut = 0;
};
RedoResult redoMoves(const std::vector<FileMove>& moves);

}  // namespace tables::journal
