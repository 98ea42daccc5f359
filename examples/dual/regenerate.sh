#!/usr/bin/env bash
# Rebuilds the outputs of the two-domain example design from its sources:
#   dd_hier.json           netlist kept hierarchical (synth -nofsm, no -flatten)
#   dd_hier_flat.json      the same netlist flattened by Yosys (read back and flatten)
#   dd_flat.json           flattened netlist (synth -flatten -nofsm)
#   dd_rtl_icarus.vcd      RTL simulation with Icarus
#   dd_rtl_verilator.vcd   RTL simulation with Verilator
#   dd_gate.vcd            gate-level simulation with Icarus of dd_flat.json's netlist, written
#                          with write_verilog -norename and Yosys's simulation cells
# Needs yosys, iverilog, vvp and verilator on the PATH. Writes beside this script.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"

for tool in yosys iverilog vvp verilator; do
    command -v "$tool" >/dev/null || { echo "regenerate.sh: $tool not found" >&2; exit 1; }
done
simcells="$(dirname "$(command -v yosys)")/../share/yosys/simcells.v"

rtl=(rtl/dd_sync2.v rtl/dd_mem.v rtl/dd_par.v rtl/dd_io.v rtl/dd_top.v)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# tribuf keeps the "oe ? out : 1'bz" assignment as a tri-state buffer; -nofsm keeps every
# register's bits as the RTL has them.
yosys -q -p "
    read_verilog ${rtl[*]}
    hierarchy -check -top dd_top
    proc
    tribuf
    synth -nofsm -top dd_top
    check -assert
    write_json dd_hier.json
"
yosys -q -p "
    read_json dd_hier.json
    hierarchy -top dd_top
    flatten
    write_json dd_hier_flat.json
"
yosys -q -p "
    read_verilog ${rtl[*]}
    hierarchy -check -top dd_top
    proc
    tribuf
    synth -flatten -nofsm -top dd_top
    check -assert
    write_json dd_flat.json
    write_verilog -norename -noattr $work/dd_gate.v
"

iverilog -g2005 -o "$work/rtl.vvp" tb/dd_tb.v "${rtl[@]}"
vvp -n "$work/rtl.vvp" +vcd=dd_rtl_icarus.vcd >/dev/null
iverilog -g2005 -o "$work/gate.vvp" tb/dd_tb.v "$work/dd_gate.v" "$simcells"
vvp -n "$work/gate.vvp" +vcd=dd_gate.vcd >/dev/null
verilator --binary --trace -Wno-fatal -Wno-WIDTH --top-module dd_tb -Mdir "$work/obj" tb/dd_tb.v \
    "${rtl[@]}" >/dev/null
"$work/obj/Vdd_tb" +vcd=dd_rtl_verilator.vcd >/dev/null

# The simulators write the wall-clock date into $date; a fixed text keeps the files identical
# from one run to the next.
for vcd in dd_rtl_icarus.vcd dd_gate.vcd dd_rtl_verilator.vcd; do
    sed -i '/^\$date/,/\$end/{/^\$date/!{/\$end/!d}}' "$vcd"
    sed -i 's/^\(\s*\$date\).*\$end/\1 $end/' "$vcd"
done
ls -l dd_*.json dd_*.vcd
