#!/usr/bin/python3
"""The page of bench_export (bench_series' page: 10 series as 0.3 mm lines, axis titles, a
legend, A4 landscape) drawn by matplotlib from the same data file, written as PDF, SVG or PNG
(150 dpi) by the output file's extension.

    export_matplotlib.py DATA OUT.{pdf,svg,png} [--no-simplify]

--no-simplify turns matplotlib's path simplification off, so that it, like Corvix, keeps every
vertex that can change the drawing; by default it drops vertices it judges invisible. Prints a
line saying it was skipped when matplotlib is not installed."""
import sys

try:
    import matplotlib
except ImportError:
    print("matplotlib: skipped (python3-matplotlib is not installed)")
    sys.exit(0)
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

data, out = sys.argv[1], sys.argv[2]
if "--no-simplify" in sys.argv[3:]:
    matplotlib.rcParams["path.simplify"] = False
d = np.loadtxt(data)
mm = 1 / 25.4
fig = plt.figure(figsize=(297 * mm, 210 * mm), dpi=150)
ax = fig.add_axes([35 / 297, 30 / 210, 240 / 297, 150 / 210])
for k in range(1, 11):
    ax.plot(d[:, 0], d[:, k], linewidth=0.3 * mm * 72, antialiased=False, label="series %d" % k)
ax.set_xlim(0, 100)
ax.set_ylim(0, 12)
ax.set_xticks(range(0, 101, 10))
ax.set_yticks(range(0, 13))
ax.minorticks_on()
ax.grid(True, which="major", color="#008080", linewidth=0.4 * mm * 72)
ax.grid(True, which="minor", color="#c0c0c0", linewidth=0.1 * mm * 72)
ax.set_xlabel("x")
ax.set_ylabel("y")
ax.legend(loc="upper right")
fig.savefig(out, dpi=150)
