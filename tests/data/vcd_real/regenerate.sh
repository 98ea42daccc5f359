#!/usr/bin/env bash
# Remakes the simulator dumps of this directory from the designs in src/:
#   forms_icarus.vcd       src/forms.v by Icarus Verilog (iverilog, vvp)
#   forms_sv_icarus.vcd    src/forms_sv.sv by Icarus Verilog in SystemVerilog mode (-g2012)
#   forms_verilator.vcd    src/forms.v by Verilator (--binary --trace)
#   counter_yosys.vcd      src/counter.v by Yosys's own simulator (sim -vcd, 8 clocks)
#   ascending_ghdl.vcd     src/ascending.vhd by GHDL (--vcd, 100 ns)
# sv_types_hand.vcd is written by hand: it holds the SystemVerilog variable and scope kinds that
# none of these simulators writes. The date lines of the dumps are fixed afterwards, so a rerun
# changes a file only when the simulator writes something else. Needs the four simulators on the
# PATH; writes beside this script.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"
for tool in iverilog vvp verilator yosys ghdl; do
    command -v "$tool" >/dev/null || { echo "regenerate.sh: $tool not found" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The date of a dump is the only part that changes from run to run.
fix_date() {
    sed -i '/^\$date/,/\$end/c\$date\n   (date removed)\n$end' "$1"
}

(cd "$work" && iverilog -o forms.vvp "$here/src/forms.v" && vvp -n forms.vvp >/dev/null)
mv "$work/forms.vcd" forms_icarus.vcd
fix_date forms_icarus.vcd

(cd "$work" && iverilog -g2012 -o forms_sv.vvp "$here/src/forms_sv.sv" &&
    vvp -n forms_sv.vvp >/dev/null)
mv "$work/forms_sv.vcd" forms_sv_icarus.vcd
fix_date forms_sv_icarus.vcd

(cd "$work" && verilator --binary --trace -Wno-fatal -Wno-LITENDIAN --top-module forms -o forms_sim \
    "$here/src/forms.v" >/dev/null && ./obj_dir/forms_sim >/dev/null)
mv "$work/forms.vcd" forms_verilator.vcd

(cd "$work" && yosys -q -p "read_verilog $here/src/counter.v; prep -top counter;
    sim -clock clk -n 8 -vcd counter_yosys.vcd")
mv "$work/counter_yosys.vcd" counter_yosys.vcd

(cd "$work" && ghdl -a --std=08 "$here/src/ascending.vhd" && ghdl -e --std=08 ascending &&
    ghdl -r --std=08 ascending --vcd=ascending_ghdl.vcd --stop-time=100ns >/dev/null)
mv "$work/ascending_ghdl.vcd" ascending_ghdl.vcd
fix_date ascending_ghdl.vcd
