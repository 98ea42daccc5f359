#!/usr/bin/env bash
# Makes the reference host's end-to-end bench input: a VCD dump of the LFSR array of
# bench/icarus (2,816 flip-flops in 16 banks of LFSRs, a counter and a row of single-bit
# flip-flops), its flattened gate-level netlist as the host loads it (Yosys write_json after
# synth -flatten) and a project file that names the dump.
#
#   bench/icarus_dump.sh [OUT_DIR [CYCLES]]
#
# OUT_DIR defaults to ./icarus_bench; CYCLES (default 34,000, about 300 MB of dump, 8.7 KB a
# cycle) sets the length. Needs yosys, iverilog and vvp on the PATH; not run by CI. Then, for
# example:
#   taskset -c 2 /usr/bin/time -v build/tools/vante_run --no-progress -q \
#       --project OUT_DIR/lfsr_array.prj -o OUT_DIR/lfsr_array.saf OUT_DIR/lfsr_array.json
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-icarus_bench}"
cycles="${2:-34000}"
case "$cycles" in
    '' | *[!0-9]*) echo "icarus_dump.sh: CYCLES must be a whole number: $cycles" >&2; exit 2 ;;
esac
for tool in yosys iverilog vvp; do
    command -v "$tool" >/dev/null || { echo "icarus_dump.sh: $tool not found" >&2; exit 1; }
done
mkdir -p "$out"
out="$(cd "$out" && pwd)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The flip-flops keep the names of the registers they implement.
yosys -q -l "$work/yosys.log" -p "
    read_verilog $here/icarus/lfsr_array.v
    hierarchy -check -top lfsr_array
    proc
    flatten
    synth -flatten -top lfsr_array
    rename -wire -suffix _reg t:\$_DFF*
    check -assert
    tee -o $work/stat.txt stat
    write_json $out/lfsr_array.json
"
grep -E 'Number of cells|[$]_DFF' "$work/stat.txt"

iverilog -g2005 -Wall -o "$work/lfsr_array_tb.vvp" "$here/icarus/lfsr_array_tb.v" \
    "$here/icarus/lfsr_array.v"
vvp -n "$work/lfsr_array_tb.vvp" "+cycles=$cycles" "+vcd=$out/lfsr_array.vcd"

cat >"$out/lfsr_array.prj" <<PRJ
# The whole dump of the LFSR array, applied to the design root.
file lfsr_array.vcd type vcd
PRJ
ls -l "$out/lfsr_array.json" "$out/lfsr_array.vcd" "$out/lfsr_array.prj"
