// Tests of the reference host's design loader: the mapping of ports, cells, constants and names
// of a Yosys JSON netlist onto the host's compiled design, the bundled sample design, and the
// rejection of bad files.
#include "design_loader/yosys_json_loader.h"
#include "hostlib_devicemgr/dmgr.h"
#include "testsupport/host_test.h"

#include <climits>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

class YosysJsonLoaderTest : public HostTest {
protected:
    static std::string data_path(const char* name) {
        return std::string(VANTE_TEST_DATA_DIR) + "/yosys/" + name;
    }

    // Loads a netlist file; the test fails when it does not load.
    static std::unique_ptr<HB_HOST_DESIGN> load(const std::string& path,
                                                YOSYS_JSON_LOAD_SUMMARY* summary) {
        std::unique_ptr<HB_HOST_DESIGN> design;
        std::string error;
        EXPECT_TRUE(yosys_json_load_file(path, YOSYS_JSON_LOAD_OPTIONS(), &design, summary, &error))
            << error;
        return design;
    }

    // Every used output terminal by the short path of its instance name and its port type (the
    // two outputs of an input pad share one name).
    typedef std::map<std::pair<std::string, int>, CDB_ATOM_OTERM*> TERMS;
    static TERMS terminals(const HB_HOST_DESIGN& design) {
        TERMS found;
        for (auto it = design.netlist()->begin_node_list(); it != design.netlist()->end_node_list();
             ++it) {
            for (auto term = (*it)->begin_oterm(); term != (*it)->end_oterm(); ++term) {
                const std::pair<std::string, int> key((*term)->get_string_hpath().c_str(),
                                                      (*term)->get_any_usage_as());
                EXPECT_EQ(0u, found.count(key)) << key.first;
                found[key] = *term;
            }
        }
        return found;
    }

    // The terminal of a name and port type; null when there is none.
    static CDB_ATOM_OTERM* term(const TERMS& terms, const char* path, int port_type) {
        const TERMS::const_iterator found =
            terms.find(std::make_pair(std::string(path), port_type));
        return found == terms.end() ? nullptr : found->second;
    }

    // The atom of the terminals of a name; null when no terminal has it.
    static const CDB_ATOM_NODE* atom(const TERMS& terms, const char* path) {
        const TERMS::const_iterator found =
            terms.lower_bound(std::make_pair(std::string(path), INT_MIN));
        return found == terms.end() || found->first.first != path ? nullptr
                                                                  : found->second->get_my_node();
    }

    // What drives an input: "VCC", "GND", "open", or the path of the driving terminal.
    static std::string source_text(const CDB_ATOM_ITERM* iterm) {
        if (iterm == nullptr)
            return "(no terminal)";
        if (!iterm->is_connected())
            return "open";
        if (iterm->get_source() == nullptr)
            return iterm->is_logical_vcc() ? "VCC" : (iterm->is_logical_gnd() ? "GND" : "tie?");
        return iterm->get_source()->get_string_hpath().c_str();
    }

    // Every used output terminal has an instance name of its own, except that the core-side
    // output of a pad has the pin's name: the name of its unconnected pad-io output.
    static void expect_unique_names(const HB_HOST_DESIGN& design) {
        std::set<const HDB_INSTANCE_NAME*> names;
        size_t terms = 0;
        for (auto it = design.netlist()->begin_node_list(); it != design.netlist()->end_node_list();
             ++it) {
            const CDB_ATOM_OTERM* padio =
                (*it)->is_io() ? (*it)->get_output_term_by_type(HB_OPORT_PADIO, 0) : nullptr;
            for (auto term = (*it)->begin_oterm(); term != (*it)->end_oterm(); ++term) {
                ASSERT_NE(nullptr, (*term)->get_instance_name());
                if ((*term)->get_any_usage_as() == HB_OPORT_IO_COMBOUT) {
                    ASSERT_NE(nullptr, padio);
                    EXPECT_EQ(padio->get_instance_name(), (*term)->get_instance_name());
                    EXPECT_FALSE(cdb_is_connected(padio));
                    continue;
                }
                ++terms;
                names.insert((*term)->get_instance_name());
            }
        }
        EXPECT_EQ(terms, names.size());
    }
};

