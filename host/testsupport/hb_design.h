// A compiled design in a few lines for tests: one HB_DESIGN builds a name manager with the root
// "top" (made current), the compile's action point (string option 311 = the root's name), an atom
// netlist, a chip entry, a hierarchy entry, their registration under the action point, and a
// facade over them. The add_* builders make atoms with their terminals and the instance names
// along the given path ("u1|q" lies below the root; a leading '|' starts at the root itself:
// "|top|u1|q"). The wiring is the host program's design (HB_HOST_DESIGN): everything is owned by
// the design and freed, and every registration and current pointer it set undone, by its
// destructor.
#pragma once

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_program/cmp_facade.h"
#include "hostlib_program/host_design.h"

#include <initializer_list>
#include <memory>
#include <vector>

// Direction of an IO atom.
enum HB_IO_DIR { HB_IO_INPUT, HB_IO_OUTPUT, HB_IO_BIDIR };

// A logic cell: data inputs 1..n (HB_IPORT_DATAA..) and a combinational output named by the path.
struct HB_LCELL {
    CDB_ATOM_NODE* node;             // the atom
    std::vector<CDB_ATOM_ITERM*> in; // data inputs in port order
    CDB_ATOM_OTERM* out;             // combinational output (HB_OPORT_COMBOUT, index 0)
};

// A flip-flop: data and clock inputs and a registered output (port 10) named by the path.
struct HB_FF {
    CDB_ATOM_NODE* node; // the atom
    CDB_ATOM_ITERM* d;   // data input (HB_IPORT_DATAIN)
    CDB_ATOM_ITERM* clk; // clock input (HB_IPORT_CLK)
    CDB_ATOM_OTERM* q;   // register output (HB_OPORT_REGOUT), registered
};

// An IO atom. Its pad-io output (port 7) is named by the path and is not connected; the
// core-side output (port 9) of input and bidirectional pads is named "<path>~combout".
struct HB_IO {
    CDB_ATOM_NODE* node;     // the atom (is_io, and is_input_io / is_output_io / is_bidir_io)
    CDB_ATOM_OTERM* padio;   // pad-io output (port 7)
    CDB_ATOM_OTERM* combout; // core-side output (port 9); null for an output pad
    CDB_ATOM_ITERM* datain;  // data to the pad (HB_IPORT_DATAIN); null for an input pad
    CDB_ATOM_ITERM* oe;      // output enable (port 21); null for an input pad
};

// A PLL: reference clock input (port 7, index 0) and clock outputs (port 22, index i) named
// "<path>|clk<i>".
struct HB_PLL {
    CDB_ATOM_NODE* node;              // the atom (is_pll)
    CDB_ATOM_ITERM* refclk;           // reference clock input
    std::vector<CDB_ATOM_OTERM*> clk; // clock outputs by index
};

class HB_DESIGN : public HB_HOST_DESIGN {
public:
    // top: the root's unit name.
    explicit HB_DESIGN(const char* top = "top") : HB_HOST_DESIGN(top) {}

    // Atoms with their terminals and names (see the records above). Bidirectional pads are
    // also input and output pads.
    HB_LCELL add_lcell(const char* path, unsigned inputs = 4);
    HB_FF add_ff(const char* path, int atom_type = HB_ATOM_TYPE_FF);
    HB_IO add_io(const char* path, HB_IO_DIR dir);
    HB_PLL add_pll(const char* path, unsigned outputs = 1);
    // A bare atom; terminals follow with add_oterm / add_iterm.
    CDB_ATOM_NODE* add_node(int atom_type, std::initializer_list<HB_ATOM_KIND> kinds);
    CDB_ATOM_OTERM* add_oterm(CDB_ATOM_NODE* node, int type, u16 index,
                              HDB_INSTANCE_NAME* iname);
    CDB_ATOM_ITERM* add_iterm(CDB_ATOM_NODE* node, int type, u16 index);

    // Fan-out and constants (CDB_ATOM_NETLIST::hb_connect / hb_tie_vcc / hb_tie_gnd).
    void connect(CDB_ATOM_OTERM* from, CDB_ATOM_ITERM* to);
    void tie_vcc(CDB_ATOM_ITERM* to);
    void tie_gnd(CDB_ATOM_ITERM* to);

    // A device of the family, made current (and the family set on the facade and chip entry).
    DEV_DEVICE* add_device(DEV_FAMILY_ENUM family = static_cast<DEV_FAMILY_ENUM>(1)) {
        return HB_HOST_DESIGN::add_device(family);
    }
};
