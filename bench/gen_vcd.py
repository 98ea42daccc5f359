#!/usr/bin/env python3
"""Writes a large synthetic VCD file for benchmarks of the VCD reader.

The file holds K clock scalars, N scalar and M vector variables (each vector 8
to 32 bits wide) declared in a three-level scope tree (top, blocks, cells; the
clocks live in the top scope, all other variables in the cells), base-94
identifier codes of one to four characters, an initial $dumpvars block and
then T time stamps, each with every clock toggled and about C random value
changes. Every choice comes from one seeded generator, so the same options and
the same Python version give the same file byte for byte. Only the standard
library is used; nothing is kept per time stamp, so memory stays small for any
length.

Usage:
    python3 bench/gen_vcd.py OUT.vcd [options]

    OUT.vcd                path of the file to write ("-" for standard output)
    --scalars N            scalar variables (default 20000)
    --vectors M            vector variables (default 1000)
    --min-width W          narrowest vector (default 8)
    --max-width W          widest vector (default 32)
    --timestamps T         time stamps after time 0 (default 436465)
    --size-mb S            stop once the file has reached S megabytes (10^6
                           bytes), at the end of a time stamp; with it,
                           --timestamps is an upper bound (default: none)
    --changes C            mean value changes per time stamp, spread evenly
                           over 1 .. 2C-1 (default 211)
    --clocks K             clock scalars clk0 .. in the top scope, toggled at
                           every time stamp on top of the C random changes
                           (default 1)
    --xz-rate F            fraction of random changes that write x or z
                           (default 0)
    --blocks B             scopes under the top scope (default 8)
    --cells L              scopes under each block (default 16)
    --period P             time units between time stamps (default 1000)
    --timescale TEXT       time scale, for example 1ps or 10ns (default 1ps)
    --seed S               seed of the generator (default 1)

Examples:
    # The 500 MB benchmark file: 21,001 signals, 436,465 time stamps, 91.9
    # million changes, 513 MB, 5.6 bytes per change; about 70 s to write.
    python3 bench/gen_vcd.py /tmp/big.vcd
    # A 50 MB file of the same shape:
    python3 bench/gen_vcd.py /tmp/mid.vcd --size-mb 50
    # A small file with unknown and high-impedance values and two clocks:
    python3 bench/gen_vcd.py /tmp/small.vcd --scalars 200 --vectors 20 \\
        --timestamps 5000 --changes 20 --clocks 2 --xz-rate 0.01

A summary (signals, time stamps, changes, bytes, bytes per change) goes to
standard error. Generated files are large; keep them out of the repository.
"""

import argparse
import random
import sys

FIRST_CODE_CHAR = 33  # "!"
CODE_RADIX = 94  # "!" .. "~"
WRITE_CHUNK = 1 << 20  # characters gathered before one write


def identifier_code(index):
    """Base-94 identifier code of the signal with this index, least significant
    digit first ("!", "\"", ..., "~", "!\"", ...); distinct for every index."""
    chars = []
    while True:
        chars.append(chr(FIRST_CODE_CHAR + index % CODE_RADIX))
        index //= CODE_RADIX
        if index == 0:
            return "".join(chars)


def parse_args(argv):
    parser = argparse.ArgumentParser(
        description="Write a large synthetic VCD file (see the top of this file).")
    parser.add_argument("out", help='output path, "-" for standard output')
    parser.add_argument("--scalars", type=int, default=20000)
    parser.add_argument("--vectors", type=int, default=1000)
    parser.add_argument("--min-width", type=int, default=8)
    parser.add_argument("--max-width", type=int, default=32)
    parser.add_argument("--timestamps", type=int, default=None)
    parser.add_argument("--size-mb", type=float, default=None)
    parser.add_argument("--changes", type=int, default=211)
    parser.add_argument("--clocks", type=int, default=1)
    parser.add_argument("--xz-rate", type=float, default=0.0)
    parser.add_argument("--blocks", type=int, default=8)
    parser.add_argument("--cells", type=int, default=16)
    parser.add_argument("--period", type=int, default=1000)
    parser.add_argument("--timescale", default="1ps")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args(argv)

    if args.scalars < 0 or args.vectors < 0 or args.scalars + args.vectors + args.clocks == 0:
        parser.error("need at least one signal and no negative counts")
    if not 1 <= args.min_width <= args.max_width:
        parser.error("need 1 <= --min-width <= --max-width")
    if args.changes < 1:
        parser.error("--changes must be at least 1")
    if args.clocks < 0:
        parser.error("--clocks must not be negative")
    if not 0.0 <= args.xz_rate <= 1.0:
        parser.error("--xz-rate must lie between 0 and 1")
    if args.blocks < 1 or args.cells < 1 or args.period < 1:
        parser.error("--blocks, --cells and --period must be at least 1")
    if args.timestamps is not None and args.timestamps < 0:
        parser.error("--timestamps must not be negative")
    if args.size_mb is not None and args.size_mb <= 0:
        parser.error("--size-mb must be positive")
    number = args.timescale.rstrip("munpfs")
    unit = args.timescale[len(number):]
    if number not in ("1", "10", "100") or unit not in ("s", "ms", "us", "ns", "ps", "fs"):
        parser.error("--timescale must be 1, 10 or 100 followed by s, ms, us, ns, ps or fs")
    if args.timestamps is None:
        args.timestamps = -1 if args.size_mb is not None else 436465
    return args


