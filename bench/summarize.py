#!/usr/bin/env python3
"""Medians, ratios against the floor, peak memory and growth from bench/run's samples.

Prints a table for people, then one `bench ...` line per figure for scripts.
"""

import math
import statistics
import sys
from collections import defaultdict

# Each converter job and the floor it is measured against.
PAIRS = [("exportar", "xmllint_noout"), ("importar", "xmllint_save")]
# The targets: each job against xmllint --noout reading the same document (the time and the peak
# memory of the XL median), and the growth exponent from L to XL of both.
TARGETS = {"exportar": ("xmllint_noout", 1.0, 0.5), "importar": ("xmllint_noout", 2.0, 0.5)}
TARGET_EXPONENT = 1.1


def main(samples_file, inputs_file):
    times = defaultdict(list)
    peaks = defaultdict(list)
    for line in open(samples_file):
        size, job, _run, ns, peak_kb = line.split("\t")
        times[size, job].append(int(ns) / 1e9)
        peaks[size, job].append(int(peak_kb) / 1024)
    inputs = {}
    for line in open(inputs_file):
        size, doc_bytes, soluc_bytes, rows, result_bytes = line.split()
        inputs[size] = {"exportar": int(doc_bytes), "importar": int(doc_bytes) + int(soluc_bytes),
                        "doc_mb": int(doc_bytes) / 1e6, "rows": int(rows), "result_mb": int(result_bytes) / 1e6}
    sizes = [s for s in ("S", "M", "L", "XL") if s in inputs]

    med = {key: statistics.median(v) for key, v in times.items()}
    peak = {key: max(v) for key, v in peaks.items()}
    lines = []
    print()
    print(f"{'size':<4} {'job':<9} {'median s':>9} {'floor s':>9} {'ratio':>6} {'peak MB':>8} {'floor MB':>8} {'mem x':>6}")
    for size in sizes:
        for job, floor in PAIRS:
            t, f = med[size, job], med[size, floor]
            m, fm = peak[size, job], peak[size, floor]
            print(f"{size:<4} {job:<9} {t:9.3f} {f:9.3f} {t / f:6.2f} {m:8.1f} {fm:8.1f} {m / fm:6.2f}")
            lines.append(f"bench size={size} job={job} doc_mb={inputs[size]['doc_mb']:.1f} "
                         f"soluc_rows={inputs[size]['rows']} median_s={t:.4f} floor={floor} "
                         f"floor_median_s={f:.4f} ratio={t / f:.3f} peak_mb={m:.1f} floor_peak_mb={fm:.1f} "
                         f"mem_ratio={m / fm:.3f} runs={len(times[size, job])}")

    # The result importar writes, read and saved by xmllint: how much of importar is its output's size.
    for size in sizes:
        if (size, "xmllint_save_result") in med:
            t, f = med[size, "importar"], med[size, "xmllint_save_result"]
            lines.append(f"bench size={size} job=importar result_mb={inputs[size]['result_mb']:.1f} "
                         f"floor=xmllint_save_result floor_median_s={f:.4f} ratio={t / f:.3f} "
                         f"floor_peak_mb={peak[size, 'xmllint_save_result']:.1f} "
                         f"mem_ratio={peak[size, 'importar'] / peak[size, 'xmllint_save_result']:.3f}")

    for job, floor in PAIRS:
        for measured, table in (("time", med), ("memory", peak)):
            for a, b in (("M", "XL"), ("L", "XL")):
                if a in inputs and b in inputs:
                    for name in (job, floor):  # the floor reads the same input as its job
                        g, e = growth_of(name, job, a, b, table, inputs)
                        lines.append(f"bench growth job={name} measure={measured} from={a} to={b} "
                                     f"growth_over_input={g:.3f} exponent={e:.3f}")

    if ("window", "startup") in med:
        lines.append(f"bench window startup_median_s={med['window', 'startup']:.4f} "
                     f"peak_mb={peak['window', 'startup']:.1f} runs={len(times['window', 'startup'])}")

    if "XL" in inputs:
        print()
        print(f"{'target':<9} {'time x':>7} {'<=':>4} {'mem x':>6} {'<=':>4} {'time exp':>8} {'mem exp':>8} {'<=':>4}")
        for job, (floor, time_target, memory_target) in TARGETS.items():
            r = med["XL", job] / med["XL", floor]
            mr = peak["XL", job] / peak["XL", floor]
            exponents = [growth_of(job, job, "L", "XL", table, inputs)[1] if "L" in inputs else float("nan")
                         for table in (med, peak)]
            ok = [r <= time_target, mr <= memory_target, all(e <= TARGET_EXPONENT for e in exponents)]
            print(f"{job:<9} {r:7.2f} {time_target:4.1f} {mr:6.2f} {memory_target:4.1f} {exponents[0]:8.2f} "
                  f"{exponents[1]:8.2f} {TARGET_EXPONENT:4.1f}  {'met' if all(ok) else 'MISSED'}")
            lines.append(f"bench target job={job} floor={floor} xl_ratio={r:.3f} ok={int(ok[0])} "
                         f"xl_mem_ratio={mr:.3f} ok={int(ok[1])} time_exponent_L_XL={exponents[0]:.3f} "
                         f"mem_exponent_L_XL={exponents[1]:.3f} ok={int(ok[2])}")
    print()
    for line in lines:
        print(line)


def growth_of(name, input_job, a, b, table, inputs):
    """Growth of `name`'s figure from size a to b over the growth of its input, and the exponent."""
    input_growth = inputs[b][input_job] / inputs[a][input_job]
    value_growth = table[b, name] / table[a, name]
    return value_growth / input_growth, math.log(value_growth) / math.log(input_growth)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
