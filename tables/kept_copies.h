// The kept copies in "Tablas anteriores" as the person sees them: listed with their tables and rows,
// and put back in place of the working tables through the same all-or-nothing replacement as a run.
#pragma once

#include "tables/working_tables.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tables {

struct KeptTable {
    std::string file;                 // as it lies in the copy: "PROFT.DBF"
    std::optional<std::size_t> rows;  // nullopt when it does not open as a dBase table
    std::string problem;              // why, then (Spanish, UTF-8)
};

struct KeptCopy {
    std::filesystem::path folder;
    std::vector<KeptTable> tables;  // by file name
};

// The kept copies of a working directory, newest first, each table with its rows. Reads only.
std::vector<KeptCopy> listKeptCopies(const std::filesystem::path& liveDirectory, int ansiCodePage);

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
// The copy itself stays; files in it that are none of `required` nor JORNADAS stay out. Refused, with nothing changed, when the copy lacks one of `required`, when
// one of its tables does not open as dBase, or when a live table is held by another program.
Restoration restoreKeptCopy(const RunLock& lock, int ansiCodePage, const std::filesystem::path& copy,
                            const std::vector<std::string>& required);

}  // namespace tables
