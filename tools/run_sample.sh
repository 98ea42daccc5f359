#!/usr/bin/env bash
# Sets up a fresh machine, builds the reference host program vante_run in release mode and runs
# the signal-activity analysis of the bundled sample design (examples/sample/) from its project
# file: both VCD dumps of the testbench, averaged. Prints the simulation-files report and a
# summary, and writes the resulting Signal Activity File to the path it prints at the end.
#   tools/run_sample.sh [output.saf]     default: build-sample/sample_top.saf
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
build="$root/build-sample"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTE_BUILD_TESTS=OFF >/dev/null
# Quiet unless the build fails: then its whole output is shown.
if ! log=$(cmake --build "$build" --target vante_run -j "$(nproc)" 2>&1); then
    echo "$log" >&2
    exit 1
fi
output=$(realpath -m "${1:-$build/sample_top.saf}")
# From the root of the tree, so that the report names the sample's files by their short paths.
cd "$root"
sample=examples/sample
"$build/tools/vante_run" --project "$sample/sample.prj" --settings "$sample/sample.ini" \
    --output "$output" "$sample/sample.json"
echo "Signal Activity File: $output"
