#!/usr/bin/env bash
# Rebuilds the bundled outputs of the clocks example from its sources:
#   clocks.json        flattened gate-level netlist (Yosys write_json after synth -flatten)
#   clocks.vcd         VCD of the testbench run, every signal of the design instance
#   clocks_part.vcd    VCD of the same run, only clk_a, din and a_q
# Needs yosys, iverilog and vvp on the PATH. Run from anywhere; writes beside this script.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"

for tool in yosys iverilog vvp; do
    command -v "$tool" >/dev/null || { echo "regenerate.sh: $tool not found" >&2; exit 1; }
done

# The renames give the flip-flops the names of the registers they implement.
yosys -q -p "
    read_verilog rtl/clocks_top.v
    synth -flatten -top clocks_top
    rename -wire -suffix _reg t:\$_DFF*
    check -assert
    write_json clocks.json
"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
iverilog -g2005 -Wall -o "$work/clocks_tb.vvp" tb/clocks_tb.v rtl/clocks_top.v
vvp -n "$work/clocks_tb.vvp" +vcd=clocks.vcd >/dev/null
vvp -n "$work/clocks_tb.vvp" +vcd=clocks_part.vcd +part >/dev/null

# The simulator writes the wall-clock date into $date; a fixed text keeps the files identical
# from one run to the next.
for vcd in clocks.vcd clocks_part.vcd; do
    if [ "$(head -n 1 "$vcd")" = "\$date" ]; then
        sed -i '2s/.*/\tclocks_tb/' "$vcd"
    fi
done
ls -l clocks.json clocks.vcd clocks_part.vcd
