// Tests of the atom netlist: order of nodes and terminals, lookups, fan-out chains, constant
// ties, kind tests, bits, paths, and the design builder's atoms.
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_hierarchy/hdb.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class AtomNetlistTest : public HostTest {};

// Walks the iterator that skips unused terminals, so the result shows which terminals are visited
// as well as their order. A caller wanting an unused one has to look it up by type and index.
std::vector<CDB_ATOM_OTERM*> l_oterms(const CDB_ATOM_NODE* node) {
    std::vector<CDB_ATOM_OTERM*> terms;
    for (CDB_ATOM_VALID_OTERM_ITER it = node->begin_oterm(); it != node->end_oterm(); ++it)
        terms.push_back(*it);
    return terms;
}

// Follows the chain from the source's side, so comparing the result checks the links between
// inputs and not only each input's own source.
std::vector<CDB_ATOM_ITERM*> l_fanout(const CDB_ATOM_OTERM* oterm) {
    std::vector<CDB_ATOM_ITERM*> terms;
    for (CDB_OTERM_DEST_ITER_OF it = oterm->begin_iterm_fanout(); it != oterm->end_iterm_fanout();
         ++it)
        terms.push_back(*it);
    return terms;
}

// The port types are written as plain numbers in these tests. The cast checks nothing, and inputs
// and outputs are numbered apart, so 7 may stand for one of each.
DB_OUTPUT_PORT_TYPE l_out(int type) {
    return static_cast<DB_OUTPUT_PORT_TYPE>(type);
}
DB_INPUT_PORT_TYPE l_in(int type) {
    return static_cast<DB_INPUT_PORT_TYPE>(type);
}

