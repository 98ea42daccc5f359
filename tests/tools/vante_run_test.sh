#!/usr/bin/env bash
# End-to-end tests of the reference host program vante_run on the bundled sample and on bad
# inputs: exit status, the messages on standard error, and the written Signal Activity File
# compared with its golden file (the lines of path, date and version masked).
#   vante_run_test.sh <vante_run> <case>     cases: usage sample_vcd sample_project round_trip
#                                            bad_inputs bad_input_table clock_road clock_road_bad tbl
#                                            transient_current
# VANTE_UPDATE_GOLDEN=1 rewrites the golden files instead of comparing; review the diff.
set -uo pipefail

source "$(dirname "$0")/e2e_common.sh" "$@"
sample=$root/examples/sample

# run <name> <expected status> <args...>: runs the tool with stdout and stderr in files named
# after the run; a status of 128 or more (a signal) is always a failure.
run() {
    local name=$1 expected=$2
    shift 2
    "$tool" "$@" >"$name.out" 2>"$name.err"
    local status=$?
    if [ "$status" -ge 128 ]; then
        fail "$name: the program crashed (status $status)"
        sed 's/^/    /' "$name.err" >&2
    elif [ "$status" -ne "$expected" ]; then
        fail "$name: exit status $status, expected $expected"
        sed 's/^/    /' "$name.err" >&2
    fi
}

# expect <name> <out|err> <text>: the run's output holds the text.
expect() {
    if ! grep -qF -- "$3" "$1.$2"; then
        fail "$1: std$2 does not hold \"$3\""
        sed 's/^/    /' "$1.$2" >&2
    fi
}

# expect_not <name> <out|err> <text>
expect_not() {
    if grep -qF -- "$3" "$1.$2"; then
        fail "$1: std$2 holds \"$3\""
    fi
}

# expect_file_line <file> <line>: the file has the line.
expect_file_line() {
    grep -qxF -- "$2" "$1" || fail "$1 has no line \"$2\""
}

# A written file with the lines that change from run to run masked.
masked() {
    sed -e 's/^# Signal Activity File Name: .*/# Signal Activity File Name: <masked>/' \
        -e 's/^# Created On: .*/# Created On: <masked>/' \
        -e 's/^# Created By: .*/# Created By: <masked>/' "$1"
}

# golden <file> <golden file name>
golden() {
    local expected=$here/golden/$2
    if [ ! -f "$1" ]; then
        fail "$1 was not written"
        return
    fi
    if [ "${VANTE_UPDATE_GOLDEN:-0}" = 1 ]; then
        mkdir -p "$here/golden"
        masked "$1" >"$expected"
        echo "rewrote $expected"
        return
    fi
    if ! masked "$1" | diff -u "$expected" - >"$1.diff"; then
        fail "$1 differs from golden/$2"
        head -40 "$1.diff" >&2
    fi
}

# check_scalar <saf> <pin> <VCD identifier code>: the pin's toggle rate and static probability in
# the SAF equal those counted in the sample's dump (transitions between 0 and 1 per second, and
# the fraction of time at 1, over the whole dump), to the five digits the file keeps.
check_scalar() {
    local counted written
    counted=$(awk -v code="$3" '
        /^#/ { t = substr($0, 2) + 0; if (v == "1") high += t - last; last = t; next }
        length($0) >= 2 && substr($0, 2) == code && substr($0, 1, 1) ~ /[01xz]/ {
            c = substr($0, 1, 1)
            if ((v == "0" || v == "1") && (c == "0" || c == "1") && c != v) n++
            v = c }
        END { printf "%.6e %.6e\n", n / (last * 1e-12), high / last }' "$sample/sample.vcd")
    written=$(awk -v name="$2" '$1 == name { sub(";", "", $4); print $3, $4 }' "$1")
    if ! awk -v a="$counted" -v b="$written" 'BEGIN {
            split(a, x, " "); split(b, y, " ")
            if (y[1] == "" || y[2] == "") exit 1
            for (i = 1; i <= 2; ++i) { d = x[i] - y[i]; if (d < 0) d = -d
                if (d > 1e-5 * (x[i] < 0 ? -x[i] : x[i]) + 1e-9) exit 1 }
        }'; then
        fail "$1: $2 is \"$written\", the dump shows \"$counted\""
    fi
}

