#!/usr/bin/python3
"""Reference readers for the data benchmark (bench/bench_data.cpp).

Times, in this process and around the reading call alone, numpy.loadtxt and pandas.read_csv
(C engine) on the CSV file that bench_data writes, and plain reading of the file as the floor.
A module that is not installed is skipped with a line that says so; nothing is installed.

    /usr/bin/python3 read_csv_peers.py [--csv PATH] [--repeat N]
    /usr/bin/python3 read_csv_peers.py --one pandas     # one read, for /usr/bin/time -v
"""
import argparse
import os
import sys
import tempfile
import time

DEFAULT_CSV = os.environ.get(
    "CORVIX_BENCH_CSV", os.path.join(tempfile.gettempdir(), "corvix_bench_1m_x5.csv"))
ROWS, COLUMNS = 1_000_000, 5


def read_floor(path):
    with open(path, "rb") as f:
        while f.read(1 << 20):
            pass
    return ROWS


def read_numpy(path):
    import numpy
    a = numpy.loadtxt(path, delimiter=",", dtype=numpy.float64)
    return a.shape[0]


def read_pandas(path):
    import pandas
    frame = pandas.read_csv(path, header=None, engine="c")
    return frame.shape[0]


READERS = {
    "floor": (read_floor, None, None),
    "numpy": (read_numpy, "numpy", "python3-numpy"),
    "pandas": (read_pandas, "pandas", "python3-pandas"),
}


def available(module):
    if module is None:
        return True
    try:
        __import__(module)
        return True
    except ImportError:
        return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--csv", default=DEFAULT_CSV)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--one", choices=sorted(READERS))
    args = parser.parse_args()
    if not os.path.exists(args.csv):
        print(f"{args.csv} does not exist: run `bench_data --write-csv` first", file=sys.stderr)
        return 1
    size_mb = os.path.getsize(args.csv) / 1e6
    names = [args.one] if args.one else list(READERS)
    for name in names:
        reader, module, package = READERS[name]
        if not available(module):
            print(f"{name}: skipped, the Python module '{module}' is not installed "
                  f"(Debian package {package})")
            continue
        best = None
        for _ in range(1 if args.one else args.repeat):
            start = time.perf_counter()
            rows = reader(args.csv)
            elapsed = time.perf_counter() - start
            if rows != ROWS:
                print(f"{name}: read {rows} rows, expected {ROWS}", file=sys.stderr)
                return 1
            best = elapsed if best is None else min(best, elapsed)
        print(f"{name}: {best * 1000:.0f} ms ({size_mb / best:.0f} MB/s, best of "
              f"{1 if args.one else args.repeat})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
