#!/bin/sh
# The import benchmark against its references, each measured in a process of its own for
# peak memory (/usr/bin/time -v), then the in-process times.
#   bench/peers/run_peers.sh [path of bench_data]   (default build-bench/bench/bench_data)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-$here/../../build-bench/bench/bench_data}
csv=$("$bench" --write-csv)
echo "file: $csv ($(stat -c %s "$csv") bytes)"
peak() { /usr/bin/time -v "$@" 2>&1 | sed -n 's/^\s*Maximum resident set size (kbytes): /  peak kB: /p'; }
echo "corvix import + GetPoints of every column:"; "$bench" --import-once; peak "$bench" --import-once
for reader in floor numpy pandas; do
  echo "$reader:"; /usr/bin/python3 "$here/read_csv_peers.py" --csv "$csv" --one "$reader"
  if /usr/bin/python3 "$here/read_csv_peers.py" --csv "$csv" --one "$reader" | grep -q skipped; then
    continue
  fi
  peak /usr/bin/python3 "$here/read_csv_peers.py" --csv "$csv" --one "$reader"
done
echo "in-process times:"
/usr/bin/python3 "$here/read_csv_peers.py" --csv "$csv"
"$bench" --benchmark_filter='ReadFileFloor|ImportCsv'
