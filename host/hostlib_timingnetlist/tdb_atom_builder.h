// The timing netlist of a compiled design, built from its atom netlist:
//   - one node for every used output terminal, in atom order and, within an atom, in terminal
//     order (node position = that index, identifier = 1000 + position); registered terminals
//     carry the register mark;
//   - an edge from the node of an input's source to the nodes of the outputs the input reaches,
//     for every used input that has a source (inputs tied to a constant have none), in atom
//     order and, within an atom, in input order:
//       IO atom: data and output-enable inputs reach the pad-io output (port 7); the pad-io
//         output of a pin that reads its pad (input and bidirectional pins) reaches the core-side
//         outputs (ports 9 and 3) by an edge of its own;
//       any other atom: a clock input (port 6) reaches the registered outputs only, where its
//         edge is in the register's clock group; every other input reaches every output. So a
//         logic cell's inputs reach its output, a PLL's reference clock its clock outputs and a
//         clock-control block's clock and select inputs its clock output, except that the
//         clock inputs (port 69) of a block whose select inputs (port 272) are all tied to
//         constants pass only the selected one: index s, the sum of 2^k over the selects of
//         index k tied to VCC.
#pragma once

#include "hostlib_common/host_export.h"

class CDB_ATOM_NETLIST;
class TDB_NETLIST;

// A new timing netlist of the atom netlist, owned by the caller.
HOST_API TDB_NETLIST* tdb_build_timing_netlist(const CDB_ATOM_NETLIST& netlist);
