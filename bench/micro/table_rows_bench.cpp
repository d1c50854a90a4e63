// Appending rows to a table and reading them back through the cursor.
#include "bench/micro/bench_dir.h"

#include "dbf/dbf_table.h"

#include <benchmark/benchmark.h>

namespace {

// Each iteration rewrites SOLUC.DBF in the same folder, so the time includes creating the table
// each time.
void BM_AppendRows(benchmark::State& state)
{
    const auto rows = static_cast<std::size_t>(state.range(0));
    bench::ScratchDir dir;
    for (auto _ : state)
        bench::writeSoluc(dir.path() / "SOLUC.DBF", rows);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendRows)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadRows(benchmark::State& state)
{
    bench::ScratchDir dir;
    const auto file = dir.path() / "SOLUC.DBF";
    bench::writeSoluc(file, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        tables::DbfTable table = tables::DbfTable::open(file, tables::OpenMode::Shared);
        std::size_t bytes = 0;
        // Three text fields and one integer are read per row; summing sizes into `bytes` keeps the
        // reads from being optimized away.
        for (table.first(); !table.atEnd(); table.next()) {
            bytes += table.text(0).size() + table.text(3).size() + table.text(6).size();
            benchmark::DoNotOptimize(table.integer(1));
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadRows)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FilteredCount(benchmark::State& state)
{
    bench::ScratchDir dir;
    const auto file = dir.path() / "SOLUC.DBF";
    bench::writeSoluc(file, static_cast<std::size_t>(state.range(0)));
    // The table is opened once, outside the loop; each iteration sets the filter again and counts.
    tables::DbfTable table = tables::DbfTable::open(file, tables::OpenMode::Shared);
    for (auto _ : state) {
        // Teacher 7's abbreviation belongs to rows 280 to 319 by writeSoluc's 40 rows per teacher;
        // items are still reported as all the rows.
        table.setFilter(std::make_pair(0, bench::teacherAbbreviation(7)));
        benchmark::DoNotOptimize(table.count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FilteredCount)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