case "$case_name" in
usage)
    run help 0 --help
    expect help out "Usage: vante_run [options] NETLIST.json"
    run no_arguments 2
    expect no_arguments err "no netlist given"
    run unknown_option 2 --frobnicate "$sample/sample.json"
    expect unknown_option err "unknown option --frobnicate"
    run no_files 2 "$sample/sample.json"
    expect no_files err "no simulation files"
    run missing_value 2 "$sample/sample.json" --vcd
    expect missing_value err "option --vcd needs a value"
    run two_netlists 2 --vcd x.vcd a.json b.json
    # One version everywhere: --version and the header of a written file show the same text.
    run version 0 --version
    version=$(sed -n 's/^vante_run //p' version.out)
    [ -n "$version" ] || fail "version: no version text"
    run versioned 0 -q --vcd "$sample/sample.vcd" -o versioned.saf "$sample/sample.json"
    expect_file_line versioned.saf "# Created By: \"$version\""
    ;;
sample_vcd)
    run sample 0 --vcd "$sample/sample.vcd" -o sample.saf "$sample/sample.json"
    expect sample err "Info (222002): Starting scan of VCD file $sample/sample.vcd"
    expect sample err "Info (221012): Created Signal Activity File $work/sample.saf"
    expect_not sample err "Error ("
    expect sample out "; Power Simulation Files"
    expect sample out "Activity summary of sample_top"
    golden sample.saf sample_vcd.saf.golden
    # The values agree with the activity that the dump shows, counted here on its own.
    check_scalar sample.saf clk_a '!'
    check_scalar sample.saf clk_b '"'
    check_scalar sample.saf rst_n '%'
    check_scalar sample.saf din_valid '$'
    # Without -o the file is named after the design root, in the current directory.
    run default_output 0 -q --vcd "$sample/sample.vcd" "$sample/sample.json"
    [ -f sample_top.saf ] || fail "default_output: sample_top.saf was not written"
    expect_not default_output err "Info ("
    # Glitch filtering by fan-out delay runs on the reference device.
    run glitch_filtering 0 --glitch-filtering --vcd "$sample/sample.vcd" -o glitch.saf \
        "$sample/sample.json"
    expect_not glitch_filtering err "Warning (221026)"
    [ -f glitch.saf ] || fail "glitch_filtering: glitch.saf was not written"
    ;;
sample_project)
    run project 0 --project "$sample/sample.prj" --settings "$sample/sample.ini" -o project.saf \
        "$sample/sample.json"
    expect project err "Info (222002): Starting scan of VCD file $sample/sample_window.vcd (20000 ns to 35000 ns)"
    expect project out "$sample/sample_window.vcd"
    expect_not project err "Error ("
    golden project.saf sample_project.saf.golden
    # One file in two entries, quoted words, a rooted entity: two records with their own windows.
    run same_file 0 -q --project "$data/same_file.prj" --no-output "$sample/sample.json"
    expect same_file out "| f1 | $sample/sample.vcd | VCD       | sample_top | N/A        | N/A "
    expect same_file out "| f2 | $sample/sample.vcd | VCD       | sample_top | 0 ns       | 30000 ns "
    ;;
round_trip)
    # The written file read back as the only input writes the same file again.
    run first 0 --vcd "$sample/sample.vcd" -o first.saf "$sample/sample.json"
    run second 0 --saf first.saf -o second.saf "$sample/sample.json"
    expect second err "Info (221001): Finished reading Signal Activity File $work/first.saf"
    expect_not second err "Error ("
    if ! diff <(masked first.saf) <(masked second.saf) >round_trip.diff; then
        fail "second.saf differs from first.saf"
        head -40 round_trip.diff >&2
    fi
    ;;
