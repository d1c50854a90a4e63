// The working table directory that Horvane shares with the converter: the schemas of the tables the
// inbound run writes, the recreate procedure, and staging so that a run replaces the tables all at once.
#pragma once

#include "dbf/dbf_table.h"
#include "dbf/field.h"
#include "tables/run_lock.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tables {

namespace schema {
const TableSchema& asignomt();
const TableSchema& proft();
const TableSchema& aulat();
const TableSchema& cursost();
const TableSchema& grupost();
const TableSchema& asigt();
const TableSchema& diashorast();
const TableSchema& diashorast2();  // with the index ORDEN on ORDEN
const TableSchema& periodos();
// All nine, in the order the inbound steps create them.
const std::vector<const TableSchema*>& all();
// The width of a field of one of them, for the steps that cut or compare text as the table keeps it.
std::size_t widthOf(const TableSchema& table, std::string_view field);
}  // namespace schema

// The tables in one directory, their file names matched without regard to letter case.
class WorkingTables {
public:
    WorkingTables(std::filesystem::path directory, int ansiCodePage);

    const std::filesystem::path& directory() const { return directory_; }
    int ansiCodePage() const { return ansiCodePage_; }

    // The file of table `name` with extension `ext` ("DBF", "MDX"): the existing file whatever its
    // letter case, else the upper-case name.
    std::filesystem::path file(std::string_view name, std::string_view ext = "DBF") const;
    bool exists(std::string_view name) const;

    // The recreate procedure: delete T.DBF and T.MDX when present, create T from the schema (level 4).
    void recreate(const TableSchema& schema);
    // Creates T from the schema without deleting first (PERIODOS: an existing PERIODOS.MDX is left alone).
    void create(const TableSchema& schema);
    void remove(std::string_view name);  // deletes T.DBF and T.MDX when present
    DbfTable open(std::string_view name, OpenMode mode) const;

private:
    std::filesystem::path directory_;
    int ansiCodePage_;
};

// A staging folder inside the working directory. A run builds its tables in staging().
// commit() replaces the live tables named by the run with the staged ones in one final step;
// destroying an uncommitted staging area throws it away and leaves the live tables untouched.
class StagingArea {
public:
    explicit StagingArea(const WorkingTables& live);  // throws when the directory is missing or read-only
    StagingArea(const StagingArea&) = delete;
    StagingArea& operator=(const StagingArea&) = delete;
    ~StagingArea();

    WorkingTables& staging() { return staging_; }
    // Replaces, for every table in `tables`, the live T.DBF and T.MDX by the staged ones (a live T.MDX
    // without a staged one is removed, except where `keepLiveIndex` names the table), and deletes the
    // live tables named in `alsoDelete` (JORNADAS). Throws; a failure part-way restores the old tables.
    // Returns the dated folder that keeps the replaced files as they were (empty when there were none);
    // the folders of the five latest runs are kept. `beforeReplacing`, when given, is called with that
    // folder once every check has passed and before the first file moves; what it throws stops the
    // commit with nothing changed (a run's report that cannot be written).
    using BeforeReplacing = std::function<void(const std::filesystem::path& keptFolder)>;
    std::filesystem::path commit(const std::vector<std::string>& tables,
                                 const std::vector<std::string>& alsoDelete = {},
                                 const std::vector<std::string>& keepLiveIndex = {},
                                 const BeforeReplacing& beforeReplacing = {});

    // A kept copy that the commit's pruning of old copies leaves alone (the one a restore reads from).
    void keepFromPruning(const std::filesystem::path& keptFolder) { keptFromPruning_.push_back(keptFolder); }

    // Everything commit() checks before its first change, and nothing else: every staged table is there,
    // no live one is held by another program, and the kept copy's folder can be made (made and removed
    // again). For a preview, which then throws the staging away.
    void rehearseCommit(const std::vector<std::string>& tables, const std::vector<std::string>& alsoDelete = {},
                        const std::vector<std::string>& keepLiveIndex = {}) const;

private:
    const WorkingTables& live_;
    WorkingTables staging_;
    bool committed_ = false;
    std::vector<std::filesystem::path> keptFromPruning_;
};

// Puts right what a converter stopped part-way (killed, power cut) left in the working directory of
// `lock`: a replacement of the tables that did not become final is undone, so the working tables are
// all the ones from before it, and staging folders are removed. Returns a Spanish note for the person
// when tables were put back, empty otherwise; throws text::ConversionError when some could not be.
std::string recoverInterruptedReplacement(const RunLock& lock);
// The same at a program's start: does nothing while another run holds the directory.
std::string recoverInterruptedReplacement(const std::filesystem::path& directory);

}  // namespace tables