TEST_F(AtomNetlistTest, NodesAndTerminalsKeepCreationOrder) {
    CDB_ATOM_NETLIST netlist;
    CDB_ATOM_NODE* a = netlist.hb_add_node(HB_ATOM_TYPE_LCELL, {HB_KIND_LCELL});
    // An empty slot takes a place in the node list but is not counted as a node: the list has
    // three entries while hb_node_count() gives 2. Code that walks the list has to expect null.
    netlist.hb_add_null_slot();
    CDB_ATOM_NODE* b = netlist.hb_add_node(HB_ATOM_TYPE_FF, {HB_KIND_FF});

    std::vector<CDB_ATOM_NODE*> nodes(netlist.begin_node_list(), netlist.end_node_list());
    ASSERT_EQ(3u, nodes.size());
    EXPECT_EQ(a, nodes[0]);
    EXPECT_EQ(nullptr, nodes[1]);
    EXPECT_EQ(b, nodes[2]);
    // Ids rise in creation order, also across the empty slot.
    EXPECT_LT(a->get_id(), b->get_id());
    EXPECT_EQ(b, netlist.hb_find_node(b->get_id()));
    EXPECT_EQ(2u, netlist.hb_node_count());

    // Terminals iterate in creation order, not by port type; unused ones are skipped but found.
    CDB_ATOM_OTERM* t22 = a->hb_add_oterm(l_out(22), 1);
    CDB_ATOM_OTERM* t7 = a->hb_add_oterm(l_out(7), 0);
    CDB_ATOM_OTERM* unused = a->hb_add_oterm(l_out(10), 0);
    CDB_ATOM_OTERM* t22_0 = a->hb_add_oterm(l_out(22), 0);
    unused->hb_set_used(false);
    EXPECT_EQ((std::vector<CDB_ATOM_OTERM*>{t22, t7, t22_0}), l_oterms(a));
    EXPECT_EQ(unused, a->get_output_term_by_type(l_out(10), 0));
    EXPECT_EQ(t22_0, a->get_output_term_by_type(l_out(22), 0));
    // A lookup for an index that was not created gives null, not an error.
    EXPECT_EQ(nullptr, a->get_output_term_by_type(l_out(22), 2));
    // Being found by a lookup does not make a terminal used: is_used_as() is false even for the
    // terminal's own type while it is marked unused.
    EXPECT_FALSE(unused->is_used_as(l_out(10)));
    EXPECT_TRUE(t7->is_used_as(l_out(7)));
    EXPECT_EQ(1, t22->get_index());
    EXPECT_EQ(a, t22->get_my_node());

    // Inputs follow the same rule: type 2 was created first and so comes before type 1.
    CDB_ATOM_ITERM* in1 = a->hb_add_iterm(l_in(2), 0);
    CDB_ATOM_ITERM* in0 = a->hb_add_iterm(l_in(1), 0);
    std::vector<CDB_ATOM_ITERM*> inputs(a->begin_iterm(), a->end_iterm());
    EXPECT_EQ((std::vector<CDB_ATOM_ITERM*>{in1, in0}), inputs);
    EXPECT_EQ(in0, a->get_input_term_by_type(l_in(1), 0));

    // An atom without used terminals iterates nothing.
    EXPECT_TRUE(b->begin_oterm() == b->end_oterm());
    EXPECT_TRUE(b->begin_iterm() == b->end_iterm());

    // Lists of every length up to one that has outgrown its room twice keep their order, also
    // while other atoms grow theirs in between.
    std::vector<CDB_ATOM_NODE*> atoms;
    for (int count = 1; count <= 9; ++count)
        atoms.push_back(netlist.hb_add_node(HB_ATOM_TYPE_PLL, {HB_KIND_PLL}));
    std::vector<std::vector<CDB_ATOM_OTERM*>> outputs(atoms.size());
    std::vector<std::vector<CDB_ATOM_ITERM*>> ins(atoms.size());
    for (u16 index = 0; index < 9; ++index) {
        // Starting at the current index gives atom i exactly i + 1 terminals: the first atom gets
        // one, the last nine. With the index as the outer loop, the atoms grow in turns and not
        // one after the other, so a list that grows into its neighbour's room would show up.
        for (size_t i = index; i < atoms.size(); ++i) {
            outputs[i].push_back(atoms[i]->hb_add_oterm(l_out(22), index));
            ins[i].push_back(atoms[i]->hb_add_iterm(l_in(7), index));
        }
    }
    for (size_t i = 0; i < atoms.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(outputs[i], l_oterms(atoms[i]));
        EXPECT_EQ(ins[i],
                  std::vector<CDB_ATOM_ITERM*>(atoms[i]->begin_iterm(), atoms[i]->end_iterm()));
        // The size is asserted first because the next check indexes the last element.
        ASSERT_EQ(i + 1, atoms[i]->hb_oterms().size());
        EXPECT_EQ(outputs[i].back(), atoms[i]->hb_oterms()[i]);
        EXPECT_EQ(outputs[i].back(),
                  atoms[i]->get_output_term_by_type(l_out(22), static_cast<u16>(i)));
    }
}

// Type and index have to be unique within one direction only: output 7/3 and input 7/3 live side
// by side, and just the second of either is an error.
TEST_F(AtomNetlistTest, DuplicateTerminalTripleIsAHostError) {
    CDB_ATOM_NETLIST netlist;
    CDB_ATOM_NODE* node = netlist.hb_add_node(HB_ATOM_TYPE_LCELL);
    node->hb_add_oterm(l_out(7), 3);
    node->hb_add_iterm(l_in(7), 3);
    EXPECT_INTERNAL_ERROR(node->hb_add_oterm(l_out(7), 3),
                          "output terminal of this port type and index exists already");
    EXPECT_INTERNAL_ERROR(node->hb_add_iterm(l_in(7), 3),
                          "input terminal of this port type and index exists already");
    EXPECT_EQ("HOST", MSG_INTERNAL_ERROR::hb_last().module);
}