bad_inputs)
    json=$sample/sample.json
    run missing_netlist 1 --vcd "$sample/sample.vcd" no_such.json
    expect missing_netlist err "no_such.json: cannot open the netlist"
    run bad_json 1 --vcd "$sample/sample.vcd" "$data/truncated_bad.json"
    expect bad_json err "truncated_bad.json: not JSON"
    run missing_vcd 1 --vcd no_such.vcd -o missing_vcd.saf "$json"
    expect missing_vcd err "Error (222005): VCD file no_such.vcd was not found"
    [ ! -e missing_vcd.saf ] || fail "missing_vcd: a Signal Activity File was written"
    run missing_vcd_warned 0 --continue-on-missing --vcd no_such.vcd "$json"
    expect missing_vcd_warned err "Warning (222006): VCD file no_such.vcd was not found."
    run broken_vcd 1 --vcd "$data/broken_bad.vcd" -o broken_vcd.saf "$json"
    expect broken_vcd err "Error (222008)"
    expect broken_vcd err "Error (222011)"
    expect broken_vcd out "The analysis failed"
    [ ! -e broken_vcd.saf ] || fail "broken_vcd: a Signal Activity File was written"
    run missing_saf 1 --saf no_such.saf "$json"
    expect missing_saf err "Error (221002): Signal Activity File $work/no_such.saf is specified"
    run bad_saf 1 --saf "$data/version_bad.saf" "$json"
    expect bad_saf err "Error (221010): Unsupported file format version found on line 2"
    run missing_project 1 --project no_such.prj "$json"
    expect missing_project err "no_such.prj:0: cannot read the project file"
    run bad_entry 1 --project "$data/entry_bad.prj" "$json"
    expect bad_entry err "entry_bad.prj:3: unknown word \"typ\""
    run bad_assignment 1 --project "$data/assignment_bad.prj" "$json"
    expect bad_assignment err "assignment_bad.prj:3:"
    run bad_window 1 --project "$data/window_bad.prj" "$json"
    expect bad_window err "window_bad.prj:2: the window ends before it starts"
    run bad_entity 1 --project "$data/entity_bad.prj" "$json"
    expect bad_entity err "Error (221022)"
    run saf_window 1 --project "$data/saf_window_bad.prj" "$json"
    expect saf_window err "Error (221024)"
    run bad_settings 1 --settings "$data/settings_bad.ini" --vcd "$sample/sample.vcd" "$json"
    expect bad_settings err "settings_bad.ini:2: not a setting"
    run missing_settings 1 --settings no_such.ini --vcd "$sample/sample.vcd" "$json"
    expect missing_settings err "no_such.ini: cannot read the settings file"
    run directory_settings 1 --settings "$data" --vcd "$sample/sample.vcd" "$json"
    expect directory_settings err "cannot read the settings file"
    run unwritable_output 1 --vcd "$sample/sample.vcd" -o no_such_dir/x.saf "$json"
    expect unwritable_output err "Error (221013)"
    ;;