TEST_F(YosysJsonLoaderTest, MapsPortsCellsConstantsAndNames) {
    YOSYS_JSON_LOAD_SUMMARY summary;
    std::unique_ptr<HB_HOST_DESIGN> design = load(data_path("mapping.json"), &summary);
    ASSERT_NE(nullptr, design);
    EXPECT_EQ("chip", summary.top);
    EXPECT_EQ(6u, summary.input_pads);
    EXPECT_EQ(3u, summary.output_pads);
    EXPECT_EQ(2u, summary.bidir_pads);
    EXPECT_EQ(3u, summary.flip_flops);
    EXPECT_EQ(6u, summary.logic_cells);
    EXPECT_EQ(1u, summary.absorbed_tri_buffers);
    EXPECT_EQ(1u, summary.skipped_cells);
    EXPECT_EQ(20u, design->netlist()->hb_node_count());
    expect_unique_names(*design);

    enum KIND { IN_PAD, OUT_PAD, BIDIR_PAD, FF, LCELL };
    struct TERM_CASE {
        const char* path;
        int port_type;
        KIND kind;
    };
    const TERM_CASE term_cases[] = {
        {"chip|clk", HB_OPORT_PADIO, IN_PAD},
        {"chip|clk", HB_OPORT_IO_COMBOUT, IN_PAD},
        {"chip|d[1]", HB_OPORT_IO_COMBOUT, IN_PAD},
        {"chip|sel[0]", HB_OPORT_PADIO, IN_PAD},
        {"chip|q", HB_OPORT_PADIO, OUT_PAD},
        {"chip|y[0]", HB_OPORT_PADIO, OUT_PAD},
        {"chip|pin", HB_OPORT_PADIO, BIDIR_PAD},
        {"chip|pin", HB_OPORT_IO_COMBOUT, BIDIR_PAD},
        {"chip|rd", HB_OPORT_PADIO, BIDIR_PAD},
        // Fewest levels first: u_core.r wins over u_core.u_sub.out; the port name q is the pad's.
        {"chip|u_core|r", HB_OPORT_REGOUT, FF},
        {"chip|u_core|mux_out", HB_OPORT_COMBOUT, LCELL},
        {"chip|u_core|oe", HB_OPORT_REGOUT, FF},
        // Bits without a public net take the cell's name, with pin and bit on a wide cell.
        {"chip|u_core|oe_reg~Q[1]", HB_OPORT_REGOUT, FF},
        {"chip|$abc$2", HB_OPORT_COMBOUT, LCELL},
        {"chip|w[0]", HB_OPORT_COMBOUT, LCELL},
        {"chip|w[1]", HB_OPORT_COMBOUT, LCELL},
        // The net named "w[1]" reads like bit 1 of w, which is taken: the cell's name is next.
        {"chip|$abc$5", HB_OPORT_COMBOUT, LCELL},
        // Levels split at '.' outside brackets only.
        {"chip|u_core|arr[0.5]", HB_OPORT_COMBOUT, LCELL},
    };
    const TERMS terms = terminals(*design);
    EXPECT_EQ(28u, terms.size());
    for (const TERM_CASE& c : term_cases) {
        SCOPED_TRACE(c.path);
        const CDB_ATOM_OTERM* oterm = term(terms, c.path, c.port_type);
        ASSERT_NE(nullptr, oterm);
        const CDB_ATOM_NODE* node = oterm->get_my_node();
        EXPECT_EQ(c.port_type, oterm->get_any_usage_as());
        EXPECT_EQ(c.kind == FF, oterm->is_registered());
        EXPECT_EQ(c.kind == FF, node->is_ff());
        EXPECT_EQ(c.kind == LCELL, node->is_lcell());
        EXPECT_EQ(c.kind == IN_PAD || c.kind == OUT_PAD || c.kind == BIDIR_PAD, node->is_io());
        EXPECT_EQ(c.kind == IN_PAD || c.kind == BIDIR_PAD, node->is_input_io());
        EXPECT_EQ(c.kind == OUT_PAD || c.kind == BIDIR_PAD, node->is_output_io());
        EXPECT_EQ(c.kind == BIDIR_PAD, node->is_bidir_io());
        if (node->is_io()) {
            EXPECT_EQ(node->get_output_term_by_type(HB_OPORT_PADIO, 0),
                      node->get_preferred_oterm());
        }
    }

    // The inputs of the atom named by a terminal, and what drives them.
    struct INPUT_CASE {
        const char* atom;
        int port_type;
        u16 index;
        const char* source;
    };
    const INPUT_CASE input_cases[] = {
        {"chip|u_core|r", HB_IPORT_CLK, 0, "chip|clk"},
        {"chip|u_core|r", HB_IPORT_DATAIN, 0, "chip|u_core|mux_out"},
        {"chip|u_core|r", HB_IPORT_RESET, 0, "chip|rst_n"},
        // Six data inputs in pin order: DATAA..DATAD, then DATAA and DATAB with index 1.
        {"chip|u_core|mux_out", HB_IPORT_DATAA, 0, "chip|d[1]"},
        {"chip|u_core|mux_out", HB_IPORT_DATAB, 0, "chip|d[2]"},
        {"chip|u_core|mux_out", HB_IPORT_DATAC, 0, "VCC"},
        {"chip|u_core|mux_out", HB_IPORT_DATAD, 0, "open"},
        {"chip|u_core|mux_out", HB_IPORT_DATAA, 1, "chip|sel[1]"}, // upto: bits[0] is [1]
        {"chip|u_core|mux_out", HB_IPORT_DATAB, 1, "chip|sel[0]"},
        {"chip|q", HB_IPORT_DATAIN, 0, "chip|u_core|r"},
        {"chip|q", HB_IPORT_OE, 0, "VCC"},
        {"chip|y[0]", HB_IPORT_DATAIN, 0, "GND"},
        {"chip|y[1]", HB_IPORT_DATAIN, 0, "chip|$abc$2"},
        // The tri-state buffer on pin is absorbed: its data and enable feed the pad.
        {"chip|pin", HB_IPORT_DATAIN, 0, "chip|u_core|r"},
        {"chip|pin", HB_IPORT_OE, 0, "chip|u_core|oe"},
        // Nothing drives rd from the core: it is only read.
        {"chip|rd", HB_IPORT_DATAIN, 0, "open"},
        {"chip|rd", HB_IPORT_OE, 0, "GND"},
        // A two-bit word-level register: one atom per bit, the clock shared.
        {"chip|u_core|oe", HB_IPORT_CLK, 0, "chip|clk"},
        {"chip|u_core|oe", HB_IPORT_DATAIN, 0, "chip|u_core|mux_out"},
        {"chip|u_core|oe_reg~Q[1]", HB_IPORT_CLK, 0, "chip|clk"},
        {"chip|u_core|oe_reg~Q[1]", HB_IPORT_DATAIN, 0, "VCC"},
        {"chip|w[0]", HB_IPORT_DATAA, 0, "chip|rd"},
        {"chip|w[0]", HB_IPORT_DATAB, 0, "chip|u_core|oe_reg~Q[1]"},
        {"chip|w[1]", HB_IPORT_DATAA, 0, "chip|w[0]"},
        {"chip|$abc$5", HB_IPORT_DATAA, 0, "chip|w[1]"},
    };
    for (const INPUT_CASE& c : input_cases) {
        SCOPED_TRACE(std::string(c.atom) + " input " + std::to_string(c.port_type) + "/" +
                     std::to_string(c.index));
        const CDB_ATOM_NODE* node = atom(terms, c.atom);
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(c.source, source_text(node->get_input_term_by_type(
                                static_cast<DB_INPUT_PORT_TYPE>(c.port_type), c.index)));
    }

    // Polarities: the reset of $_DFF_PN0_ and the clock of a $dff with CLK_POLARITY 0 act low.
    const CDB_ATOM_NODE* r = atom(terms, "chip|u_core|r");
    EXPECT_FALSE(r->is_input_port_active_high(HB_IPORT_RESET));
    EXPECT_TRUE(r->is_input_port_active_high(HB_IPORT_CLK));
    EXPECT_FALSE(atom(terms, "chip|u_core|oe")->is_input_port_active_high(HB_IPORT_CLK));
    // Fan-out keeps connection order: flip-flop clocks in cell order, then the OR gate.
    const CDB_ATOM_OTERM* clk = term(terms, "chip|clk", HB_OPORT_IO_COMBOUT);
    ASSERT_EQ(4u, clk->hb_fanout_count());
    EXPECT_EQ(r, (*clk->begin_iterm_fanout())->get_my_node());
}

