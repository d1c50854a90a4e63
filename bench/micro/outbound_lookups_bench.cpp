// The outbound join: SOLUC grouped by teacher, and the first-match maps of the joined tables.
#include "bench/micro/bench_dir.h"

#include "outbound/first_match_map.h"
#include "outbound/timetable_entries.h"
#include "dbf/dbf_table.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Each iteration times opening SOLUC, building the grouping, and one lookup for each of rows/40
// teachers, matching writeSoluc's 40 rows per teacher.
void BM_GroupSolucByTeacher(benchmark::State& state)
{
    const auto rows = static_cast<std::size_t>(state.range(0));
    bench::ScratchDir dir;
    const auto file = dir.path() / "SOLUC.DBF";
    bench::writeSoluc(file, rows);
    for (auto _ : state) {
        tables::DbfTable soluc = tables::DbfTable::open(file, tables::OpenMode::Shared);
        const outbound::TimetableEntries entries(soluc);
        std::size_t found = 0;
        for (std::size_t t = 0; t < rows / 40; ++t)
            found += entries.of(bench::teacherAbbreviation(t)).size();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GroupSolucByTeacher)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// An ASIGT-like map keyed by subject and group, filled with repeats and asked once per placed entry.
void BM_FirstMatchMap(benchmark::State& state)
{
    const auto rows = static_cast<std::size_t>(state.range(0));
    std::vector<std::pair<std::string, std::string>> keys;
    for (std::size_t r = 0; r < rows; ++r)
        keys.emplace_back("M" + std::to_string(r % (rows / 2 + 1)), "G" + std::to_string(r % 500));
    for (auto _ : state) {
        outbound::FirstMatchMap<1> map;
        for (std::size_t r = 0; r < rows; ++r)
            map.offer(outbound::pairKey(keys[r].first, keys[r].second), {keys[r].second});
        std::size_t hits = 0;
        for (std::size_t r = 0; r < rows; ++r)
            hits += map.find(outbound::pairKey(keys[(r * 31) % rows].first, keys[r].second)).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FirstMatchMap)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
