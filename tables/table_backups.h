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

// Removes the folder that holds every run's folder when it is an empty folder; anything else of that
// name (a file, a link) is not ours to remove.
void removeRootIfEmpty(const std::filesystem::path& liveDirectory);

// A folder for the run starting now, named after the local date and time ("2025-03-14_10-22-05",
// with "_2", "_3" ... when a name is taken); not created.
std::filesystem::path newFolder(const std::filesystem::path& liveDirectory);

// Records in `runFolder` that it is the newest run's: one more than any run folder recorded before.
// It decides between runs whose folders carry the same date and time.
void recordAsNewest(const std::filesystem::path& runFolder);

// The run folders, newest first: by the date and time of their names, then by their recorded order,
// then by the number after the name; an order that cannot be right counts as none, and a folder dated
// after tomorrow counts as older than the others. Links and folders of other names are not among them.
std::vector<std::filesystem::path> newestFirst(const std::filesystem::path& liveDirectory);

// Removes all but the `keep` newest run folders (in the order above); the folders in `alwaysKept` (the
// run now ending, the copy a restore took its tables from) stay and count among the `keep`. Folders of
// other names are left alone.
void prune(const std::filesystem::path& liveDirectory, const std::vector<std::filesystem::path>& alwaysKept,
           std::size_t keep = kRunsKept);

}  // namespace tables::backups
