#!/usr/bin/env bash
# Rebuilds the bundled outputs of the sample design from its sources:
#   sample.json         flattened gate-level netlist (Yosys write_json after synth -flatten)
#   sample.vcd          VCD of the whole testbench run (every signal of the design instance)
#   sample_window.vcd   VCD of the same run, dumped only from 20 us to 35 us
# Needs yosys, iverilog and vvp on the PATH. Run from anywhere; writes beside this script.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"

for tool in yosys iverilog vvp; do
    command -v "$tool" >/dev/null || { echo "regenerate.sh: $tool not found" >&2; exit 1; }
done

# Leaves first, top last; the paths stay relative so the netlist's src attributes do too.
rtl=(rtl/sample_sync2.v rtl/sample_rst_sync.v rtl/sample_counter.v rtl/sample_crc8.v
     rtl/sample_fifo4.v rtl/sample_front.v rtl/sample_link.v rtl/sample_back.v rtl/sample_top.v)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# tribuf turns the "oe ? out : 1'bz" assignment into a tri-state buffer before synthesis
# (without it the high-impedance branch is optimised away). The renames give the flip-flops
# the names of the registers they implement and the tri-state buffer the name of its pin;
# all other gates keep Yosys's private names.
yosys -q -l "$work/yosys.log" -p "
    read_verilog ${rtl[*]}
    hierarchy -check -top sample_top
    proc
    flatten
    tribuf
    synth -flatten -top sample_top
    rename -wire -suffix _reg t:\$_DFF*
    rename -wire -suffix _tbuf t:\$_TBUF_
    check -assert
    tee -o $work/stat.txt stat
    write_json sample.json
"
grep -E 'Number of cells|[$]_' "$work/stat.txt"

iverilog -g2005 -Wall -o "$work/sample_tb.vvp" tb/sample_tb.v "${rtl[@]}"
# The testbench checks every answer that comes back; a run with failures stops the script.
for run in "+vcd=sample.vcd" "+vcd=sample_window.vcd +win_start_ns=20000 +win_end_ns=35000"; do
    # shellcheck disable=SC2086 # the plusargs of one run are split on purpose
    vvp -n "$work/sample_tb.vvp" $run | tee "$work/sim.log"
    grep -q 'failures 0$' "$work/sim.log"
done

# The simulator writes the wall-clock date into $date; a fixed text keeps the files identical
# from one run to the next.
for vcd in sample.vcd sample_window.vcd; do
    if [ "$(head -n 1 "$vcd")" = "\$date" ]; then
        sed -i '2s/.*/\tsample_tb/' "$vcd"
    fi
done

ls -l sample.json sample.vcd sample_window.vcd
