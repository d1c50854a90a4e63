// The folders that keep the tables each run replaced, as they were: "Tablas anteriores/<date and time>"
// inside the working directory, where Horvane, which reads only the directory itself, never sees them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace tables::backups {

constexpr std::size_t kRunsKept = 5;

// The folder that holds every run's folder.
std::filesystem::path root(const std::filesystem::path& liveDirectory);

// A folder for the run starting now, named after the local date and time ("2025-03-14_10-22-05",
// with "_2", "_3" ... when a name is taken); not created.
std::filesystem::path newFolder(const std::filesystem::path& liveDirectory);

// Records in `runFolder` that it is the newest run's: one more than any run folder recorded before.
// The order of runs is this sequence, not the clock, which may be set back or change its zone.
void recordAsNewest(const std::filesystem::path& runFolder);

// The run folders, newest first by their recorded order (folders from before the order was recorded
// after every numbered one, by name); links and folders of other names are not among them.
std::vector<std::filesystem::path> newestFirst(const std::filesystem::path& liveDirectory);

// Removes all but the `keep` newest run folders by their recorded order (folders from before the order
// was recorded count as older, by name); `current`, the folder of the run now ending, is always kept.
// Folders of other names are left alone.
void prune(const std::filesystem::path& liveDirectory, const std::filesystem::path& current,
           std::size_t keep = kRunsKept);

}  // namespace tables::backups