TEST_F(AtomNetlistTest, FanOutChainKeepsConnectionOrderThroughDisconnects) {
    HB_DESIGN d;
    HB_LCELL src = d.add_lcell("src");
    HB_LCELL a = d.add_lcell("a");
    HB_LCELL b = d.add_lcell("b");
    HB_LCELL c = d.add_lcell("c");
    // An output with no fan-out counts as not connected.
    EXPECT_FALSE(cdb_is_connected(src.out));

    // The inputs are connected in the order b, a, c, unlike the order in which the cells were
    // made, so the chain can only match if it follows the connections.
    d.connect(src.out, b.in[0]);
    d.connect(src.out, a.in[1]);
    d.connect(src.out, c.in[0]);
    EXPECT_EQ((std::vector<CDB_ATOM_ITERM*>{b.in[0], a.in[1], c.in[0]}), l_fanout(src.out));
    // Each input holds the link to the next one on the same source, and null marks the end of the
    // chain.
    EXPECT_EQ(a.in[1], b.in[0]->get_next_fanout());
    EXPECT_EQ(nullptr, c.in[0]->get_next_fanout());
    EXPECT_TRUE(cdb_is_connected(src.out));
    EXPECT_TRUE(cdb_is_connected(a.in[1]));
    EXPECT_EQ(src.out, a.in[1]->get_source());
    EXPECT_FALSE(cdb_is_connected(a.in[0]));

    // Removing the tail and then appending must keep the chain's tail right.
    CDB_ATOM_NETLIST::hb_disconnect(c.in[0]);
    CDB_ATOM_NETLIST::hb_disconnect(b.in[0]);
    d.connect(src.out, b.in[1]);
    EXPECT_EQ((std::vector<CDB_ATOM_ITERM*>{a.in[1], b.in[1]}), l_fanout(src.out));
    EXPECT_FALSE(cdb_is_connected(c.in[0]));
    EXPECT_EQ(nullptr, b.in[0]->get_source());
    EXPECT_EQ(2u, src.out->hb_fanout_count());

    // An input has one source at most, so connecting it again is an error even when the source is
    // the same.
    EXPECT_INTERNAL_ERROR(d.connect(src.out, a.in[1]),
                          "connect of an input that is connected already");

    // A pad output marked connected counts as connected without fan-out.
    EXPECT_FALSE(cdb_is_connected(c.out));
    c.out->hb_set_connected(true);
    EXPECT_TRUE(cdb_is_connected(c.out));
    // A null terminal counts as not connected. The casts pick the overload, since a bare nullptr
    // would fit both.
    EXPECT_FALSE(cdb_is_connected(static_cast<const CDB_ATOM_OTERM*>(nullptr)));
    EXPECT_FALSE(cdb_is_connected(static_cast<const CDB_ATOM_ITERM*>(nullptr)));
}

TEST_F(AtomNetlistTest, ConstantTiesAreConnectedWithoutSource) {
    HB_DESIGN d;
    HB_LCELL cell = d.add_lcell("cell");
    // A tie needs no driving atom, so code that asks for the source of a connected input must be
    // ready for null.
    d.tie_gnd(cell.in[0]);
    d.tie_vcc(cell.in[1]);

    struct CASE {
        const char* name;
        CDB_ATOM_ITERM* iterm;
        bool gnd, vcc, inverted;
    };
    // Ground is the inverted tie and VCC the plain one, so is_inverted() is true for an input that
    // has no signal to invert.
    const CASE cases[] = {{"gnd", cell.in[0], true, false, true},
                          {"vcc", cell.in[1], false, true, false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.iterm->is_connected());
        EXPECT_TRUE(cdb_is_connected(c.iterm));
        EXPECT_EQ(nullptr, c.iterm->get_source());
        EXPECT_EQ(c.gnd, c.iterm->is_logical_gnd());
        EXPECT_EQ(c.vcc, c.iterm->is_logical_vcc());
        EXPECT_EQ(c.inverted, c.iterm->is_inverted());
    }
    // A tie occupies the input just as a real source does, so it has to be removed before another
    // one is made.
    EXPECT_INTERNAL_ERROR(d.tie_vcc(cell.in[0]), "tie of an input that is connected already");
    // Disconnecting clears the tie and its inversion together; an inversion left behind would pass
    // to whatever is connected next.
    CDB_ATOM_NETLIST::hb_disconnect(cell.in[0]);
    EXPECT_FALSE(cell.in[0]->is_connected());
    EXPECT_FALSE(cell.in[0]->is_inverted());
    EXPECT_FALSE(cell.in[0]->is_logical_gnd());
}

// With a pointer to the member function, the table can pair each kind with its test and call any
// test on any node.
typedef bool (CDB_ATOM_NODE::*KIND_TEST)() const;

