// Temporary folders and file bytes for the table tests.
#include "table_test_support.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tabletest {

// Writes a probe file under a lower-case name and then asks for it under the upper-case name. The
// error_code overloads keep a failed lookup or removal from throwing, so any failure reads as a
// case-sensitive file system.
bool namesIgnoreCase(const std::filesystem::path& folder)
{
    const auto lower = folder / "case-probe.tmp";
    std::ofstream(lower).put('x');
    std::error_code ec;
    const bool same = std::filesystem::exists(folder / "CASE-PROBE.TMP", ec);
    std::filesystem::remove(lower, ec);
    return same;
}

// Folds each two-byte UTF-8 sequence into one byte. A lead byte from 0xC0 up keeps its low five
// bits, shifted left six, and the next byte adds its low six: "é" (C3 A9) gives (3 << 6) | 0x29 =
// 0xE9. Other bytes, and a lead byte at the very end, are copied unchanged.
std::string latin1(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xC0 && i + 1 < utf8.size()) {
            out += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A space separates bytes and a line break comes before every sixteenth byte after the
        // first, so 17 bytes print as one line of 16 and a second line of one.
        if (i > 0) out += (i % 16 == 0) ? '\n' : ' ';
        const auto c = static_cast<unsigned char>(bytes[i]);
        // High nibble first, so 0xE9 prints as "e9".
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

FaultInjector::FaultInjector(std::size_t failAt, bool keepFailing, std::optional<text::FileOperation> only,
                             std::error_code cause)
    : state_(std::make_shared<State>())
{
    // The cause is set before the hook goes in, so the very first failure already reports it.
    text::setInjectedFileError(cause);
    // The hook holds its own copy of state_, and what it counts stays readable through seen() and
    // fired().
    text::setFileFaultHook([state = state_, failAt, keepFailing, only](text::FileOperation op, const std::filesystem::path&) {
        // Operations of another kind pass untouched and are not counted, so failAt numbers only
        // operations of kind only.
        if (only && op != *only) return false;
        const std::size_t n = ++state->seen;
        // With failAt 3, operations 1 and 2 pass and 3 fails; later ones fail only with
        // keepFailing. With failAt 0 every operation is counted but none fails.
        const bool fail = failAt != 0 && (n == failAt || (keepFailing && n > failAt));
        // fired stays true once any operation has failed.
        state->fired = state->fired || fail;
        return fail;
    });
}

FaultInjector::~FaultInjector()
{
    // Clears the hook and puts back io_error, the constructor's default cause, so the next
    // injector starts from the same state.
    text::setFileFaultHook({});
    text::setInjectedFileError(std::make_error_code(std::errc::io_error));
}

std::map<std::string, std::string> workingSet(const std::filesystem::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // Only regular files are read, and names starting ".tessaro-" are left out, so a folder
        // after recovery can compare equal to a snapshot taken before any run.
        if (e.is_regular_file() && !name.starts_with(".tessaro-")) files[name] = readFile(e.path());
    }
    return files;
}

const std::vector<std::string> kTables = {"ASIGNOMT", "PROFT", "DIASHORAST2", "PERIODOS"};

std::filesystem::path convert(const std::filesystem::path& dir, const std::string& text, int rows)
{
    using namespace tables;
    // Taken with a zero wait. Recovery runs under the lock before anything is staged, so an
    // earlier interrupted replacement is undone first.
    const RunLock lock = RunLock::acquire(dir, std::chrono::milliseconds(0));
    recoverInterruptedReplacement(lock);
    const WorkingTables live(dir, 1252);
    StagingArea area(live);
    WorkingTables& staged = area.staging();
    for (const TableSchema* schema : {&schema::asignomt(), &schema::proft(), &schema::diashorast2(), &schema::periodos()}) {
        // PERIODOS goes through create, which the tests show keeps its index file; the other three
        // go through recreate.
        schema == &schema::periodos() ? staged.create(*schema) : staged.recreate(*schema);
        DbfTable t = staged.open(schema->name, OpenMode::Exclusive);
        for (int i = 0; i < rows; ++i) {
            t.beginAppend();
            // Field 0 gets text plus the row number: text "A" with rows 3 gives "A0", "A1" and
            // "A2".
            t.setText(0, text + std::to_string(i));
            t.post();
        }
        t.close();
    }
    // The commit removes JORNADAS and leaves PERIODOS's index in place, as the staging tests
    // check.
    return area.commit(kTables, {"JORNADAS"}, {"PERIODOS"});
}

std::vector<std::string> leftovers(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    // Entries of any kind whose names match are listed, subfolders included, by name only.
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(".tessaro-")) names.push_back(name);  // the run lock's file included
    }
    return names;
}

}  // namespace tabletest