TEST_F(YosysJsonLoaderTest, LoadsTheSampleDesign) {
    YOSYS_JSON_LOAD_SUMMARY summary;
    std::unique_ptr<HB_HOST_DESIGN> design =
        load(std::string(VANTE_TEST_DATA_DIR) + "/../../examples/sample/sample.json", &summary);
    ASSERT_NE(nullptr, design);
    EXPECT_EQ("sample_top", summary.top);
    EXPECT_EQ(12u, summary.input_pads);
    EXPECT_EQ(19u, summary.output_pads);
    EXPECT_EQ(1u, summary.bidir_pads);
    EXPECT_EQ(111u, summary.flip_flops);
    EXPECT_EQ(197u, summary.logic_cells);
    EXPECT_EQ(1u, summary.absorbed_tri_buffers);
    EXPECT_EQ(0u, summary.skipped_cells);

    size_t io = 0, bidir = 0, ffs = 0, lcells = 0;
    for (auto it = design->netlist()->begin_node_list(); it != design->netlist()->end_node_list();
         ++it) {
        io += (*it)->is_io() ? 1 : 0;
        bidir += (*it)->is_bidir_io() ? 1 : 0;
        ffs += (*it)->is_ff() ? 1 : 0;
        lcells += (*it)->is_lcell() ? 1 : 0;
    }
    EXPECT_EQ(32u, io);
    EXPECT_EQ(1u, bidir);
    EXPECT_EQ(111u, ffs);
    EXPECT_EQ(197u, lcells);
    expect_unique_names(*design);

    const TERMS terms = terminals(*design);
    // Registers take the shallowest public name of their bit: u_back.u_link.rx_q[3] is also
    // u_back.rx_data[3]; the link's oe_q and out_q reach the top as sio_oe and sio_out.
    const char* const registers[] = {
        "sample_top|u_back|rx_data[3]",
        "sample_top|u_front|u_fifo|mem_q[2][5]",
        "sample_top|sio_oe",
        "sample_top|sio_out",
    };
    for (const char* path : registers) {
        SCOPED_TRACE(path);
        const CDB_ATOM_OTERM* regout = term(terms, path, HB_OPORT_REGOUT);
        ASSERT_NE(nullptr, regout);
        EXPECT_TRUE(regout->get_my_node()->is_ff());
    }
    // The bidirectional pin: driven value and output enable from the link's registers, read
    // back through the pad's core-side output.
    const CDB_ATOM_OTERM* sio_padio = term(terms, "sample_top|sio", HB_OPORT_PADIO);
    ASSERT_NE(nullptr, sio_padio);
    const CDB_ATOM_NODE* sio = sio_padio->get_my_node();
    EXPECT_TRUE(sio->is_bidir_io());
    EXPECT_EQ("sample_top|sio_out", source_text(sio->get_input_term_by_type(HB_IPORT_DATAIN, 0)));
    EXPECT_EQ("sample_top|sio_oe", source_text(sio->get_input_term_by_type(HB_IPORT_OE, 0)));
    const CDB_ATOM_OTERM* sio_core = term(terms, "sample_top|sio", HB_OPORT_IO_COMBOUT);
    ASSERT_NE(nullptr, sio_core);
    EXPECT_EQ(sio, sio_core->get_my_node());
    EXPECT_GT(sio_core->hb_fanout_count(), 0u);
    const CDB_ATOM_OTERM* clk_a = term(terms, "sample_top|clk_a", HB_OPORT_IO_COMBOUT);
    ASSERT_NE(nullptr, clk_a);
    EXPECT_GT(clk_a->hb_fanout_count(), 50u);

    // The design is registered under its action point and reachable from its facade.
    EXPECT_EQ(design->db_entries(), CDB_CMP_ENTRY::get_db_entries(design->cap()));
    EXPECT_EQ(design->netlist(), design->chip_entry()->get_atom_netlist());
    EXPECT_EQ(design->cap(), design->facade()->get_cmp_action_pt_instance());
    EXPECT_EQ(design->root(), design->cap()->get_m_rooted_at());
    EXPECT_EQ(design->name_mgr(), hdb_get_current_name_mgr());
    // The device it is compiled for is the current device while the design lives.
    const DEV_FAMILY_ENUM family = static_cast<DEV_FAMILY_ENUM>(3);
    DEV_DEVICE* device = design->add_device(family);
    EXPECT_EQ(device, DMGR_UTILITY::get_current_device());
    EXPECT_EQ(family, device->get_basic_info()->get_family_enum());
    EXPECT_EQ(family, design->facade()->get_device_family());
    EXPECT_EQ(device, design->add_device(family));
    const HB_HOST_DESIGN* held = design.get();
    HDB_CMP_ACTION_PT_INSTANCE* cap = design->cap();
    design.reset();
    EXPECT_NE(nullptr, held);
    EXPECT_EQ(nullptr, CDB_CMP_ENTRY::get_db_entries(cap));
    EXPECT_EQ(nullptr, DMGR_UTILITY::get_current_device());
}