clock_road)
    # The clock road on the two-domain example, by hand: clk_a 10 ns gives 2.0e12 / 10 000 =
    # 2.0e8 toggles a second, clk_b 20 ns 1.0e8 (high 5 ns: probability 0.25); the registers
    # of each domain 12.5 % of their clock.
    clocks=$root/examples/clocks
    run clocks 0 --sdc "$clocks/clocks.sdc" --default-toggle 12.5 -o clocks.saf "$clocks/clocks.json"
    expect clocks err "clocks.sdc:6: set_input_delay skipped (only create_clock and set_units are read)"
    expect clocks err "Warning (222018)"
    expect clocks err "Warning (222013)"
    for line in " clk_a 0xc 2e+08 0.5;" " clk_b 0xc 1e+08 0.25;" " a_q[0] 0x30 2.5e+07 0.5;" \
        " din[1] 0x30 2.5e+07 0.5;" " b_q[1] 0x30 1.25e+07 0.5;" " mix_r 0x30 1.25e+07 0.5;" \
        " dout[0] 0x30 1.25e+07 0.5;"; do
        grep -qxF -- "$line" clocks.saf || fail "clocks.saf lacks \"$line\""
    done
    # The gate of both domains and what no clock reaches stay without a toggle rate.
    for name in mix_d s_r strobe strobe_q; do
        ! grep -q "^ $name " clocks.saf || fail "clocks.saf values $name"
    done
    expect clocks out "domain 0  clk_a  2e+08/s (100 MHz): 6 terminals valued relative to it"
    expect clocks out "| clocks_top|mix_d    | Multiple clock domains found |"
    expect clocks out "| clocks_top|s_r      | No valid clock domain found  |"
    # A VCD of part of the design: its signals keep their simulated values (a_q[0] toggles 7
    # times in the 95 ns it is known, high for 40 of them), the rest take the clock defaults.
    run clocks_vcd 0 --sdc "$clocks/clocks.sdc" --default-toggle --vcd "$clocks/clocks_part.vcd" \
        --clock-domain-dump -o clocks_vcd.saf "$clocks/clocks.json"
    for line in " clk_a 0x3 2e+08 0.5;" " a_q[0] 0x3 7.36842e+07 0.421053;" \
        " b_q[0] 0x30 1.25e+07 0.5;"; do
        grep -qxF -- "$line" clocks_vcd.saf || fail "clocks_vcd.saf lacks \"$line\""
    done
    grep -qxF "Clock domain calculation type: STRICT" power_clock_domain_info.dump ||
        fail "power_clock_domain_info.dump was not written"
    # The fastest clock for the gate of both domains: 20 % of 2.0e8; --clock replaces clk_b.
    run clocks_max 0 --sdc "$clocks/clocks.sdc" --clock clk_b=25MHz --default-toggle 20 \
        --domain-mode max -o clocks_max.saf "$clocks/clocks.json"
    expect clocks_max err "Warning (222014)"
    expect clocks_max err "Warning (222015): Using fastest of multiple clock domains found for node \"clocks_top|mix_d\""
    for line in " mix_d 0x30 4e+07 0.5;" " clk_b 0xc 5e+07 0.5;" " b_q[0] 0x30 1e+07 0.5;"; do
        grep -qxF -- "$line" clocks_max.saf || fail "clocks_max.saf lacks \"$line\""
    done
    ;;
clock_road_bad)
    clocks=$root/examples/clocks
    run bad_period 1 --sdc "$data/period_bad.sdc" "$clocks/clocks.json"
    expect bad_period err "period_bad.sdc:2: create_clock: the period 0 is not above 0 (clock clk_b)"
    run missing_sdc 1 --sdc no_such.sdc "$clocks/clocks.json"
    expect missing_sdc err "no_such.sdc:0: cannot read the SDC file"
    run bad_clock 2 --clock clk_a=100 "$clocks/clocks.json"
    expect bad_clock err "--clock clk_a=100: the frequency must be a number"
    run no_clocks 2 --default-toggle --vcd "$clocks/clocks.vcd" "$clocks/clocks.json"
    expect no_clocks err "--default-toggle and --clock-domain-dump need clocks"
    run unknown_port 0 --clock nowhere=10MHz --default-toggle "$clocks/clocks.json"
    expect unknown_port err "vante_run: warning: clock nowhere: the design has no port nowhere"
    ;;
tbl)
    # The TBL table of the example's simulation, rows checked against the dump by hand: the row
    # of a time holds the values from that time to the next one.
    clocks=$root/examples/clocks
    run tbl 0 -q --vcd "$clocks/clocks.vcd" --tbl clocks.tbl --no-output "$clocks/clocks.json"
    expect tbl out "TBL vector table written: clocks.tbl"
    for line in "INPUTS clocks_top|clk_a clocks_top|clk_b clocks_top|din[0] clocks_top|din[1] clocks_top|strobe;" \
        "OUTPUTS clocks_top|dout[0] clocks_top|dout[1] clocks_top|mix_d clocks_top|mix_q clocks_top|strobe_q clocks_top|a_q[0] clocks_top|a_q[1] clocks_top|b_q[0] clocks_top|b_q[1] clocks_top|mix_r clocks_top|s_r;" \
        "UNIT ns;" \
        "          0> 0 0 0 0 0 = X X X X X X X X X X X" \
        "          5> 1 0 1 0 0 = X X X X X 1 0 X X X X" \
        "         30> 0 1 1 1 0 = 1 1 0 1 X 1 1 1 1 1 X" \
        "         82> 0 0 0 0 1 = 1 1 1 1 0 0 0 1 1 1 0" \
        "        100> 0 0 0 0 0 = 0 0 0 1 0 0 0 0 0 1 0"; do
        grep -qxF -- "$line" clocks.tbl || fail "clocks.tbl lacks \"$line\""
    done
    [ "$(tail -n 1 clocks.tbl)" = ";" ] || fail "clocks.tbl does not end with ;"
    run tbl_two 2 --vcd "$clocks/clocks.vcd" --vcd "$clocks/clocks_part.vcd" --tbl x.tbl \
        "$clocks/clocks.json"
    expect tbl_two err "--tbl converts one VCD file: give exactly one --vcd"
    ;;