TEST_F(AtomNetlistTest, EachKindAnswersOnlyItsOwnTest) {
    struct CASE {
        HB_ATOM_KIND kind;
        KIND_TEST test;
    };
    const CASE cases[] = {
        {HB_KIND_IO, &CDB_ATOM_NODE::is_io},
        {HB_KIND_INPUT_IO, &CDB_ATOM_NODE::is_input_io},
        {HB_KIND_OUTPUT_IO, &CDB_ATOM_NODE::is_output_io},
        {HB_KIND_BIDIR_IO, &CDB_ATOM_NODE::is_bidir_io},
        {HB_KIND_FF, &CDB_ATOM_NODE::is_ff},
        {HB_KIND_LCELL, &CDB_ATOM_NODE::is_lcell},
        {HB_KIND_LCELL_EXT, &CDB_ATOM_NODE::is_lcell_ext},
        {HB_KIND_PLL, &CDB_ATOM_NODE::is_pll},
        {HB_KIND_MAC_MULT, &CDB_ATOM_NODE::is_mac_mult},
        {HB_KIND_MAC_OUT, &CDB_ATOM_NODE::is_mac_out},
        {HB_KIND_RAM, &CDB_ATOM_NODE::is_ram},
        {HB_KIND_HSSI_PMA_TX_CGB, &CDB_ATOM_NODE::is_hssi_pma_tx_cgb},
        {HB_KIND_CLK_VARIANT, &CDB_ATOM_NODE::passes_clk_variant_test},
        {HB_KIND_EXCLUSION_1, &CDB_ATOM_NODE::is_exclusion_kind_1},
        {HB_KIND_EXCLUSION_2, &CDB_ATOM_NODE::is_exclusion_kind_2},
        {HB_KIND_LVDS_RECEIVER, &CDB_ATOM_NODE::is_lvds_receiver},
        {HB_KIND_LVDS_OTHER, &CDB_ATOM_NODE::is_lvds_other},
        {HB_KIND_HSSI_QUAD, &CDB_ATOM_NODE::is_hssi_quad},
        {HB_KIND_HSSI_PMA_TX_SER, &CDB_ATOM_NODE::is_hssi_pma_tx_ser},
        {HB_KIND_HSSI_PMA_RX_BUF, &CDB_ATOM_NODE::is_hssi_pma_rx_buf},
        {HB_KIND_HSSI_TX_PCS_PMA_IF, &CDB_ATOM_NODE::is_hssi_tx_pcs_pma_interface},
        {HB_KIND_HSSI_RX_PCS_PMA_IF, &CDB_ATOM_NODE::is_hssi_rx_pcs_pma_interface},
        {HB_KIND_CLOCK_CONTROL_1, &CDB_ATOM_NODE::is_clock_control_kind_1},
        {HB_KIND_CLOCK_CONTROL_2, &CDB_ATOM_NODE::is_clock_control_kind_2},
        {HB_KIND_WIRE_LUT_CANDIDATE, &CDB_ATOM_NODE::is_wire_lut_candidate},
        {HB_KIND_PASS_THROUGH_1, &CDB_ATOM_NODE::is_bonding_pass_through_kind_1},
        {HB_KIND_PASS_THROUGH_2, &CDB_ATOM_NODE::is_bonding_pass_through_kind_2},
        {HB_KIND_PASS_THROUGH_3, &CDB_ATOM_NODE::is_bonding_pass_through_kind_3},
    };
    CDB_ATOM_NETLIST netlist;
    // Each kind gets a node of its own, on which the tests of the whole table run, so a test that
    // also answers for a foreign kind fails here.
    for (const CASE& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        CDB_ATOM_NODE* node = netlist.hb_add_node(0, {c.kind});
        // The three directional kinds also count as I/O, but not the other way round: a node with
        // only HB_KIND_IO answers no directional test. HB_KIND_BIDIR_IO alone does not answer as
        // input or output either; the builder's bidirectional pad, tested further down, does.
        const bool implies_io =
            c.kind == HB_KIND_INPUT_IO || c.kind == HB_KIND_OUTPUT_IO || c.kind == HB_KIND_BIDIR_IO;
        for (const CASE& other : cases) {
            const bool expected = other.kind == c.kind || (implies_io && other.kind == HB_KIND_IO);
            EXPECT_EQ(expected, (node->*other.test)()) << "test of kind " << other.kind;
        }
    }
}

