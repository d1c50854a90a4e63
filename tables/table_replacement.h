// Replacing live tables by staged ones as one planned sequence of file moves, journaled before the first
// move so that a crash part-way can be undone at the next start, and undone at once on failure.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tables {

// What a file held when the run wrote it, so that a later change by another program is recognised.
struct Fingerprint {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const Fingerprint&) const = default;
};

struct FileMove {
    std::filesystem::path from;
    std::filesystem::path to;
    std::optional<Fingerprint> written = {};  // for a staged file moved in: its bytes as the run wrote them
};

struct ReplacementPlan {
    std::filesystem::path liveDirectory;
    std::vector<std::filesystem::path> mustBeFree;  // live tables no other program may hold
    std::filesystem::path asideFolder;             // inside the working directory; keeps the old files
    std::vector<FileMove> moveAside;               // live files out of the way, in this order
    std::vector<FileMove> moveIn;                  // staged files into place, in this order
};

// The moves that put the staged `tables` in place of the live ones (see StagingArea::commit).
ReplacementPlan planReplacement(const std::filesystem::path& liveDirectory, const std::filesystem::path& stagingDirectory,
                                const std::filesystem::path& asideFolder, const std::vector<std::string>& tables,
                                const std::vector<std::string>& alsoDelete, const std::vector<std::string>& keepLiveIndex);

// Throws "La tabla X está en uso por otro programa" for the first live table of the plan another
// program holds; the first thing executeReplacement does.
void refuseHeldTables(const ReplacementPlan& plan);

// What executeReplacement needs before its first move, tried for a preview: no live table is held, and
// the folder for the old files can be made (it is made and removed again, and so is the folder of the
// kept copies when the trial made it). Throws as executeReplacement would.
void rehearseReplacement(const ReplacementPlan& plan);

// Carries the plan out: checks that no live table is in use, syncs the staged files, writes the journal,
// moves the live files aside and the staged ones in, marks the journal committed (from then on a crash
// is completed, not undone) and removes it, which makes the replacement final. The old files stay in the aside folder (removed when nothing went there). A failure part-way
// moves everything back and throws; what cannot go back now goes back at the next recovery.
void executeReplacement(const ReplacementPlan& plan);

}  // namespace tables
