#!/bin/sh
# corvix --export of bench_export's page (10 series x 100,000 points, A4 landscape, saved as a
# document first) to PNG at 150 dpi, PDF and SVG, each a whole process from the file to the
# picture, against gnuplot (cairo terminals) and matplotlib drawing the same numbers from a
# text file. Five runs each; prints every run, the median in seconds and the file sizes.
# Then corvix alone on the same page with 10 x 1,000,000 points (the peers too with
# PEERS_AT_1M=1; they take minutes there).
#   bench/peers/export_peers.sh [bench_export] [corvix]
#     (default build-bench/bench/bench_export and build-bench/corvix, as `make bench` builds)
# A peer that is not installed is skipped with a line that says so. Files go to
# ${TMPDIR:-/tmp}/corvix_export_* for looking at.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../..
bench=${1:-$root/build-bench/bench/bench_export}
corvix=${2:-$root/build-bench/corvix}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export FONTCONFIG_FILE=${FONTCONFIG_FILE:-$root/tests/fonts.conf}
tmp=${TMPDIR:-/tmp}
python=/usr/bin/python3

have_gnuplot=1
command -v gnuplot >/dev/null 2>&1 || have_gnuplot=0
have_mpl=1
$python -c "import matplotlib" 2>/dev/null || have_mpl=0

# Runs "$@" five times; prints the times and their median, and the size of the file $out.
timed() {
  name=$1; shift
  times=""
  for i in 1 2 3 4 5; do
    rm -f "$out"
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || { echo "$name: failed"; return 0; }
    end=$(date +%s.%N)
    times="$times $(echo "$end - $start" | bc -l)"
  done
  median=$(printf '%s\n' $times | sort -n | sed -n 3p)
  printf '%-34s median %7.3f s   runs:%s   %s bytes\n' "$name" "$median" \
    "$(printf ' %.3f' $times)" "$(stat -c %s "$out")"
}

run_points() {
  points=$1; peers=$2
  set -- $("$bench" --write "$points")
  doc=$1; data=$2
  echo "== 10 x $points points: $doc ($(stat -c %s "$doc") bytes), $data ($(stat -c %s "$data") bytes)"
  for fmt in png pdf svg; do
    out=$tmp/corvix_export_corvix_$points.$fmt
    timed "corvix --export $fmt" "$corvix" --export "$out" --dpi 150 "$doc"
    [ "$peers" = 1 ] || continue
    if [ $have_gnuplot = 1 ]; then
      out=$tmp/corvix_export_gnuplot_$points.$fmt
      case $fmt in svg) term=svg ;; *) term=${fmt}cairo ;; esac
      timed "gnuplot $term" gnuplot -e "data='$data'; out='$out'; fmt='$fmt'" \
        "$here/export_gnuplot.gp"
    else
      echo "gnuplot: skipped (gnuplot is not installed)"
    fi
    if [ $have_mpl = 1 ]; then
      out=$tmp/corvix_export_matplotlib_$points.$fmt
      timed "matplotlib $fmt" $python "$here/export_matplotlib.py" "$data" "$out"
      out=$tmp/corvix_export_matplotlib_full_$points.$fmt
      timed "matplotlib $fmt, no simplify" $python "$here/export_matplotlib.py" "$data" "$out" \
        --no-simplify
    else
      echo "matplotlib: skipped (python3-matplotlib is not installed)"
    fi
  done
}

run_points 100000 1
run_points 1000000 "${PEERS_AT_1M:-0}"