TEST_F(AtomNetlistTest, BitsPortsAndPreferredTerminal) {
    CDB_ATOM_NETLIST netlist;
    CDB_ATOM_NODE* node = netlist.hb_add_node(394, {HB_KIND_FF});
    EXPECT_EQ(394, node->get_atom_type());
    const CDB_ATOM_BITS_ENUM bit41 = static_cast<CDB_ATOM_BITS_ENUM>(41);
    const CDB_ATOM_BITS_ENUM bit49 = static_cast<CDB_ATOM_BITS_ENUM>(49);
    // The first flag makes the bit legal for the atom, the second is its value. Bit 49 is
    // therefore legal and false, which is different from bit 3, which was never set.
    node->hb_set_bit(bit41, true, true);
    node->hb_set_bit(bit49, true, false);
    EXPECT_TRUE(node->bit_is_legal(bit41));
    EXPECT_TRUE(node->test_bit(bit41));
    EXPECT_FALSE(node->test_bit(bit49));
    // Asking whether a bit is legal is allowed for any number, also for the upper bound and for
    // -1, and gives false. Reading a bit that is not legal is an internal error, so callers ask
    // first.
    EXPECT_FALSE(node->bit_is_legal(static_cast<CDB_ATOM_BITS_ENUM>(3)));
    EXPECT_FALSE(node->bit_is_legal(static_cast<CDB_ATOM_BITS_ENUM>(CDB_ATOM_BITS_MAX)));
    EXPECT_FALSE(node->bit_is_legal(static_cast<CDB_ATOM_BITS_ENUM>(-1)));
    EXPECT_INTERNAL_ERROR(node->test_bit(static_cast<CDB_ATOM_BITS_ENUM>(3)),
                          "test_bit of a bit that is not legal for the atom");

    // Ports: a terminal's type, or a declared one, is implemented; input ports default active high.
    EXPECT_FALSE(node->implements(l_out(9)));
    // Adding the terminal is enough for output type 10 to count as implemented; type 9 gets no
    // terminal and has to be declared.
    CDB_ATOM_OTERM* q = node->hb_add_oterm(l_out(10), 0);
    node->hb_declare_port(l_out(9));
    node->hb_declare_port(l_in(21));
    EXPECT_TRUE(node->implements(l_out(10)));
    EXPECT_TRUE(node->implements(l_out(9)));
    EXPECT_TRUE(node->implements(l_in(21)));
    // Output type 10 exists on this atom, but that says nothing about input type 10.
    EXPECT_FALSE(node->implements(l_in(10)));
    node->hb_set_active_low(l_in(6));
    EXPECT_FALSE(node->is_input_port_active_high(l_in(6)));
    EXPECT_TRUE(node->is_input_port_active_high(l_in(5)));

    // Preferred terminal: the first used one unless chosen.
    CDB_ATOM_OTERM* other = node->hb_add_oterm(l_out(7), 0);
    EXPECT_EQ(q, node->get_preferred_oterm());
    // With q unused, the choice moves on to the next used terminal in creation order.
    q->hb_set_used(false);
    EXPECT_EQ(other, node->get_preferred_oterm());
    // An explicit choice wins over the rule of the first used terminal: q is returned although it
    // is still marked unused.
    node->hb_set_preferred_oterm(q);
    EXPECT_EQ(q, node->get_preferred_oterm());
    // An atom without terminals has no preferred one and returns null. A terminal of a different
    // atom cannot be chosen for it.
    CDB_ATOM_NODE* stranger = netlist.hb_add_node(0);
    EXPECT_EQ(nullptr, stranger->get_preferred_oterm());
    EXPECT_INTERNAL_ERROR(stranger->hb_set_preferred_oterm(q),
                          "preferred output terminal of another atom");

    // Until a location is set, the index is the illegal id, so it must be compared with that
    // before it is used as a place.
    EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, node->get_location_index());
    node->hb_set_location(17, static_cast<DEV_ELEMENT_ENUM>(163));
    EXPECT_EQ(17u, node->get_location_index());
    EXPECT_EQ(163, node->get_location_element());
}