// Every used output terminal of a design by name and port type, with what its atom is and what
// drives each of its inputs: two designs with the same description have the same atoms, names
// and connections, in whatever order they were made.
std::map<std::string, std::string> l_describe(const HB_HOST_DESIGN& design) {
    std::map<std::string, std::string> described;
    for (auto it = design.netlist()->begin_node_list(); it != design.netlist()->end_node_list();
         ++it) {
        const CDB_ATOM_NODE* node = *it;
        std::set<std::string> inputs;
        for (const CDB_ATOM_ITERM* iterm : node->hb_iterms()) {
            const CDB_ATOM_OTERM* source = iterm->get_source();
            std::string from = source != nullptr         ? source->get_string_hpath().c_str()
                               : !iterm->is_connected()  ? "open"
                               : iterm->is_logical_vcc() ? "VCC"
                                                         : "GND";
            if (source != nullptr)
                from += "/" + std::to_string(source->get_any_usage_as());
            inputs.insert(std::to_string(iterm->get_any_usage_as()) + "." +
                          std::to_string(iterm->get_index()) +
                          (node->is_input_port_active_high(iterm->get_any_usage_as()) ? "" : "~") +
                          "<-" + from);
        }
        std::string text = std::to_string(node->get_atom_type()) + (node->is_io() ? " io" : "") +
                           (node->is_bidir_io() ? " bidir" : "");
        for (const std::string& input : inputs)
            text += " " + input;
        for (auto term = node->begin_oterm(); term != node->end_oterm(); ++term)
            described[std::string((*term)->get_string_hpath().c_str()) + "/" +
                      std::to_string((*term)->get_any_usage_as())] = text;
    }
    return described;
}

