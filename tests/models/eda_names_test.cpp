// Simulation names of the design: the lower-case rule and its process-wide choice, the builder
// made for each EDA tool setting, the name map with pin names, escapes and lower case, entity
// paths, and the instance-name links with their internal errors. The lower-case choice lives for
// the process, so the tests that depend on it make it in a process of their own.
#include "hostlib_netnames/wsc.h"
#include "hostlib_toolsettings/tset.h"
#include "power/vante/vante_eda_utilities.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

#include <memory>
#include <string>

namespace {

class EdaNamesTest : public HostTest {};

// The project's simulation tool with a netlist type (ETI numbers as the suite gives them).
void l_set_simulation_tool(int netlist_type, const std::map<int, int>& enums = {},
                           const std::map<int, bool>& bools = {}) {
    hb_tset_set_tool(static_cast<ETI_EDA_CATEGORY_TYPE>(2), "sim",
                     static_cast<ETI_EDA_NETLIST_TYPE>(netlist_type), enums, bools);
}

// Owner of the builder the functions hand back.
struct BUILDER_HOLDER {
    WSC_HIERARCHY_BUILDER* builder = nullptr; // the builder made, owned
    ~BUILDER_HOLDER() { delete builder; }
};

TEST_F(EdaNamesTest, LowerCaseOnlyForNetlistTypeTwo) {
    HB_DESIGN d;
    struct CASE {
        const char* name;
        int netlist_type; // -1: no tool
        bool lower;
    };
    const CASE cases[] = {{"no tool", -1, false},
                          {"type 1", 1, false},
                          {"type 2", 2, true},
                          {"type 3", 3, false},
                          {"type 4", 4, false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        hb_tset_clear_tool(static_cast<ETI_EDA_CATEGORY_TYPE>(2));
        if (c.netlist_type >= 0)
            l_set_simulation_tool(c.netlist_type);
        EXPECT_EQ(c.lower, vante_eda_use_lower_case_names(d.facade()));
    }
    EXPECT_INTERNAL_ERROR(vante_eda_use_lower_case_names(nullptr), "facade != 0");
    CMP_FACADE bare;
    EXPECT_INTERNAL_ERROR(vante_eda_use_lower_case_names(&bare), "cap_inst != 0");
}

TEST_F(EdaNamesTest, LowerCaseChoiceIsKeptForTheProcess) {
    // The lower-case choice of the process is made here.
    EXPECT_IN_FRESH_PROCESS({
        HB_DESIGN d;
        l_set_simulation_tool(3);
        EXPECT_FALSE(vante_eda_use_lower_case_names_cached(d.facade()));
        l_set_simulation_tool(2);
        EXPECT_TRUE(vante_eda_use_lower_case_names(d.facade()));
        EXPECT_FALSE(vante_eda_use_lower_case_names_cached(d.facade()));
    });
}

TEST_F(EdaNamesTest, BuilderFollowsTheToolSettings) {
    HB_DESIGN d;
    d.add_lcell("u1|c");
    d.facade()->hb_set_name("rev_a");
    struct CASE {
        const char* name;
        int netlist_type; // -1: no tool
        int option_996;
        bool made;
        WSC_NETLIST_TYPE builder_type;
        bool e1;
    };
    const CASE cases[] = {
        {"no tool", -1, 0, false, WSC_NETLIST_TYPE_MAX, false},
        {"type 1 has no builder", 1, 2, false, WSC_NETLIST_TYPE_MAX, false},
        {"type 2", 2, 2, true, static_cast<WSC_NETLIST_TYPE>(0), true},
        {"type 3", 3, 334, true, static_cast<WSC_NETLIST_TYPE>(3), true},
        {"type 4", 4, 5, true, static_cast<WSC_NETLIST_TYPE>(9), false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        hb_tset_clear_tool(static_cast<ETI_EDA_CATEGORY_TYPE>(2));
        if (c.netlist_type >= 0)
            l_set_simulation_tool(c.netlist_type, {{996, c.option_996}},
                                  {{979, true}, {976, false}, {977, true}});
        BUILDER_HOLDER holder;
        EXPECT_EQ(c.made, vante_eda_build_hierarchy_builder(d.facade(), &holder.builder));
        ASSERT_EQ(c.made, holder.builder != nullptr);
        if (!c.made)
            continue;
        const WSC_HIERARCHY_BUILDER* b = holder.builder;
        EXPECT_TRUE(b->is_built_successfully());
        EXPECT_EQ(c.builder_type, b->hb_netlist_type());
        EXPECT_EQ("rev_a", b->hb_name());
        EXPECT_EQ(d.netlist(), b->hb_netlist());
        EXPECT_EQ(d.hierarchy_entry()->get_atom_hierarchy_list(), b->hb_hierarchy_list());
        EXPECT_TRUE(b->hb_include_io_pins());
        EXPECT_EQ(c.e1, b->hb_tool_option(1));
        EXPECT_TRUE(b->hb_tool_option(2));  // 979
        EXPECT_FALSE(b->hb_tool_option(3)); // 976
        EXPECT_TRUE(b->hb_tool_option(4));  // 977
        EXPECT_FALSE(b->hb_keep_unused_terminals());
    }

    // A builder whose build fails is still handed over.
    WSC_HIERARCHY_BUILDER::hb_fail_build(true);
    BUILDER_HOLDER failed;
    EXPECT_FALSE(vante_eda_build_hierarchy_builder(d.facade(), &failed.builder));
    EXPECT_NE(nullptr, failed.builder);
}

TEST_F(EdaNamesTest, BuilderNeedsTheCompileData) {
    l_set_simulation_tool(3);
    HB_DESIGN d;
    WSC_HIERARCHY_BUILDER* builder = nullptr;
    EXPECT_INTERNAL_ERROR(vante_eda_build_hierarchy_builder(nullptr, &builder), "facade != 0");
    EXPECT_INTERNAL_ERROR(vante_eda_build_hierarchy_builder(d.facade(), nullptr),
                          "hierarchy_netlist != 0");
    CMP_FACADE bare;
    EXPECT_INTERNAL_ERROR(vante_eda_build_hierarchy_builder(&bare, &builder), "cap_inst != 0");

    d.db_entries()->hb_set_hierarchy_db_entry(nullptr);
    EXPECT_INTERNAL_ERROR(vante_eda_build_hierarchy_builder(d.facade(), &builder),
                          "hierarchy_db_entry != 0");
    d.db_entries()->hb_set_hierarchy_db_entry(d.hierarchy_entry());
    d.chip_entry()->hb_set_atom_netlist(nullptr);
    EXPECT_INTERNAL_ERROR(vante_eda_build_hierarchy_builder(d.facade(), &builder), "netlist != 0");
    d.db_entries()->hb_set_chip_db_entry(nullptr);
    EXPECT_INTERNAL_ERROR(vante_eda_build_hierarchy_builder(d.facade(), &builder),
                          "chip_entry != 0");
    CDB_CMP_ENTRY::hb_unregister(d.cap());
    EXPECT_INTERNAL_ERROR(vante_eda_build_hierarchy_builder(d.facade(), &builder),
                          "db_entries != 0");
    EXPECT_EQ(nullptr, builder);
}

// A design of every naming rule: an input pad (pin name), its core output (escaped), logic in
// mixed case, a bus bit with an escaped base, and an IO atom the builder knows no pin of.
struct NAMED_DESIGN {
    HB_DESIGN d;
    HB_IO in = d.add_io("in", HB_IO_INPUT);
    HB_LCELL upper = d.add_lcell("U1|Sub|C");
    HB_LCELL odd = d.add_lcell("u1|a~b[3]");
    HB_FF sink = d.add_ff("u1|r");
    CDB_ATOM_NODE* pinless = d.add_node(HB_ATOM_TYPE_IO, {HB_KIND_IO});
    CDB_ATOM_OTERM* pinless_pad = d.add_oterm(pinless, 116, 0, nullptr);
    CDB_ATOM_OTERM* pinless_core = d.add_oterm(pinless, 9, 0, d.name("u2~x"));
    NAMED_DESIGN() {
        d.connect(in.combout, upper.in[0]);
        d.connect(upper.out, odd.in[0]);
        d.connect(odd.out, sink.d);
        d.connect(pinless_core, upper.in[1]);
        // sink.q drives nothing and is no valid power term: it gets no name.
    }
};

TEST_F(EdaNamesTest, NameMapKeepsCaseForTypeThree) {
    // The lower-case choice of the process is made here.
    EXPECT_IN_FRESH_PROCESS({
        l_set_simulation_tool(3);
        NAMED_DESIGN n;
        BUILDER_HOLDER holder;
        VANTE_EDA_NAME_MAP map;
        ASSERT_TRUE(vante_eda_build_name_map(n.d.facade(), n.d.netlist(), &holder.builder, &map));
        ASSERT_NE(nullptr, holder.builder);
        EXPECT_EQ(5u, map.size());

        struct CASE {
            const char* vcd_name; // scope path and VCD name as the handler forms it
            CDB_ATOM_OTERM* expected;
        };
        const CASE cases[] = {
            {"in", n.in.padio},           // pin name
            {"in~combout", n.in.combout}, // escaped name, found without "\" and blank
            {"U1/Sub/C", n.upper.out},    // case kept
            {"u1/sub/c", nullptr},        // ... and compared with it
            {"u1/a~b[3]", n.odd.out},     // escaped name with a bit index
            {"u2~x", n.pinless_core},     {"u1/r", nullptr}, // not a valid power term
        };
        for (const CASE& c : cases) {
            SCOPED_TRACE(c.vcd_name);
            EXPECT_EQ(c.expected, vante_eda_find_oterm_of_name(map, c.vcd_name, false));
        }
        // The pad output of the IO atom without pin name has no simulation name.
        for (const auto& entry : map)
            EXPECT_NE(n.pinless_pad, entry.second) << entry.first;
    });
}

TEST_F(EdaNamesTest, FurtherNamesMapToTheirTerminalButNeverTakeAnOwnName) {
    l_set_simulation_tool(3);
    NAMED_DESIGN n;
    // odd's nets: one of its own ("u1/odd_net"), a generate-block form, and the pin name of
    // in (an own name of another terminal, met before odd in netlist order).
    n.odd.out->hb_add_simulation_name({"u1", "odd_net"});
    n.odd.out->hb_add_simulation_name({"u1", "g[0].x"});
    n.odd.out->hb_add_simulation_name({"in"});
    // ... and upper's net that has odd's own name, met before odd.
    n.upper.out->hb_add_simulation_name({"u1", "a~b[3]"});
    n.sink.q->hb_add_simulation_name({"u1", "r_net"}); // no valid power term
    BUILDER_HOLDER holder;
    VANTE_EDA_NAME_MAP map;
    ASSERT_TRUE(vante_eda_build_name_map(n.d.facade(), n.d.netlist(), &holder.builder, &map));
    struct CASE {
        const char* vcd_name;
        CDB_ATOM_OTERM* expected;
    };
    const CASE cases[] = {
        {"u1/odd_net", n.odd.out},
        {"u1/g[0].x", n.odd.out},
        {"in", n.in.padio},          // the pin keeps its name
        {"u1/a~b[3]", n.upper.out},  // raw further name; odd keeps its own escaped one
        {"\\u1/a~b [3]", n.odd.out},
        {"u1/r_net", nullptr},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.vcd_name);
        const VANTE_EDA_NAME_MAP::const_iterator found = map.find(c.vcd_name);
        EXPECT_EQ(c.expected, found == map.end() ? nullptr : found->second);
    }
}

TEST_F(EdaNamesTest, NameMapInLowerCaseForTypeTwo) {
    // The lower-case choice of the process is made here.
    EXPECT_IN_FRESH_PROCESS({
        l_set_simulation_tool(2);
        NAMED_DESIGN n;
        // A second terminal that folds to the name of the first: the later one wins.
        HB_LCELL twin = n.d.add_lcell("u1|sub|c");
        n.d.connect(twin.out, n.sink.clk);
        BUILDER_HOLDER holder;
        VANTE_EDA_NAME_MAP map;
        ASSERT_TRUE(vante_eda_build_name_map(n.d.facade(), n.d.netlist(), &holder.builder, &map));
        EXPECT_EQ(twin.out, map["u1/sub/c"]);
        EXPECT_EQ(0u, map.count("U1/Sub/C"));
        EXPECT_EQ(twin.out, vante_eda_find_oterm_of_name(map, "U1/SUB/c", true));
        EXPECT_EQ(n.odd.out, vante_eda_find_oterm_of_name(map, "U1/A~B[3]", true));
    });
}

TEST_F(EdaNamesTest, NameMapWithoutBuilderOrAtoms) {
    HB_DESIGN d;
    HB_LCELL c = d.add_lcell("u1|c");
    d.connect(c.out, d.add_lcell("u1|d").in[0]);
    VANTE_EDA_NAME_MAP map;
    {
        SCOPED_TRACE("no tool: no builder, no map");
        BUILDER_HOLDER holder;
        EXPECT_FALSE(vante_eda_build_name_map(d.facade(), d.netlist(), &holder.builder, &map));
        EXPECT_EQ(nullptr, holder.builder);
    }
    l_set_simulation_tool(4);
    {
        SCOPED_TRACE("failed build: builder kept, map untouched");
        WSC_HIERARCHY_BUILDER::hb_fail_build(true);
        BUILDER_HOLDER holder;
        EXPECT_FALSE(vante_eda_build_name_map(d.facade(), d.netlist(), &holder.builder, &map));
        EXPECT_NE(nullptr, holder.builder);
        EXPECT_TRUE(map.empty());
        WSC_HIERARCHY_BUILDER::hb_fail_build(false);
    }
    {
        SCOPED_TRACE("netlist without atoms: a valid, empty map");
        HB_DESIGN empty("e");
        BUILDER_HOLDER holder;
        EXPECT_TRUE(
            vante_eda_build_name_map(empty.facade(), empty.netlist(), &holder.builder, &map));
        EXPECT_TRUE(map.empty());
    }
    BUILDER_HOLDER holder;
    EXPECT_INTERNAL_ERROR(vante_eda_build_name_map(d.facade(), nullptr, &holder.builder, &map),
                          "m_netlist != 0");
}

TEST_F(EdaNamesTest, EntityPaths) {
    HB_DESIGN d;
    HDB_INSTANCE_NAME* other = d.name_mgr()->hb_create_root("other")->hb_add_child("e");
    struct CASE {
        const char* name;
        const HDB_INSTANCE_NAME* entity;
        const char* path;
    };
    const CASE cases[] = {{"root", d.root(), ""},
                          {"child", d.name("u1"), "u1/"},
                          {"two levels", d.name("u1|Sub"), "u1/Sub/"},
                          {"outside the root's tree", other, "other/e/"}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.path, vante_eda_get_path_of_entity(c.entity, d.root()).c_str());
    }
    EXPECT_INTERNAL_ERROR(vante_eda_get_path_of_entity(nullptr, d.root()), "entity != 0");
}

TEST_F(EdaNamesTest, LinksPreferConnectedTerminals) {
    HB_DESIGN d;
    HB_LCELL sink = d.add_lcell("sink");
    HDB_INSTANCE_NAME* two_open = d.name("u1|open");
    HDB_INSTANCE_NAME* open_first = d.name("u1|of");
    HDB_INSTANCE_NAME* connected_first = d.name("u1|cf");
    CDB_ATOM_NODE* a = d.add_node(HB_ATOM_TYPE_LCELL, {HB_KIND_LCELL});
    CDB_ATOM_NODE* b = d.add_node(HB_ATOM_TYPE_LCELL, {HB_KIND_LCELL});
    CDB_ATOM_OTERM* open_a = d.add_oterm(a, 1, 0, two_open);
    CDB_ATOM_OTERM* open_b = d.add_oterm(b, 1, 0, two_open);
    d.add_oterm(a, 1, 1, open_first);
    CDB_ATOM_OTERM* of_connected = d.add_oterm(b, 1, 1, open_first);
    CDB_ATOM_OTERM* cf_connected = d.add_oterm(a, 1, 2, connected_first);
    d.add_oterm(b, 1, 2, connected_first);
    d.connect(of_connected, sink.in[0]);
    d.connect(cf_connected, sink.in[1]);
    // A link left on a name that no terminal has any more must go.
    HDB_INSTANCE_NAME* stale = d.name("u9");
    stale->set_oterm_link(open_a);
    // A name outside the root's tree keeps its link across a second linking.
    HDB_INSTANCE_NAME* outside = d.name_mgr()->hb_create_root("other")->hb_add_child("x");
    CDB_ATOM_OTERM* outside_oterm = d.add_oterm(a, 1, 3, outside);
    d.connect(outside_oterm, sink.in[2]);

    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        vante_eda_link_instance_names_to_oterms(d.root(), d.netlist());
        EXPECT_EQ(open_b, two_open->get_oterm_link());
        EXPECT_EQ(of_connected, open_first->get_oterm_link());
        EXPECT_EQ(cf_connected, connected_first->get_oterm_link());
        EXPECT_EQ(nullptr, stale->get_oterm_link());
        EXPECT_EQ(outside_oterm, outside->get_oterm_link());
        EXPECT_EQ(sink.out, d.name("sink")->get_oterm_link());
    }
}