class Writer:
    """Gathers text and writes it in large pieces; counts the bytes (the text is ASCII)."""

    def __init__(self, stream):
        self.stream = stream
        self.parts = []
        self.pending = 0
        self.written = 0

    def add(self, text):
        self.parts.append(text)
        self.pending += len(text)
        if self.pending >= WRITE_CHUNK:
            self.flush()

    def flush(self):
        if self.parts:
            self.stream.write("".join(self.parts))
            self.written += self.pending
            self.parts = []
            self.pending = 0

    def total(self):
        return self.written + self.pending


def write_header(out, args, codes, widths):
    """Declarations: a fixed date (so that files compare), the time scale and the scope tree.
    Signal indexes: clocks first, then scalars, then vectors (the order of codes)."""
    out.add("$date\n\tgenerated\n$end\n$version\n\tgen_vcd.py seed %d\n$end\n" % args.seed)
    out.add("$timescale %s $end\n" % args.timescale)
    out.add("$scope module top $end\n")
    for clock in range(args.clocks):
        out.add("$var wire 1 %s clk%d $end\n" % (codes[clock], clock))
    leaves = args.blocks * args.cells
    first = args.clocks
    n_placed = args.scalars + args.vectors
    first_vector = args.clocks + args.scalars
    # The other signals are dealt to the cells in contiguous runs, scalars before vectors.
    for block in range(args.blocks):
        out.add("$scope module blk%d $end\n" % block)
        for cell in range(args.cells):
            leaf = block * args.cells + cell
            out.add("$scope module cell%d $end\n" % cell)
            lo = first + leaf * n_placed // leaves
            hi = first + (leaf + 1) * n_placed // leaves
            for index in range(lo, hi):
                if index < first_vector:
                    out.add("$var wire 1 %s s%d $end\n" % (codes[index], index - lo))
                else:
                    width = widths[index - first_vector]
                    out.add("$var wire %d %s v%d [%d:0] $end\n"
                            % (width, codes[index], index - lo, width - 1))
            out.add("$upscope $end\n")
        out.add("$upscope $end\n")
    out.add("$upscope $end\n$enddefinitions $end\n")


def main(argv):
    args = parse_args(argv)
    rng = random.Random(args.seed)
    n_bits1 = args.clocks + args.scalars  # clocks and scalars: indexes 0 .. n_bits1-1
    n_signals = n_bits1 + args.vectors
    n_random = n_signals - args.clocks  # signals that random changes pick from
    codes = [identifier_code(i) for i in range(n_signals)]
    span = args.max_width - args.min_width + 1
    widths = [args.min_width + int(rng.random() * span) for _ in range(args.vectors)]

    # Current value of every one-bit signal: "0", "1", "x" or "z".
    bit_value = ["01"[rng.getrandbits(1)] for _ in range(n_bits1)]
    # Pre-built change lines of the one-bit signals, by value.
    bit_line = {v: [v + c + "\n" for c in codes[:n_bits1]] for v in "01xz"}
    vector_suffix = [" " + c + "\n" for c in codes[n_bits1:]]
    xz_rate = args.xz_rate
    rand = rng.random

    def vector_value(vector):
        width = widths[vector]
        if xz_rate and rand() < xz_rate:
            return "".join("01xz"[rng.getrandbits(2)] for _ in range(width))
        return format(rng.getrandbits(width), "b")

    stream = sys.stdout if args.out == "-" else open(args.out, "w", newline="\n")
    out = Writer(stream)
    try:
        write_header(out, args, codes, widths)

        out.add("#0\n$dumpvars\n")
        for index in range(n_bits1):
            out.add(bit_line[bit_value[index]][index])
        for vector in range(args.vectors):
            out.add("b" + vector_value(vector) + vector_suffix[vector])
        out.add("$end\n")
        changes = n_signals

        limit_bytes = None if args.size_mb is None else int(args.size_mb * 1e6)
        clocks = range(args.clocks)
        spread = 2 * args.changes - 1
        stamp = 0
        time_now = 0
        while stamp != args.timestamps:
            if limit_bytes is not None and out.total() >= limit_bytes:
                break
            stamp += 1
            time_now += args.period
            lines = ["#%d\n" % time_now]
            for index in clocks:
                value = "1" if bit_value[index] == "0" else "0"
                bit_value[index] = value
                lines.append(bit_line[value][index])
            if n_random:
                seen = set()
                for _ in range(1 + int(rand() * spread)):
                    index = args.clocks + int(rand() * n_random)
                    if index in seen:
                        continue  # one change per signal and time stamp
                    seen.add(index)
                    if index < n_bits1:
                        old = bit_value[index]
                        if xz_rate and rand() < xz_rate:
                            value = "x" if old != "x" else "z"
                        elif old == "0":
                            value = "1"
                        elif old == "1":
                            value = "0"
                        else:
                            value = "01"[rng.getrandbits(1)]
                        bit_value[index] = value
                        lines.append(bit_line[value][index])
                    else:
                        vector = index - n_bits1
                        lines.append("b" + vector_value(vector) + vector_suffix[vector])
            changes += len(lines) - 1
            out.add("".join(lines))
        out.flush()
    finally:
        if stream is not sys.stdout:
            stream.close()

    total = out.total()
    sys.stderr.write(
        "gen_vcd: %d signals (%d clocks, %d scalars, %d vectors), %d time stamps, "
        "%d value changes, %d bytes, %.2f bytes per change\n"
        % (n_signals, args.clocks, args.scalars, args.vectors, stamp, changes, total,
           total / max(changes, 1)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