TEST_F(YosysJsonLoaderTest, HierarchicalNetlistLoadsAsItsFlattenedForm) {
    // The two-domain example kept hierarchical, and the same netlist flattened by Yosys.
    const std::string examples = std::string(VANTE_EXAMPLES_DIR) + "/dual/";
    YOSYS_JSON_LOAD_SUMMARY hier_summary;
    YOSYS_JSON_LOAD_SUMMARY flat_summary;
    const std::unique_ptr<HB_HOST_DESIGN> hier = load(examples + "dd_hier.json", &hier_summary);
    const std::unique_ptr<HB_HOST_DESIGN> flat =
        load(examples + "dd_hier_flat.json", &flat_summary);
    ASSERT_NE(nullptr, hier);
    ASSERT_NE(nullptr, flat);
    // u_mem, u_we_sync, u_par and u_io; the flattened file has none left.
    EXPECT_EQ(4u, hier_summary.flattened_instances);
    EXPECT_EQ(0u, flat_summary.flattened_instances);
    // 8 words of 4 bits and the 4-bit read register, 2 synchroniser stages, 4 + 1 parity
    // registers, the pin's read-back register and the error flag.
    EXPECT_EQ(32u + 4u + 2u + 5u + 1u + 1u, hier_summary.flip_flops);
    EXPECT_EQ(flat_summary.flip_flops, hier_summary.flip_flops);
    EXPECT_EQ(flat_summary.logic_cells, hier_summary.logic_cells);
    EXPECT_EQ(1u, hier_summary.absorbed_tri_buffers); // the pin's buffer inside u_io
    EXPECT_EQ(1u, hier_summary.bidir_pads);
    EXPECT_EQ(l_describe(*flat), l_describe(*hier));
    // Names inside instances take the instance's level; the parity register of g_par[2] is
    // named after the shorter of its nets, the port bit par[2] of u_par.
    const TERMS terms = terminals(*hier);
    EXPECT_NE(nullptr, term(terms, "dd_top|u_par|par[2]", HB_OPORT_REGOUT));
    EXPECT_NE(nullptr, term(terms, "dd_top|u_we_sync|meta_q", HB_OPORT_REGOUT));
}