TEST_F(EdaNamesTest, LinkInternalErrors) {
    struct CASE {
        const char* name;
        const char* condition;
    };
    const CASE cases[] = {{"two connected terminals", "!(::cdb_is_connected(oterm))"},
                          {"terminal without name", "oterm_iname != 0"},
                          {"null root", "design_root != 0"},
                          {"null netlist", "m_netlist != 0"}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        HB_DESIGN d;
        HB_LCELL sink = d.add_lcell("sink");
        CDB_ATOM_NODE* a = d.add_node(HB_ATOM_TYPE_LCELL, {HB_KIND_LCELL});
        HDB_INSTANCE_NAME* root = d.root();
        CDB_ATOM_NETLIST* netlist = d.netlist();
        const std::string name = c.name;
        if (name == "two connected terminals") {
            d.connect(d.add_oterm(a, 1, 0, d.name("q")), sink.in[0]);
            d.connect(d.add_oterm(a, 1, 1, d.name("q")), sink.in[1]);
        } else if (name == "terminal without name") {
            d.add_oterm(a, 1, 0, nullptr);
        } else if (name == "null root") {
            root = nullptr;
        } else {
            netlist = nullptr;
        }
        EXPECT_INTERNAL_ERROR(vante_eda_link_instance_names_to_oterms(root, netlist), c.condition);
    }
}

} // namespace
