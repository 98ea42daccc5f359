#!/usr/bin/env bash
# End-to-end tests of vante_run on the two-domain example design (examples/dual/): its netlist
# kept hierarchical loads as its flattened form; RTL dumps of Icarus and Verilator and a gate-level
# dump of its own netlist give values to the terminals they name; named and unnamed generate
# blocks match in the form of either simulator.
#   examples_test.sh <vante_run> <case>     cases: hierarchy rtl gate generate window coverage
set -uo pipefail

source "$(dirname "$0")/e2e_common.sh" "$@"
dual=$root/examples/dual

# run <name> <args...>: runs the tool, which must succeed, with its output in <name>.out/.err.
run() {
    local name=$1
    shift
    "$tool" -q --no-progress "$@" >"$name.out" 2>"$name.err"
    local status=$?
    if [ "$status" -ne 0 ]; then
        fail "$name: exit status $status"
        sed 's/^/    /' "$name.err" >&2
    fi
}

# expect <name> <out|err|""> <text>: the run's output (or, with "", the file name) holds text.
expect() {
    local file=$1.$2
    [ -n "$2" ] || file=$1
    if ! grep -qF -- "$3" "$file"; then
        fail "$file does not hold \"$3\""
        sed 's/^/    /' "$file" >&2
    fi
}

# line <saf> <name> <text>: the signal line of a name (as the file writes it, indented) is text.
line() {
    local got
    got=$(grep -F -- "$2 " "$1" | grep -v '^#' | head -1)
    [ "$got" = "$3" ] || fail "$1: line of \"$2\" is \"$got\", expected \"$3\""
}

case "$case_name" in
hierarchy)
    # The same activity, signal for signal, from the hierarchical and the flattened netlist.
    run hier --vcd "$dual/dd_rtl_icarus.vcd" -o hier.saf "$dual/dd_hier.json"
    run flat --vcd "$dual/dd_rtl_icarus.vcd" -o flat.saf "$dual/dd_hier_flat.json"
    if ! diff <(grep -v '^# \(Signal Activity File Name\|Created\)' hier.saf | sort) \
              <(grep -v '^# \(Signal Activity File Name\|Created\)' flat.saf | sort) >diff.txt; then
        fail "the hierarchical and the flattened netlist give different files"
        head -20 diff.txt >&2
    fi
    ;;
rtl)
    # Icarus: every register and pin it dumped has values; it does not dump memories, so the 8
    # words of 4 bits of u_mem stay without.
    run icarus --vcd "$dual/dd_rtl_icarus.vcd" -o icarus.saf "$dual/dd_hier.json"
    expect icarus out "Unmatched names (no value from any input file): 32 pins and registers"
    if grep -A8 'Unmatched names' icarus.out | tail -n +2 | grep -v '^    \.\.\.' |
        grep -qv '^    dd_top|u_mem|mem\['; then
        fail "icarus: a name other than a memory word is unmatched"
        grep -A9 'Unmatched names' icarus.out >&2
    fi
    # The clocks, counted by hand over the 642 ns of the dump: clk_a toggles every 5 ns from
    # 5 ns (128 changes, 64 high halves of 5 ns), clk_b every 7 ns from 7 ns (91 changes, 45 high
    # halves of 7 ns and the last 5 ns).
    line icarus.saf clk_a " clk_a 0x3 1.99377e+08 0.498442;"
    line icarus.saf clk_b " clk_b 0x3 1.41745e+08 0.498442;"
    # The register with an escaped name, and registers inside instances.
    grep -q '^ err\$flag 0x3 ' icarus.saf || fail "icarus: err\$flag has no value"
    grep -q '^  meta_q 0x3 ' icarus.saf || fail "icarus: u_we_sync|meta_q has no value"
    # Verilator dumps the memory too: every register and pin has values.
    run verilator --vcd "$dual/dd_rtl_verilator.vcd" -o verilator.saf "$dual/dd_hier.json"
    expect verilator out "Unmatched names (no value from any input file): 0 pins and registers"
    ;;
gate)
    # A gate-level dump of the netlist itself: at least 95 % of its terminals get values. Here all
    # of them do: the one-bit nets that synthesis names "n[0:0]" take their scalar changes.
    run gate --vcd "$dual/dd_gate.vcd" -o gate.saf "$dual/dd_flat.json"
    expect gate out "Unmatched names (no value from any input file): 0 pins and registers"
    expect gate out "With simulation values:         139 of 139 (100.0%)"
    share=$(sed -n 's/^  With simulation values: *\([0-9]*\) of \([0-9]*\) .*/\1 \2/p' gate.out)
    if ! awk -v s="$share" 'BEGIN { split(s, x, " "); exit !(x[2] > 0 && x[1] >= 0.95 * x[2]) }'; then
        fail "gate: only $share terminals have values"
    fi
    ;;
