#!/bin/sh
# bench_series' page against its peers, each a whole process from the data file to the PNG:
# Corvix (bench_series --once), gnuplot (pngcairo) and matplotlib (Agg, with and without its
# path simplification). Five runs each; prints every run and the median in seconds.
#   bench/peers/series_peers.sh [path of bench_series]   (default build-bench/bench/bench_series)
# A peer that is not installed is skipped with a line that says so. Pictures go to
# ${TMPDIR:-/tmp}/corvix_series_*.png for looking at.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-$here/../../build-bench/bench/bench_series}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export FONTCONFIG_FILE=${FONTCONFIG_FILE:-$here/../../tests/fonts.conf}
tmp=${TMPDIR:-/tmp}
data=$("$bench" --write-data)
echo "data: $data ($(stat -c %s "$data") bytes)"

# Runs "$@" five times; prints the times and their median.
timed() {
  name=$1; shift
  times=""
  for i in 1 2 3 4 5; do
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    times="$times $(echo "$end - $start" | bc -l)"
  done
  median=$(printf '%s\n' $times | sort -n | sed -n 3p)
  printf '%-28s median %.3f s   runs:%s\n' "$name" "$median" "$(printf ' %.3f' $times)"
}

timed "corvix" "$bench" --once "$data" "$tmp/corvix_series_corvix.png"
if command -v gnuplot >/dev/null 2>&1; then
  timed "gnuplot pngcairo" gnuplot -e "data='$data'; out='$tmp/corvix_series_gnuplot.png'" \
    "$here/series_gnuplot.gp"
else
  echo "gnuplot: skipped (gnuplot is not installed)"
fi
if /usr/bin/python3 -c "import matplotlib" 2>/dev/null; then
  timed "matplotlib Agg" /usr/bin/python3 "$here/series_matplotlib.py" "$data" \
    "$tmp/corvix_series_matplotlib.png"
  timed "matplotlib Agg, no simplify" /usr/bin/python3 "$here/series_matplotlib.py" "$data" \
    "$tmp/corvix_series_matplotlib_full.png" --no-simplify
else
  echo "matplotlib: skipped (python3-matplotlib is not installed)"
fi