transient_current)
    # The die current of the example's simulation with 5 pJ per flip-flop transition and none
    # for the other cells. Worked out by hand: a transition adds 5e-12 / 500 J to each of the
    # 500 one-ns steps from its time on, 1e-14 J / 1 ns = 1e-5 A. a_q's two bits change at 15
    # (the change at 5 is from x): 2e-5 A from 15 ns; again at 25: 4e-5 A; b_q's two bits at 30:
    # 6e-5 A; b_q's and mix_r at 50 after a_q at 35 and 45: 1.3e-4 A. The file ends with the
    # energy of all 24 flip-flop transitions: 1.2e-10 J.
    clocks=$root/examples/clocks
    run transient 0 -q --settings "$data/unit_energies.ini" --vcd "$clocks/clocks.vcd" \
        --transient-current --no-output "$clocks/clocks.json"
    expect transient out "written to transient_current_waveform.dump"
    points() {
        awk '{ for (i = 1; i <= NF; ++i) { w = $i; sub(/^PWL\(/, "", w)
                   if (w ~ /^[-0-9.e+]+$/ && w != "+") printf "%s ", w } }
             /^Total chip energy is:/ { exit }' "$1"
    }
    check_points() {
        if ! awk -v got="$(points "$1")" -v want="$2" 'BEGIN {
                n = split(want, w, " "); split(got, g, " ")
                for (i = 1; i <= n; ++i) { d = g[i] - w[i]; if (d < 0) d = -d
                    if (g[i] == "" || d > 1e-9 * (w[i] < 0 ? -w[i] : w[i]) + 1e-30) exit 1 } }'; then
            fail "$1: the waveform starts \"$(points "$1" | cut -c1-300)\", expected \"$2\""
        fi
    }
    head -c 27 transient_current_waveform.dump | grep -qxF "idietran die d_gnd PWL(0 0 " ||
        fail "transient_current_waveform.dump does not start with its source line"
    check_points transient_current_waveform.dump "0 0 15e-9 0 15.1e-9 2e-5 25e-9 2e-5 25.1e-9 4e-5 \
        30e-9 4e-5 30.1e-9 6e-5 35e-9 6e-5 35.1e-9 8e-5 45e-9 8e-5 45.1e-9 10e-5 50e-9 10e-5 50.1e-9 13e-5"
    grep -q "^Total chip energy is: 1.1999999999999997" transient_current_waveform.dump ||
        fail "the total energy is not 1.2e-10 J"
    # A 2 ns step halves every current.
    run transient_step 0 -q --settings "$data/unit_energies.ini" --vcd "$clocks/clocks.vcd" \
        --transient-current --step-ns 2 --no-output "$clocks/clocks.json"
    check_points transient_current_waveform.dump "0 0 15e-9 0 15.1e-9 1e-5 25e-9 1e-5 25.1e-9 2e-5"
    run bad_step 2 --vcd "$clocks/clocks.vcd" --transient-current --step-ns 0 "$clocks/clocks.json"
    expect bad_step err "--step-ns 0: a duration above 0"
    run bad_energy 1 --settings "$data/unit_energy_bad.ini" --vcd "$clocks/clocks.vcd" \
        --transient-current --no-output "$clocks/clocks.json"
    expect bad_energy err "setting vante_run_unit_energy_ff=lots: an energy in joules of 0 or more"
    ;;
