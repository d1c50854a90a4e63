// The kept copies in "Tablas anteriores" as the person sees them: listed with their tables and rows,
// and put back in place of the working tables through the same all-or-nothing replacement as a run.
#pragma once

#include "tables/working_tables.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tables {

struct KeptTable {
    std::string file;                 // as it lies in the copy: "PROFT.DBF"
    std::optional<std::size_t> rows;  // nullopt when it does not open as this table (not dBase, other fields)
    std::string problem;              // why, then (Spanish, UTF-8)
};

struct KeptCopy {
    std::filesystem::path folder;
    std::vector<KeptTable> tables;  // by file name
    // A restore would refuse it: a table it needs is missing, or one does not open as that table.
    bool incomplete = false;
    std::vector<std::string> missing;  // the tables it lacks: "PROFT.DBF"
};

// The kept copies of a working directory, newest first, each table with its rows; a copy that lacks one
// of `required` or whose table does not open as ours is marked incomplete. Reads only.
std::vector<KeptCopy> listKeptCopies(const std::filesystem::path& liveDirectory, int ansiCodePage,
                                     const std::vector<std::string>& required);

// The kept copy `given` names: a folder name inside "Tablas anteriores" or a path to such a folder;
// the newest when `given` is empty. Throws text::ConversionError when there is no such copy.
std::filesystem::path findKeptCopy(const std::filesystem::path& liveDirectory, const std::string& given);

struct Restoration {
    std::filesystem::path restoredFrom;
    std::vector<std::pair<std::string, std::size_t>> rows;  // the tables put back, with their rows
    std::filesystem::path keptFolder;  // where the tables it replaced went; empty when there were none
};

// Puts the tables of the kept copy `copy` back as the working tables of `lock`'s directory (tables in
// `ansiCodePage`, the user's): copied into
// staging, each opened and read whole, then committed as an inbound run commits (journal, all or
// nothing), so that the tables it replaces become the newest kept copy and the restore can be undone.
// The copy itself stays, and no pruning of old copies removes it; files in it that are none of `required`
// nor JORNADAS stay out, and so does an index file whose table does not name one. Refused, with nothing
// changed, when the copy lacks one of `required`, when one of its tables does not open as dBase or lacks
// a field of that table's schema, or when a live table is held by another program.
// `beforeCommit`, when given, is called with what the restore will have done (the kept folder filled in)
// once every check has passed and before the first file moves; what it throws changes nothing.
Restoration restoreKeptCopy(const RunLock& lock, int ansiCodePage, const std::filesystem::path& copy,
                            const std::vector<std::string>& required,
                            const std::function<void(const Restoration&)>& beforeCommit = {});

}  // namespace tables