TEST_F(AtomNetlistTest, HierarchicalPathOfATerminal) {
    HB_DESIGN d;
    HB_FF ff = d.add_ff("u1|a b|q[3]");
    // The path is the terminal's name below the top entity, with blanks and brackets left as they
    // are.
    EXPECT_EQ("top|u1|a b|q[3]", std::string(ff.q->get_string_hpath().c_str()));
    EXPECT_EQ(d.find_name("u1|a b|q[3]"), ff.q->get_instance_name());
    EXPECT_TRUE(ff.q->is_registered());

    // A terminal without a name still gets a path that identifies it: node id, port type and
    // index. On a node with id 5 this one would read "5/22/2".
    CDB_ATOM_OTERM* bare = d.add_oterm(ff.node, 22, 2, nullptr);
    EXPECT_EQ(std::to_string(ff.node->get_id()) + "/22/2",
              std::string(bare->get_string_hpath().c_str()));
}

TEST_F(AtomNetlistTest, DesignBuilderAtoms) {
    HB_DESIGN d;
    struct CASE {
        const char* name;
        HB_IO_DIR dir;
        bool input, output, bidir;
    };
    // A bidirectional pad answers the input and the output test too, so code that treats the
    // directions differently should ask is_bidir_io() first.
    const CASE cases[] = {{"in_pad", HB_IO_INPUT, true, false, false},
                          {"out_pad", HB_IO_OUTPUT, false, true, false},
                          {"bidir_pad", HB_IO_BIDIR, true, true, true}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        HB_IO io = d.add_io(c.name, c.dir);
        EXPECT_TRUE(io.node->is_io());
        EXPECT_EQ(c.input, io.node->is_input_io());
        EXPECT_EQ(c.output, io.node->is_output_io());
        EXPECT_EQ(c.bidir, io.node->is_bidir_io());
        EXPECT_TRUE(io.padio->is_used_as(HB_OPORT_PADIO));
        EXPECT_EQ(7, io.padio->get_any_usage_as());
        // A new pad output has no fan-out and is not marked connected, so it counts as unconnected
        // until a test changes that.
        EXPECT_FALSE(cdb_is_connected(io.padio));
        EXPECT_EQ(io.padio, io.node->get_preferred_oterm());
        EXPECT_EQ(std::string("top|") + c.name, io.padio->get_string_hpath().c_str());
        // The input flag decides whether the pad has a combout, the output flag whether it has oe
        // and datain. The input pad has just the first, the output pad just the other two, the
        // bidirectional pad all three. The missing ones are null, hence the checks before use.
        EXPECT_EQ(c.input, io.combout != nullptr);
        if (io.combout != nullptr) {
            EXPECT_EQ(9, io.combout->get_any_usage_as());
            // Two outputs of one pad must not share a name, or a lookup by name could not tell the
            // pad pin from the signal coming in.
            EXPECT_NE(io.padio->get_instance_name(), io.combout->get_instance_name());
        }
        EXPECT_EQ(c.output, io.oe != nullptr);
        EXPECT_EQ(c.output, io.datain != nullptr);
        if (io.oe != nullptr) {
            EXPECT_EQ(io.oe, io.node->get_input_term_by_type(l_in(21), 0));
        }
    }

    HB_PLL pll = d.add_pll("pll1", 2);
    EXPECT_TRUE(pll.node->is_pll());
    // Asserted because the checks below read clk[1], which does not exist in a shorter list.
    ASSERT_EQ(2u, pll.clk.size());
    EXPECT_EQ(pll.clk[1], pll.node->get_output_term_by_type(l_out(22), 1));
    // The clock outputs are named by index, so the second one, index 1, ends in clk1.
    EXPECT_EQ("top|pll1|clk1", std::string(pll.clk[1]->get_string_hpath().c_str()));
    EXPECT_EQ(pll.refclk, pll.node->get_input_term_by_type(l_in(7), 0));

    HB_LCELL cell = d.add_lcell("cell", 2);
    EXPECT_EQ(2u, cell.in.size());
    EXPECT_TRUE(cell.node->is_lcell());
    // The position in the input list decides the port: with two inputs asked for, the second one
    // is DATAB.
    EXPECT_EQ(HB_IPORT_DATAB, cell.in[1]->get_any_usage_as());
}

} // namespace