bad_input_table)
    # The fixtures that the table names, made here so that none of them is kept in the tree.
    mkdir dir
    mkfifo fifo
    : >empty.prj
    awk 'BEGIN { for (i = 1; i <= 65536; ++i) print "file a.vcd" }' >many.prj
    printf 'file a.vcd typ\001e\033[2J vcd\n' >raw.prj
    printf 'file a.vcd\nsection 1328 s "10 nss"\n' >window_text.prj
    printf 'file a.vcd start -5ns\n' >window_sign.prj
    printf 'file a.vcd\nfile "\0b.saf"\n' >nul_name.prj
    cp "$sample/sample.vcd" late.vcd
    printf 'file late.vcd start 100us end 200us\n' >late.prj
    for rate in negative:-5 zero:0 nan:nan inf:inf word:fast; do
        printf 'vante_max_toggle_rate=%s\n' "${rate#*:}" >"rate_${rate%%:*}.ini"
    done
    printf 'vante_vcd_stop_after_percent=0\n' >stop.ini
    printf 'vante_read_vwf_file=on\n' >waveform.ini
    printf 'VWF_HOST 1\nCHANNEL sample_top|clk_a\nnot a transition\nEND\n' >malformed.vwf
    printf 'VWF_HOST 1\nCHANNEL sample_top|clk_a\n0 0\n100 9\nEND\n' >level_nine.vwf
    awk 'BEGIN { printf "{\"a\":"; for (i = 0; i < 110000; ++i) printf "["
                 for (i = 0; i < 110000; ++i) printf "]"; print ",\"b\":1}" }' >deep.json
    printf '{"a":"\033[2J' >raw.json
    printf '$date\n  today\n$end\n$scope module sample_top $end\n$var wire 1 ! clk_a' >cut.vcd
    printf '$date\n  today' >cut_in_date.vcd
    printf '$scope module sample_top $end\n$var port [7:0] <0 $end\n$enddefinitions $end\n' \
        >port.vcd
    printf '$scope module sample_top $end\n$var wire 1 ! clk_a $end\n$upscope $end\n' \
        >empty_dump.vcd
    printf '$enddefinitions $end\n$dumpvars\n$end\n#0\n#10\n' >>empty_dump.vcd
    printf 'FORMAT_VERSION 1;\nBEGIN_OUTPUT_SIGNAL_INFO;\n sample_top;\n  clk\0_a 0x3 1 0.5;\n' \
        >nul.saf
    trim() {
        local text=$1
        text=${text#"${text%%[![:space:]]*}"}
        printf '%s' "${text%"${text##*[![:space:]]}"}"
    }
    # Each case runs in a child bounded in time: a run that does not end is a failure of its own.
    while IFS='|' read -r name status first args; do
        name=$(trim "$name")
        [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
        status=$(trim "$status")
        first=$(trim "$first")
        first=${first//@work/$work}
        args=$(trim "$args")
        args=${args//@json/$sample/sample.json}
        args=${args//@vcd/$sample/sample.vcd}
        read -r -a argv <<<"$args"
        timeout -k 5 60 "$tool" -q --no-progress "${argv[@]}" >"$name.out" 2>"$name.err" </dev/null
        got=$?
        if [ "$got" -eq 124 ] || [ "$got" -eq 137 ]; then
            fail "$name: did not end within 60 s"
        elif [ "$got" -ge 128 ]; then
            fail "$name: the program crashed (status $got)"
        elif [ "$got" -ne "$status" ]; then
            fail "$name: exit status $got, expected $status"
        fi
        if [ -s "$name.err" ]; then line=$(head -n 1 "$name.err"); else line=$(head -n 1 "$name.out"); fi
        if [ "$line" != "$first" ]; then
            fail "$name: the first line is"
            printf '    %s\n    expected\n    %s\n' "$line" "$first" >&2
        fi
    done <"$here/bad_inputs.table"
    ;;
*)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac

finish
