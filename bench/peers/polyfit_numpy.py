#!/usr/bin/env python3
"""numpy.polyfit of order 5 on the points bench_fit writes, timed around the call alone.

bench_fit runs it after its own measurement of the same fit, in the same session:
    polyfit_numpy.py --points FILE --coefficients a0,...,a5 --ours SECONDS
FILE holds n float64 x values followed by n float64 y values. The script prints numpy's
median and best time, the ratio to ours, and whether the coefficients agree to 8
significant digits. Without numpy it prints a line saying so and exits 0.
"""
import argparse
import sys
import time


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--points", required=True)
    ap.add_argument("--coefficients", required=True, help="ours, a0 first, comma-separated")
    ap.add_argument("--ours", type=float, required=True, help="our median time in seconds")
    ap.add_argument("--runs", type=int, default=15)
    args = ap.parse_args()
    try:
        import numpy as np
    except ImportError:
        print("numpy: not installed, polyfit comparison skipped "
              "(apt-get install python3-numpy)")
        return 0

    data = np.fromfile(args.points, dtype=np.float64)
    n = data.size // 2
    x, y = data[:n], data[n:]
    times = []
    for _ in range(args.runs):
        t0 = time.perf_counter()
        c = np.polyfit(x, y, 5)
        times.append(time.perf_counter() - t0)
    times.sort()
    median = times[len(times) // 2]
    theirs = c[::-1]  # a0 first, as ours
    ours = [float(v) for v in args.coefficients.split(",")]
    print(f"numpy {np.__version__} polyfit order 5, {n} points: "
          f"median {median * 1e3:.1f} ms, best {times[0] * 1e3:.1f} ms")
    print("numpy coefficients  (a0..a5): " + ",".join(repr(float(v)) for v in theirs))
    worst = 0.0
    for a, b in zip(ours, theirs):
        worst = max(worst, abs(a - b) / max(abs(b), 1e-300))
    agree = worst <= 5e-9
    print(f"largest relative difference {worst:.2e}: "
          f"{'agree' if agree else 'DO NOT agree'} to 8 significant digits")
    print(f"ratio numpy / corvix (medians): {median / args.ours:.2f}x")
    return 0 if agree else 1


if __name__ == "__main__":
    sys.exit(main())
