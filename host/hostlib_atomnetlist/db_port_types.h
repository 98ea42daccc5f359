// Port types of atom terminals and the atom bits. Port types are host numbers: any number may be
// cast in, and the system compares them by number. The enumerators with the prefix HB_ are the
// numbers that the host's own builders (test support, reference host) give the ports of their
// atoms; they were chosen to match the roles the system expects (7 pad-io, 9 core-side IO output,
// 10 register output, 21 output enable, 22 clock output).
#pragma once

#include "hostlib_common/host_export.h"

enum DB_OUTPUT_PORT_TYPE : int {
    HB_OPORT_COMBOUT = 1,    // combinational output of a logic cell
    HB_OPORT_IO_ALT = 3,     // core-side output of an IO atom that does not implement 9
    HB_OPORT_PADIO = 7,      // pad-io output of an IO atom
    HB_OPORT_IO_COMBOUT = 9, // core-side output of an IO atom
    HB_OPORT_REGOUT = 10,    // register output
    HB_OPORT_CLK = 22,       // clock output of a PLL or clock-control block
    DB_OPORT_DATAOUT = 4775  // data output of a transceiver serializer or receive buffer
};

enum DB_INPUT_PORT_TYPE : int {
    HB_IPORT_DATAA = 1,   // first data input of a logic cell (DATAB..DATAD follow)
    HB_IPORT_DATAB = 2,   // second data input of a logic cell
    HB_IPORT_DATAC = 3,   // third data input of a logic cell
    HB_IPORT_DATAD = 4,   // fourth data input of a logic cell
    HB_IPORT_DATAIN = 5,  // data input of a flip-flop or of an output pad
    HB_IPORT_CLK = 6,     // clock input of a flip-flop
    HB_IPORT_REFCLK = 7,  // reference clock of a PLL (index 0)
    HB_IPORT_OE = 21,     // output enable of an IO atom (index 0)
    DB_IPORT_HFCLK = 3074 // high-frequency clock of a transceiver serializer
};

// Atom bits (CDB_ATOM_NODE::bit_is_legal / test_bit): numbers 0 to CDB_ATOM_BITS_MAX - 1.
enum CDB_ATOM_BITS_ENUM : int {
    CDB_ATOM_BITS_MAX = 64 // bound of the bit numbers
};
