// The inbound abbreviation lists: many wanted abbreviations sharing few stems, so numbered candidates pile up.
#include "exchange/ansi_text.h"
#include "inbound/abbreviation_list.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_AbbreviationListGive(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const text::AnsiCodePage cp(1252);
    for (auto _ : state) {
        inbound::AbbreviationList list(cp, 4);
        for (std::size_t i = 0; i < count; ++i) {
            // Three-letter initials from a small pool, some accented, some differing only in case.
            std::string wanted{"GLM\xC1mgd"[i % 7], "LMG\xD1lmg"[(i / 7) % 7], "MGL\xC9gml"[(i / 49) % 7]};
            benchmark::DoNotOptimize(list.give(wanted, 2));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AbbreviationListGive)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