generate)
    # p_q of g_par[1] is 1 from 1 ns to 3 ns of a 4 ns dump (2 changes: 5e8/s, 0.5); all_q of
    # the unnamed block genblk2 is 1 for its last ns (1 change: 2.5e8/s, 0.25). Icarus shows the
    # blocks as named blocks, Verilator as modules.
    for simulator in icarus verilator; do
        run "$simulator" --vcd "$data/generate_$simulator.vcd" -o "$simulator.saf" \
            "$dual/dd_hier.json"
        line "$simulator.saf" "par[1]" "  par[1] 0x3 5e+08 0.5;"
        line "$simulator.saf" "all" "  all 0x3 2.5e+08 0.25;"
    done
    ;;
window)
    # From 100 ns to 300 ns: clk_a changes at every multiple of 5 ns in the window, ends
    # included (41 changes in 200 ns), high half the time; clk_b changes at the multiples of 7
    # from 105 to 294 (28 changes), high for 14 of its 7 ns halves (98 ns).
    run window --window 100ns 300ns --vcd "$dual/dd_rtl_icarus.vcd" -o window.saf \
        "$dual/dd_hier.json"
    expect window out "| 100 ns     | 300 ns   |"
    line window.saf clk_a " clk_a 0x3 2.05e+08 0.5;"
    line window.saf clk_b " clk_b 0x3 1.4e+08 0.49;"
    # A window needs files of the command line to apply to, and two values.
    for args in "--window 1us 2us --saf x.saf" "--window 1us --vcd x.vcd" \
        "--window 1us 2us --vcd x.vcd --project p.prj"; do
        # shellcheck disable=SC2086 # the words of one case are split on purpose
        "$tool" $args "$dual/dd_hier.json" >usage.out 2>usage.err
        status=$?
        [ "$status" -eq 2 ] || fail "\"$args\": exit status $status, expected 2"
        grep -q -- "--window" usage.err || fail "\"$args\": the error does not name --window"
    done
    ;;
coverage)
    # unknown_we.vcd matches clk_a (it toggles) and we (x throughout); foreign.vcd matches
    # nothing. A file of the name-matching files' name in the working directory stays as it was.
    echo "mine" >vante_vcd_no_data_list.txt
    run coverage --vcd "$data/unknown_we.vcd" --vcd "$data/foreign.vcd" --json coverage.json \
        --name-matching-files matching --no-output "$dual/dd_hier.json"
    expect coverage out "    from f1 $data/unknown_we.vcd: 1 of 139 (0.7%)"
    expect coverage out "    from f2 $data/foreign.vcd: 0 of 139 (0.0%)"
    expect coverage err "warning: $data/unknown_we.vcd gave values to only 1 of 139 (0.7%) signals of the design: is it this design's simulation?"
    expect coverage err "warning: $data/foreign.vcd gave values to none of the design's 139 signals: is it this design's simulation?"
    expect coverage out "  Matched names whose value stayed unknown (x) throughout: 1"
    expect coverage out "    dd_top|we"
    # we is listed as matched, not among the 74 pins and registers without a value otherwise.
    expect coverage out "Unmatched names (no value from any input file): 73 pins and registers"
    [ "$(cat vante_vcd_no_data_list.txt)" = mine ] || fail "coverage: the file in the working directory changed"
    [ ! -e vante_vcd_unmatched_names_list.txt ] || fail "coverage: a name-matching file was left in the working directory"
    for file in vante_vcd_unmatched_names_list.txt vante_vcd_no_data_list.txt \
        vante_vcd_unmatched_names_summary.txt; do
        [ -f "matching/$file" ] || fail "coverage: matching/$file was not written"
    done
    # The files are those of the last VCD file: foreign.vcd matched no pin of the 18 + 11 + 1.
    grep -qx "PIN_OTERMS_UNMATCHED	30" matching/vante_vcd_unmatched_names_summary.txt ||
        fail "coverage: the summary file does not count 30 unmatched pins"
    expect coverage.json "" "\"signals\": 139,"
    expect coverage.json "" "\"signals_with_values\": 1"
    expect coverage.json "" "\"matched_unknown\": ["
    # A name the Signal Activity File cannot carry is named on the console.
    run semicolon --vcd "$data/semicolon.vcd" -o semicolon.saf "$data/semicolon.json"
    expect semicolon err "warning: the Signal Activity File cannot carry the name semi|a;b"
    grep -q '^ c 0x3 1e+08 0.5;' semicolon.saf || fail "semicolon: c has not its value"
    # A window past the end of the dump (642 ns).
    run late --window 1us 2us --vcd "$dual/dd_rtl_icarus.vcd" --no-output "$dual/dd_hier.json"
    expect late err "warning: the window of $dual/dd_rtl_icarus.vcd starts at 1000 ns, after the file's last time stamp (642 ns)"
    ;;
*)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac

finish
