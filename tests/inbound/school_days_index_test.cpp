// Enough slots that DIASHORAST2's ORDEN index needs interior nodes: the numbering follows it, and
// independent readers (python3-dbfread, Perl's XBase::Index) read the tables and the index alike.
#include "school_days_fixture.h"
#include "test_tools.h"

#include "inbound/clock_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <sstream>

namespace {

using schooldays_test::Records;
using schooldays_test::Rows;
using schooldays_test::SchoolDaysTest;

// Standard output of a command; the test fails when the command does.
std::string output(const std::string& command)
{
    // Runs the command through the shell and collects everything it prints; the text is returned
    // even on failure so the caller's comparison still shows the difference.
    std::string text;
    // Standard error is redirected into the same pipe, so a reader's error message ends up in the
    // captured text and appears in the failure output.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return text;
    }
    char buffer[4096];
    // Reads in 4096-byte chunks until fread returns zero, which happens both at end of output and
    // on a read error.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    // pclose returns the command's wait status; anything but zero, including a nonzero exit code,
    // records a non-fatal failure together with the command and its output.
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command << "\n" << text;
    return text;
}

// Joins each row's fields with '|' and ends every row with a newline, the same shape the Python
// script prints, so the two can be compared as whole strings.
std::string lines(const Rows& rows)
{
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t f = 0; f < row.size(); ++f)
            text += (f ? "|" : "") + row[f];
        text += "\n";
    }
    return text;
}

// Prints every record's values in field order, separated by '|', with a null value printed as an
// empty string.
constexpr const char* kDbfread = R"(
import sys, dbfread
for row in dbfread.DBF(sys.argv[1], load=True):
    print('|'.join('' if v is None else str(v) for v in row.values()))
)";

// Walks the ORDEN tag of the MDX file in key order and prints each key's record number, one per
// line.
constexpr const char* kXBaseIndex = R"(
use XBase::Index;
my $index = XBase::Index->new($ARGV[0], tag => 'ORDEN') or die XBase::Index->errstr;
$index->prepare_select;
while (my ($key, $record) = $index->fetch) { print "$record\n"; }
)";

TEST_F(SchoolDaysTest, ManySlotsFollowTheIndexAndReadAlikeInIndependentReaders)
{
    // When either reader is not configured the test is skipped rather than failed, since it needs
    // both to confirm the files.
    SKIP_WITHOUT(PYTHON3_DBFREAD);
    SKIP_WITHOUT(PERL_XBASE);
    // 40 slots of 15 minutes in a scrambled order, 25 distinct starts: 280 rows, more than four leaves.
    constexpr int kSlots = 40;
    Records slots;
    std::vector<int> start(kSlots);
    for (int i = 0; i < kSlots; ++i) {
        // Because 17 and 25 have no common factor, i*17%25 takes all 25 residues for i 0 to 24 and
        // repeats them for i 25 to 39, so 15 starts are shared by two slots; for example, i=1
        // gives 17, so the start is 480+255=735.
        start[i] = 480 + (i * 17 % 25) * 15;
        slots.push_back({"C" + std::to_string(i), "Tramo " + std::to_string(i), std::to_string(start[i]),
                         std::to_string(start[i] + 15), "A"});
    }
    run(document({{"A", "Única", "01/09/2025", "30/06/2026"}}, slots));

    Rows provisional;
    for (int i = 0; i < kSlots; ++i) {
        // Provisional rows keep document order with numbers 1 to 40; DIHO is the day followed by
        // the number, so day 3 of slot 12 is "312", and the last field, ORDEN, holds the start in
        // minutes.
        for (int day = 1; day <= 7; ++day)
            provisional.push_back({std::to_string(day) + std::to_string(i + 1), "C" + std::to_string(i),
                                   std::to_string(day), "", std::to_string(i + 1), "Tramo " + std::to_string(i),
                                   inbound::clockText(start[i]), inbound::clockText(start[i] + 15), "15",
                                   std::to_string(start[i])});
    }
    std::vector<int> byStart(kSlots);
    std::iota(byStart.begin(), byStart.end(), 0);
    // A stable sort keeps document order among slots with the same start, which is the order the
    // numbered table is expected to have.
    std::stable_sort(byStart.begin(), byStart.end(), [&](int a, int b) { return start[a] < start[b]; });
    Rows numbered;
    std::string indexOrder;
    int number = 0;
    for (std::size_t n = 0; n < byStart.size(); ++n) {
        const int i = byStart[n];
        // The number only rises when the start rises, so slots sharing a start share a number.
        if (n == 0 || start[i] > start[byStart[n - 1]])
            ++number;
        for (int day = 1; day <= 7; ++day) {
            numbered.push_back({std::to_string(day) + std::to_string(number), "C" + std::to_string(i),
                                std::to_string(day), "", std::to_string(number), "Tramo " + std::to_string(i),
                                inbound::clockText(start[i]), inbound::clockText(start[i] + 15), "15"});
            // Provisional rows are written slot by slot with seven days each, so slot i on a given
            // day is record i*7+day; slot 0 day 1 is record 1 and slot 1 day 1 is record 8.
            indexOrder += std::to_string(i * 7 + day) + "\n";
        }
    }
    ASSERT_EQ(number, 25);

    // The 2048-byte file header, the tag's block and one leaf of 63 keys would not hold 280 keys.
    EXPECT_GT(std::filesystem::file_size(tables_->file("DIASHORAST2", "MDX")), 2048u + 2 * 1024u);
    EXPECT_EQ(read("DIASHORAST2"), provisional);
    EXPECT_EQ(read("DIASHORAST"), numbered);

    // Both scripts go under the root, which the fixture deletes along with everything else.
    const std::filesystem::path dbfread = root() / "read_with_dbfread.py";
    const std::filesystem::path xbase = root() / "xbase_index.pl";
    std::ofstream(dbfread) << kDbfread;
    std::ofstream(xbase) << kXBaseIndex;
    // This is the configured interpreter command followed by the script path; each call adds the
    // table's path after it.
    const std::string python = std::string(PYTHON3_DBFREAD) + " " + dbfread.string() + " ";
    EXPECT_EQ(output(python + tables_->file("DIASHORAST").string()), lines(numbered));
    EXPECT_EQ(output(python + tables_->file("DIASHORAST2").string()), lines(provisional));
    EXPECT_EQ(output(std::string(PERL_XBASE) + " " + xbase.string() + " "
                     + tables_->file("DIASHORAST2", "MDX").string()),
              indexOrder);
}

}  // namespace