TEST_F(YosysJsonLoaderTest, FlattensInstancesWithTheirNamesAndJoins) {
    // t holds u_a (module ma), which holds u_b (module mb). ma's port k is the constant 1, and
    // its generate-block net g_blk[1].t is the net of u_b's output.
    const std::string text = R"({"modules": {
        "t": {"attributes": {"top": 1},
              "ports": {"a": {"direction": "input", "bits": [2]},
                        "y": {"direction": "output", "bits": [3]},
                        "k": {"direction": "output", "bits": [4]}},
              "cells": {"u_a": {"type": "ma", "connections": {"a": [2], "y": [3], "k": [4]}}}},
        "ma": {"ports": {"a": {"direction": "input", "bits": [2]},
                         "y": {"direction": "output", "bits": [3]},
                         "k": {"direction": "output", "bits": ["1"]}},
               "cells": {"u_b": {"type": "mb", "connections": {"i": [2], "o": [5]}},
                         "$abc$1": {"type": "$_NOT_", "port_directions": {"A": "input",
                                    "Y": "output"}, "connections": {"A": [5], "Y": [3]}}},
               "netnames": {"y": {"bits": [3]}, "g_blk[1].t": {"bits": [5]}}},
        "mb": {"ports": {"i": {"direction": "input", "bits": [2]},
                         "o": {"direction": "output", "bits": [3]}},
               "cells": {"$abc$9": {"type": "$_NOT_", "port_directions": {"A": "input",
                                    "Y": "output"}, "connections": {"A": [2], "Y": [3]}}},
               "netnames": {"o": {"bits": [3]}}}}})";
    std::unique_ptr<HB_HOST_DESIGN> design;
    YOSYS_JSON_LOAD_SUMMARY summary;
    std::string error;
    ASSERT_TRUE(
        yosys_json_load_text(text, "text", YOSYS_JSON_LOAD_OPTIONS(), &design, &summary, &error))
        << error;
    EXPECT_EQ(2u, summary.flattened_instances);
    EXPECT_EQ(2u, summary.logic_cells);
    const TERMS terms = terminals(*design);
    // u_b's gate: its nets are u_a.g_blk[1].t (two levels, the dot kept) and u_a.u_b.o (three).
    const CDB_ATOM_OTERM* inner = term(terms, "t|u_a|g_blk[1].t", HB_OPORT_COMBOUT);
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ("t|a", source_text(inner->get_my_node()->hb_iterms()[0]));
    // Its simulation names: both nets whole, by levels and with the generate block's dot made a
    // scope, the gate's cell scope with its pin (the backslashes also doubled, as a simulator
    // writes them in an escaped name).
    typedef std::vector<std::string> UNITS;
    const std::set<UNITS> names(inner->hb_simulation_names().begin(),
                                inner->hb_simulation_names().end());
    const std::set<UNITS> expected = {{"u_a.g_blk[1].t"},
                                      {"u_a", "g_blk[1].t"},
                                      {"u_a", "g_blk[1]", "t"},
                                      {"u_a.u_b.o"},
                                      {"u_a", "u_b", "o"},
                                      {"$flatten\\u_a.\\u_b.$abc$9", "Y"},
                                      {"$flatten\\\\u_a.\\\\u_b.$abc$9", "Y"}};
    EXPECT_EQ(expected, names);
    const CDB_ATOM_OTERM* outer = term(terms, "t|u_a|y", HB_OPORT_COMBOUT);
    ASSERT_NE(nullptr, outer);
    EXPECT_EQ("t|u_a|g_blk[1].t", source_text(outer->get_my_node()->hb_iterms()[0]));
    const CDB_ATOM_NODE* y = atom(terms, "t|y");
    const CDB_ATOM_NODE* k = atom(terms, "t|k");
    ASSERT_NE(nullptr, y);
    ASSERT_NE(nullptr, k);
    EXPECT_EQ("t|u_a|y", source_text(y->hb_iterms()[0]));
    EXPECT_EQ("VCC", source_text(k->hb_iterms()[0])); // joined to ma's constant port bit
}

