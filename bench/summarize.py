#!/usr/bin/env python3
"""Medians, ratios against the floors, peak memory and growth from bench/run's samples.

Prints a table for people, then one `bench ...` line per figure for scripts. Never fails on a figure:
the benchmark reports, it does not judge.
"""

import math
import statistics
import sys
from collections import defaultdict

# Each job beside libxml2's streaming reader (which walks the nodes and builds nothing) and its tree
# reader, on the same document. importar's streaming floor reads its input and the result it wrote.
STREAM_FLOOR = {"exportar": ("xmllint_stream",), "importar": ("xmllint_stream", "xmllint_stream_result")}
TREE_FLOOR = "xmllint_noout"
# The targets, on the largest size measured: time against the streaming floor, peak memory against
# the tree reader's, and the growth exponent between the two largest sizes.
TARGETS = {"exportar": (1.0, 0.5), "importar": (1.0, 0.1)}
TARGET_EXPONENT = 1.1
SIZES = ("S", "M", "L", "XL")


def main(samples_file, inputs_file):
    wall, cpu, peaks, loads = defaultdict(list), defaultdict(list), defaultdict(list), []
    for line in open(samples_file):
        size, job, _run, ns, peak_kb, cpu_ns, load = line.split("\t")
        wall[size, job].append(int(ns) / 1e9)
        cpu[size, job].append(int(cpu_ns) / 1e9)
        peaks[size, job].append(int(peak_kb) / 1024)
        loads.append(float(load))
    inputs = {}
    for line in open(inputs_file):
        size, doc_bytes, soluc_bytes, rows, result_bytes = line.split()
        inputs[size] = {"exportar": int(doc_bytes), "importar": int(doc_bytes) + int(soluc_bytes),
                        "doc_mb": int(doc_bytes) / 1e6, "rows": int(rows), "result_mb": int(result_bytes) / 1e6}
    sizes = [s for s in SIZES if s in inputs]
    med = {key: statistics.median(v) for key, v in wall.items()}
    cmed = {key: statistics.median(v) for key, v in cpu.items()}
    peak = {key: max(v) for key, v in peaks.items()}

    def floor(table, size, job):
        return sum(table[size, name] for name in STREAM_FLOOR[job])

    lines = []
    print()
    print(f"load average (1 min) while measuring: {min(loads):.1f} to {max(loads):.1f}; wall times on a loaded "
          "machine are noisy, CPU times and peaks much less so")
    print(f"{'size':<4} {'job':<9} {'wall s':>7} {'stream':>7} {'x':>5} {'noout':>7} {'x':>5} "
          f"{'cpu s':>6} {'stream':>6} {'x':>5} {'peak MB':>8} {'stream':>7} {'noout':>7} {'x':>5}")
    for size in sizes:
        for job in STREAM_FLOOR:
            t, fs, fn = med[size, job], floor(med, size, job), med[size, TREE_FLOOR]
            c, cs = cmed[size, job], floor(cmed, size, job)
            m, ms, mn = peak[size, job], max(peak[size, n] for n in STREAM_FLOOR[job]), peak[size, TREE_FLOOR]
            print(f"{size:<4} {job:<9} {t:7.3f} {fs:7.3f} {ratio(t, fs):5.2f} {fn:7.3f} {ratio(t, fn):5.2f} "
                  f"{c:6.3f} {cs:6.3f} {ratio(c, cs):5.2f} {m:8.1f} {ms:7.1f} {mn:7.1f} {ratio(m, mn):5.2f}")
            lines.append(f"bench size={size} job={job} doc_mb={inputs[size]['doc_mb']:.1f} "
                         f"soluc_rows={inputs[size]['rows']} median_s={t:.4f} stream_s={fs:.4f} "
                         f"stream_ratio={ratio(t, fs):.3f} noout_s={fn:.4f} noout_ratio={ratio(t, fn):.3f} cpu_s={c:.4f} "
                         f"stream_cpu_s={cs:.4f} cpu_ratio={ratio(c, cs):.3f} peak_mb={m:.1f} stream_peak_mb={ms:.1f} "
                         f"noout_peak_mb={mn:.1f} mem_ratio={ratio(m, mn):.3f} runs={len(wall[size, job])}")

    # The result importar writes, read and saved by xmllint: how much of importar is its output's size.
    for size in sizes:
        if (size, "xmllint_save_result") in med:
            lines.append(f"bench size={size} job=importar result_mb={inputs[size]['result_mb']:.1f} "
                         f"floor=xmllint_save_result floor_median_s={med[size, 'xmllint_save_result']:.4f} "
                         f"floor_peak_mb={peak[size, 'xmllint_save_result']:.1f}")

    for job in STREAM_FLOOR:
        for measured, table in (("time", med), ("cpu", cmed), ("memory", peak)):
            for a, b in zip(sizes, sizes[1:]):
                g, e = growth_of(job, table, inputs, a, b)
                lines.append(f"bench growth job={job} measure={measured} from={a} to={b} "
                             f"growth_over_input={g:.3f} exponent={e:.3f}")

    if ("window", "startup") in med:
        lines.append(f"bench window startup_median_s={med['window', 'startup']:.4f} "
                     f"peak_mb={peak['window', 'startup']:.1f} runs={len(wall['window', 'startup'])}")

    if len(sizes) >= 2:
        big, before = sizes[-1], sizes[-2]
        print()
        print(f"targets on {big} (growth from {before}): time x stream floor, peak x xmllint --noout, exponent")
        for job, (time_target, memory_target) in TARGETS.items():
            r = ratio(med[big, job], floor(med, big, job))
            cr = ratio(cmed[big, job], floor(cmed, big, job))
            mr = ratio(peak[big, job], peak[big, TREE_FLOOR])
            exponent = growth_of(job, cmed, inputs, before, big)[1]
            ok = [r <= time_target, mr <= memory_target, exponent <= TARGET_EXPONENT]
            print(f"{job:<9} time {r:5.2f} (cpu {cr:5.2f}) <= {time_target:.1f} {'met' if ok[0] else 'MISSED'}; "
                  f"memory {mr:5.2f} <= {memory_target:.1f} {'met' if ok[1] else 'MISSED'}; "
                  f"cpu exponent {exponent:5.2f} <= {TARGET_EXPONENT} {'met' if ok[2] else 'MISSED'}")
            lines.append(f"bench target job={job} size={big} stream_ratio={r:.3f} cpu_ratio={cr:.3f} ok={int(ok[0])} "
                         f"mem_ratio={mr:.3f} ok={int(ok[1])} cpu_exponent={exponent:.3f} ok={int(ok[2])}")
    print()
    for line in lines:
        print(line)


def ratio(a, b):
    """a / b, or nan where b is 0 (CPU times are given to 0.01 s, so a small size may read 0)."""
    return a / b if b else float("nan")


def growth_of(job, table, inputs, a, b):
    """Growth of `job`'s figure from size a to b over the growth of its input, and the exponent."""
    input_growth = inputs[b][job] / inputs[a][job]
    value_growth = ratio(table[b, job], table[a, job])
    if not value_growth > 0:
        return float("nan"), float("nan")
    return value_growth / input_growth, math.log(value_growth) / math.log(input_growth)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
