// Builders of small compiled designs for tests.
#include "testsupport/hb_design.h"

#include "hostlib_devicemgr/dmgr.h"
#include "hostlib_reports/msg.h"

#include <string>

namespace {

// The caller passes its own __LINE__, so the report points at the check that failed and not at
// this helper.
void l_require(bool valid, const char* text, int line) {
    if (!valid)
        MSG_INTERNAL_ERROR::report(text, "HOST", __FILE__, line);
}

} // namespace

CDB_ATOM_NODE* HB_DESIGN::add_node(int atom_type, std::initializer_list<HB_ATOM_KIND> kinds) {
    return netlist()->hb_add_node(atom_type, kinds);
}

CDB_ATOM_OTERM* HB_DESIGN::add_oterm(CDB_ATOM_NODE* node, int type, u16 index,
                                     HDB_INSTANCE_NAME* iname) {
    l_require(node != nullptr, "terminal of a null atom", __LINE__);
    CDB_ATOM_OTERM* oterm = node->hb_add_oterm(static_cast<DB_OUTPUT_PORT_TYPE>(type), index);
    oterm->hb_set_instance_name(iname);
    return oterm;
}

CDB_ATOM_ITERM* HB_DESIGN::add_iterm(CDB_ATOM_NODE* node, int type, u16 index) {
    l_require(node != nullptr, "terminal of a null atom", __LINE__);
    return node->hb_add_iterm(static_cast<DB_INPUT_PORT_TYPE>(type), index);
}

// Inputs take consecutive port numbers from HB_IPORT_DATAA, so 3 inputs use offsets 0, 1 and 2;
// the code relies on the data ports being numbered in a row. With 0 inputs the cell has only its
// output.
HB_LCELL HB_DESIGN::add_lcell(const char* path, unsigned inputs) {
    l_require(inputs <= 4, "a logic cell has at most four data inputs", __LINE__);
    HB_LCELL cell{add_node(HB_ATOM_TYPE_LCELL, {HB_KIND_LCELL}), {}, nullptr};
    for (unsigned i = 0; i < inputs; ++i)
        cell.in.push_back(add_iterm(cell.node, HB_IPORT_DATAA + static_cast<int>(i), 0));
    cell.out = add_oterm(cell.node, HB_OPORT_COMBOUT, 0, name(path));
    return cell;
}

// atom_type changes only the type of the atom; the kind, the ports and the registered flag are the
// same for every type.
HB_FF HB_DESIGN::add_ff(const char* path, int atom_type) {
    HB_FF ff{add_node(atom_type, {HB_KIND_FF}), nullptr, nullptr, nullptr};
    ff.d = add_iterm(ff.node, HB_IPORT_DATAIN, 0);
    ff.clk = add_iterm(ff.node, HB_IPORT_CLK, 0);
    ff.q = add_oterm(ff.node, HB_OPORT_REGOUT, 0, name(path));
    // add_oterm does not mark a terminal as registered, so it is done here.
    ff.q->hb_set_registered(true);
    return ff;
}

HB_IO HB_DESIGN::add_io(const char* path, HB_IO_DIR dir) {
    HB_IO io{add_node(HB_ATOM_TYPE_IO, {HB_KIND_IO}), nullptr, nullptr, nullptr, nullptr};
    // Kinds add up: a bidirectional pad passes all three tests and ends with the IO, input, output
    // and bidirectional kinds, while an input pad gets only the first two.
    if (dir == HB_IO_INPUT || dir == HB_IO_BIDIR)
        io.node->hb_set_kind(HB_KIND_INPUT_IO);
    if (dir == HB_IO_OUTPUT || dir == HB_IO_BIDIR)
        io.node->hb_set_kind(HB_KIND_OUTPUT_IO);
    if (dir == HB_IO_BIDIR)
        io.node->hb_set_kind(HB_KIND_BIDIR_IO);
    if (dir != HB_IO_INPUT) {
        io.datain = add_iterm(io.node, HB_IPORT_DATAIN, 0);
        io.oe = add_iterm(io.node, HB_IPORT_OE, 0);
    }
    HDB_INSTANCE_NAME* pad_name = name(path);
    io.padio = add_oterm(io.node, HB_OPORT_PADIO, 0, pad_name);
    // A bidirectional pad at path "a" therefore has two outputs, "a" on the pad side and
    // "a~combout" on the core side; an output pad has only "a".
    if (dir != HB_IO_OUTPUT) {
        std::string core = std::string(path) + "~combout";
        io.combout = add_oterm(io.node, HB_OPORT_IO_COMBOUT, 0, name(core.c_str()));
    }
    // The pad-io output is the preferred one for every direction, also where a core-side output
    // exists.
    io.node->hb_set_preferred_oterm(io.padio);
    return io;
}

HB_PLL HB_DESIGN::add_pll(const char* path, unsigned outputs) {
    // The bound keeps every index within u16, so the cast below cannot wrap and give two outputs
    // the same index.
    l_require(outputs <= 0xFFFF, "too many PLL outputs", __LINE__);
    HB_PLL pll{add_node(HB_ATOM_TYPE_PLL, {HB_KIND_PLL}), nullptr, {}};
    pll.refclk = add_iterm(pll.node, HB_IPORT_REFCLK, 0);
    for (unsigned i = 0; i < outputs; ++i) {
        // Path "pll" with 2 outputs gives "pll|clk0" and "pll|clk1", so each clock name lies one
        // level below the PLL's path.
        std::string clk = std::string(path) + "|clk" + std::to_string(i);
        pll.clk.push_back(
            add_oterm(pll.node, HB_OPORT_CLK, static_cast<u16>(i), name(clk.c_str())));
    }
    return pll;
}

// The netlist call is static: the two terminals alone say what is joined, and this design's own
// netlist is not consulted.
void HB_DESIGN::connect(CDB_ATOM_OTERM* from, CDB_ATOM_ITERM* to) {
    CDB_ATOM_NETLIST::hb_connect(from, to);
}

void HB_DESIGN::tie_vcc(CDB_ATOM_ITERM* to) {
    CDB_ATOM_NETLIST::hb_tie_vcc(to);
}

void HB_DESIGN::tie_gnd(CDB_ATOM_ITERM* to) {
    CDB_ATOM_NETLIST::hb_tie_gnd(to);
}
