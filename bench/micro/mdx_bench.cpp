// Building a production index (.MDX) and walking a table in the order of one of its tags.
#include "bench/micro/bench_dir.h"

#include "dbf/dbf_table.h"
#include "dbf/detail/mdx_index.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The third part declares the one index whose tag BM_WalkIndexOrder selects by the name "ORDEN".
tables::TableSchema indexedSchema()
{
    using tables::FieldType;
    return {"ORDENT", {{"ORDEN", FieldType::Integer}, {"DIHO", FieldType::Character, 6}}, {{"ORDEN", "ORDEN"}}};
}

// Keys in an order that is not the rows' order, with repeats, as slot numbers of a timetable are.
std::int64_t keyOfRow(std::size_t r, std::size_t rows)
{
    // The modulus rows/2+1 keeps keys between 0 and rows/2, so most keys repeat. With 1000 rows
    // the modulus is 501, and row 1 gets 7919 % 501 = 404.
    return static_cast<std::int64_t>((r * 7919) % (rows / 2 + 1));
}

void writeIndexedTable(const std::filesystem::path& file, std::size_t rows)
{
    tables::DbfTable::create(file, indexedSchema());
    tables::DbfTable table = tables::DbfTable::open(file, tables::OpenMode::Exclusive);
    for (std::size_t r = 0; r < rows; ++r) {
        table.beginAppend();
        table.setInteger(0, keyOfRow(r, rows));
        // Texts run from "1-0" to "5-11", at most four characters, which fits C(6).
        table.setText(1, std::to_string(r % 5 + 1) + "-" + std::to_string(r % 12));
        table.post();
    }
    table.close();  // writes the .MDX
}

// Keys are turned into BCD once, outside the timed loop, with record numbers counted from 1. The
// timed part is building the index, plus copying `entries` into each new tag, since it is given as
// an lvalue.
void BM_BuildMdxKeys(benchmark::State& state)
{
    const auto rows = static_cast<std::size_t>(state.range(0));
    std::vector<std::pair<tables::BcdKey, std::uint32_t>> entries;
    for (std::size_t r = 0; r < rows; ++r)
        entries.emplace_back(*tables::bcdFromNumberText(std::to_string(keyOfRow(r, rows))),
                             static_cast<std::uint32_t>(r + 1));
    for (auto _ : state) {
        tables::MdxTagContent tag{"ORDEN", "ORDEN", entries};
        std::vector<tables::MdxTagContent> tags;
        tags.push_back(std::move(tag));
        benchmark::DoNotOptimize(tables::buildMdx(std::move(tags), tables::MdxWriteOptions{"ORDENT", 0x57, {}, {}}));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildMdxKeys)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every iteration writes the same path in the one scratch folder, so the time covers creating,
// appending and closing.
void BM_AppendIndexedTable(benchmark::State& state)
{
    bench::ScratchDir dir;
    for (auto _ : state)
        writeIndexedTable(dir.path() / "ORDENT.DBF", static_cast<std::size_t>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendIndexedTable)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The table is written once before timing; each iteration times opening it, choosing the tag and
// walking every row in key order.
void BM_WalkIndexOrder(benchmark::State& state)
{
    bench::ScratchDir dir;
    const auto file = dir.path() / "ORDENT.DBF";
    writeIndexedTable(file, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        tables::DbfTable table = tables::DbfTable::open(file, tables::OpenMode::Shared);
        table.setIndexOrder("ORDEN");
        std::int64_t sum = 0;
        for (; !table.atEnd(); table.next())
            sum += table.integer(0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkIndexOrder)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
