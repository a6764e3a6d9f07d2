#!/usr/bin/env bash
# Builds the benchmark in release mode and runs it. Inputs are made on the first
# run and kept in bench/out/inputs (about 530 MB, plus one sparse 2.25 GiB file
# that takes little disk); each run writes outputs of up to 2.3 GB there too,
# removed when the workload ends. Arguments go to the benchmark, e.g.
#   bash bench/run.sh --rounds 21 --only photos,small,tiny,motion
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh bench
echo "Building the benchmark in release mode in build/bench (about half a minute the first time)"
cmake --preset bench >/dev/null
cmake --build build/bench -j "$(nproc)" --target jpeg_to_pdf_bench >/dev/null

# Other work on the machine shows in the figures: the load is printed around them.
echo "Running the benchmark (the first run also makes its inputs in bench/out/inputs)"
echo "before: $(uptime)"
build/bench/bench/jpeg_to_pdf_bench --folder bench/out "$@"
echo "after: $(uptime)"