TEST_F(YosysJsonLoaderTest, ChoosesTheTopModule) {
    const std::string two_modules =
        R"({"modules": {"a": {"ports": {"x": {"direction": "input", "bits": [2]}}},)"
        R"( "b": {"ports": {"y": {"direction": "output", "bits": [2]}}}}})";
    struct CASE {
        const char* name;
        std::string text;
        const char* top;      // option
        const char* expected; // loaded module, or "" when the load fails
    };
    const CASE cases[] = {
        {"named by the option", two_modules, "b", "b"},
        {"option names no module", two_modules, "c", ""},
        {"none marked among two", two_modules, "", ""},
        {"the only module", R"({"modules": {"solo": {}}})", "", "solo"},
        {"marked top", R"({"modules": {"a": {}, "b": {"attributes": {"top": 1}}}})", "", "b"},
        {"marked top 0", R"({"modules": {"a": {}, "b": {"attributes": {"top": "0"}}}})", "", ""},
        {"two marked",
         R"({"modules": {"a": {"attributes": {"top": "1"}},)"
         R"( "b": {"attributes": {"top": "1"}}}})",
         "", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        YOSYS_JSON_LOAD_OPTIONS options;
        options.top = c.top;
        std::unique_ptr<HB_HOST_DESIGN> design;
        YOSYS_JSON_LOAD_SUMMARY summary;
        std::string error;
        const bool ok = yosys_json_load_text(c.text, "text", options, &design, &summary, &error);
        EXPECT_EQ(c.expected[0] != '\0', ok) << error;
        if (ok) {
            EXPECT_EQ(c.expected, summary.top);
            EXPECT_EQ(std::string(c.expected), design->root()->get_name_text().c_str());
        } else {
            EXPECT_EQ(nullptr, design);
            EXPECT_NE(std::string::npos, error.find("top module")) << error;
        }
    }
}

TEST_F(YosysJsonLoaderTest, RejectsBadNetlistsWithAText) {
    const std::string head = R"({"modules": {"t": {"attributes": {"top": 1}, )";
    struct CASE {
        const char* name;
        std::string file; // netlist file, or "" to load text
        std::string text;
        const char* expected; // part of the error text
    };
    const CASE cases[] = {
        {"missing file", data_path("no_such_file.json"), "", "cannot open the netlist"},
        {"directory", data_path(""), "", "cannot read the netlist"},
        {"not JSON", data_path("not_json_bad.json"), "", "not JSON"},
        {"no top module", data_path("no_top_bad.json"), "", "no top module"},
        {"bad bit reference", data_path("bad_bit_bad.json"), "",
         "cell \"g\" pin \"Y\": bad bit reference \"q\""},
        {"empty text", "", "", "not JSON"},
        {"not an object", "", "[1, 2]", "not a netlist"},
        {"no modules", "", R"({"creator": "x"})", "no \"modules\""},
        {"negative bit", "", head + R"("ports": {"a": {"direction": "input", "bits": [-3]}}}}})",
         "port \"a\": bad bit reference -3"},
        {"fractional bit", "", head + R"("ports": {"a": {"direction": "input", "bits": [2.5]}}}}})",
         "bad bit reference 2.5"},
        {"nested bit", "", head + R"("ports": {"a": {"direction": "input", "bits": [[2]]}}}}})",
         "bad bit reference (a list)"},
        {"bits not a list", "", head + R"("netnames": {"n": {"bits": 7}}}}})",
         "net \"n\": bits are not a list"},
        {"bad port direction", "", head + R"("ports": {"a": {"direction": "up", "bits": [2]}}}}})",
         "port \"a\" has a bad direction"},
        {"pin without direction", "",
         head + R"("cells": {"u": {"type": "blackbox", "connections": {"A": [2]}}}}}})",
         "cell \"u\" pin \"A\" has no direction"},
        {"bidirectional cell pin", "",
         head + R"("cells": {"u": {"type": "io", "port_directions": {"P": "inout"},)"
                R"( "connections": {"P": [2]}}}}}})",
         "only top-level ports may be"},
        {"two drivers", "",
         head + R"("ports": {"a": {"direction": "input", "bits": [2]}}, "cells": {"g": {"type":)"
                R"( "$_NOT_", "port_directions": {"A": "input", "Y": "output"},)"
                R"( "connections": {"A": [3], "Y": [2]}}}}}})",
         "net bit 2 is driven by both input port \"a\" and cell \"g\""},
        {"unknown flip-flop pin", "",
         head + R"("cells": {"f": {"type": "$_DFF_P_", "port_directions": {"C": "input",)"
                R"( "D": "input", "X": "input", "Q": "output"}, "connections": {"C": [2],)"
                R"( "D": [3], "X": [4], "Q": [5]}}}}}})",
         "has an unknown pin \"X\""},
        {"flip-flop pin width", "",
         head + R"("cells": {"f": {"type": "$dff", "port_directions": {"CLK": "input",)"
                R"( "D": "input", "Q": "output"}, "connections": {"CLK": [2, 3],)"
                R"( "D": [4, 5, 6], "Q": [7, 8, 9]}}}}}})",
         "pin \"CLK\" has 2 bits where 1 or 3 were expected"},
        {"flip-flop pins of one role", "",
         head +
             R"("cells": {"f": {"type": "$adff", "port_directions": {"CLK": "input",)"
             R"( "ARST": "input", "SRST": "input", "D": "input", "Q": "output"},)"
             R"( "connections": {"CLK": [2], "ARST": [3], "SRST": [4], "D": [5], "Q": [6]}}}}}})",
         "two pins of one role: \"ARST\" and \"SRST\""},
        {"module holding itself", "",
         R"({"modules": {"t": {"attributes": {"top": 1}, "cells": {"u": {"type": "m",)"
         R"( "connections": {}}}}, "m": {"cells": {"v": {"type": "m", "connections": {}}}}}})",
         "cell \"v\": module \"m\" holds itself"},
        {"instance pin width", "",
         R"({"modules": {"t": {"attributes": {"top": 1}, "cells": {"u": {"type": "m",)"
         R"( "connections": {"a": [2, 3]}}}}, "m": {"ports": {"a": {"direction": "input",)"
         R"( "bits": [2]}}}}})",
         "cell \"u\" pin \"a\" has 2 bits where its module's port has 1"},
        {"nested too deep", "",
         "{\"a\":" + std::string(110000, '[') + std::string(110000, ']') + ",\"b\":1}",
         "nested deeper than 32 levels"},
        {"a cell twice", "",
         head + R"("cells": {"g": {"type": "$_NOT_"}, "g": {"type": "$_NOT_"}}}}})",
         "names \"g\" twice"},
        {"control byte of a name", "",
         head + R"("cells": {"g\u0001\u00e9": {"type": "$_NOT_", "port_directions": {"Y":)"
                R"( "output"}, "connections": {"Y": ["q"]}}}}}})",
         "cell \"g\\x01\\xc3\\xa9\" pin \"Y\": bad bit reference \"q\""},
        {"byte of no character", "", "{\"modules\": \"\xff\"}", "\\xff"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // A design already held stays as it was.
        std::unique_ptr<HB_HOST_DESIGN> design = std::make_unique<HB_HOST_DESIGN>("held");
        const HB_HOST_DESIGN* held = design.get();
        YOSYS_JSON_LOAD_SUMMARY summary;
        summary.top = "untouched";
        std::string error;
        const bool ok = c.file.empty()
                            ? yosys_json_load_text(c.text, "text", YOSYS_JSON_LOAD_OPTIONS(),
                                                   &design, &summary, &error)
                            : yosys_json_load_file(c.file, YOSYS_JSON_LOAD_OPTIONS(), &design,
                                                   &summary, &error);
        EXPECT_FALSE(ok);
        EXPECT_NE(std::string::npos, error.find(c.expected)) << error;
        // File bytes reach the text only as printable characters.
        for (const char byte : error)
            EXPECT_TRUE(byte >= 0x20 && byte < 0x7f) << error;
        EXPECT_EQ(held, design.get());
        EXPECT_EQ("untouched", summary.top);
    }
}

} // namespace
