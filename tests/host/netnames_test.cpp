// Tests of the simulation-name builder and the EDA tool settings: names and escapes, pin names,
// scope prefixes, failed builds and the tool records.
#include "hostlib_netnames/wsc.h"
#include "hostlib_toolsettings/tset.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Checks the names the builder gives to the terminals of small designs, and the records of the EDA
// tool settings. A naming test fills an HB_DESIGN, constructs a builder on it and calls build()
// before asking for names; a failed build gives none. The switch that makes builds fail and the
// tool records belong to the whole process, and reset_host clears both.
class NetnamesTest : public HostTest {};

// The builder comes back unbuilt, so the caller still has to call build(). Callers declare the
// design first, which makes it outlive the builder that was given its netlist.
WSC_HIERARCHY_BUILDER l_builder(HB_DESIGN& d) {
    return WSC_HIERARCHY_BUILDER(
        d.facade(), "top", d.netlist(), d.hierarchy_entry()->get_atom_hierarchy_list(),
        WSC_NETLIST_CASE_SENSITIVE, true, false, false, false, false, false);
}

TEST_F(NetnamesTest, NamesPinsAndScopes) {
    HB_DESIGN d;
    HB_IO in = d.add_io("in", HB_IO_INPUT);
    HB_LCELL c = d.add_lcell("u1|Sub|c");
    HB_LCELL odd = d.add_lcell("u1|a~b[3]");
    HB_LCELL bus = d.add_lcell("u1|q[12]");
    HB_FF unused = d.add_ff("u1|r");
    // Marked before the build, so the terminal gets no name, and "u1/r/" is no scope either.
    unused.q->hb_set_used(false);
    WSC_HIERARCHY_BUILDER built = l_builder(d);
    WSC_HIERARCHY_BUILDER* builder = &built;
    EXPECT_FALSE(builder->is_built_successfully());
    builder->build();
    ASSERT_TRUE(builder->is_built_successfully());

    struct CASE {
        const char* name;
        CDB_ATOM_OTERM* oterm;
        const char* separator;
        bool escape;
        const char* expected; // null: no name
    };
    const CASE cases[] = {
        {"plain, root left out", c.out, "/", true, "u1/Sub/c"},
        {"other separator", c.out, ".", false, "u1.Sub.c"},
        {"bit index is plain", bus.out, "/", true, "u1/q[12]"},
        {"escaped, index after the blank", odd.out, "/", true, "\\u1/a~b [3]"},
        {"not escaped when not asked", odd.out, "/", false, "u1/a~b[3]"},
        {"escaped IO core output", in.combout, "/", true, "\\in~combout "},
        {"unused terminal", unused.q, "/", true, nullptr},
    };
    for (const CASE& k : cases) {
        SCOPED_TRACE(k.name);
        // The preset text shows that a failed lookup leaves the output string as it was.
        MEM_STL_STRING out = "untouched";
        const bool found =
            builder->get_signal_hierarchical_name(k.oterm, k.separator, k.escape, out);
        EXPECT_EQ(k.expected != nullptr, found);
        EXPECT_STREQ(k.expected != nullptr ? k.expected : "untouched", out.c_str());
    }

    // Only the IO node has pin data; for the logic cell the lookup says false and the pin name is
    // empty.
    EXPECT_TRUE(builder->find_atom_info(in.node));
    EXPECT_STREQ("in", builder->get_pin_name(in.node).c_str());
    EXPECT_FALSE(builder->find_atom_info(c.node));
    EXPECT_STREQ("", builder->get_pin_name(c.node).c_str());

    struct SCOPE {
        const char* candidate;
        bool valid;
    };
    // A scope is one or more whole leading parts of a name, from the outermost on, ending in the
    // separator. From "u1/Sub/c" come "u1/" and "u1/Sub/", but not the cell itself, nor "Sub/",
    // which starts too deep, nor "top/", as names leave out the root.
    const SCOPE scopes[] = {{"u1/", true}, {"u1/Sub/", true}, {"u1/Sub/c/", false},
                            {"u1", false}, {"top/", false},   {"u1//", false},
                            {"", false},   {"Sub/", false},   {"u1/r/", false}};
    for (const SCOPE& s : scopes) {
        SCOPED_TRACE(s.candidate);
        EXPECT_EQ(s.valid, builder->is_valid_hierarchy_name(s.candidate, "/"));
    }
    // The separator is chosen per call, not at build time, and may be longer than one character.
    EXPECT_TRUE(builder->is_valid_hierarchy_name("u1::Sub::", "::"));
}

TEST_F(NetnamesTest, FurtherNamesAreGivenRawAndTheirLeadingPartsAreScopes) {
    HB_DESIGN d;
    HB_LCELL c = d.add_lcell("u1|c");
    HB_LCELL plain = d.add_lcell("u1|p");
    // The parts run from the outermost scope to the leaf and are joined with the separator asked
    // for later. They are added before build(), which also collects their scopes.
    c.out->hb_add_simulation_name({"u1", "g[0]", "p_q"});
    c.out->hb_add_simulation_name({"$abc$7$new_n3_"});
    WSC_HIERARCHY_BUILDER built = l_builder(d);
    built.build();
    ASSERT_TRUE(built.is_built_successfully());
    MEM_STL_VECTOR<MEM_STL_STRING> names;
    names.push_back("kept");
    // Names are appended and the result counts only the new ones, so "kept" stays in front and the
    // call returns 2.
    EXPECT_EQ(2u, built.get_further_signal_names(c.out, "/", names));
    ASSERT_EQ(3u, names.size());
    EXPECT_STREQ("kept", names[0].c_str());
    EXPECT_STREQ("u1/g[0]/p_q", names[1].c_str());
    EXPECT_STREQ("$abc$7$new_n3_", names[2].c_str()); // never escaped
    EXPECT_EQ(0u, built.get_further_signal_names(plain.out, "/", names));
    // This scope exists only through the further name; the terminal's own name, "u1/c", has no
    // such part.
    EXPECT_TRUE(built.is_valid_hierarchy_name("u1/g[0]/", "/"));
    EXPECT_FALSE(built.is_valid_hierarchy_name("g[0]/", "/"));
    // The own name is unchanged.
    MEM_STL_STRING own;
    ASSERT_TRUE(built.get_signal_hierarchical_name(c.out, "/", true, own));
    EXPECT_STREQ("u1/c", own.c_str());
}

TEST_F(NetnamesTest, FailedBuildHasNoNames) {
    HB_DESIGN d;
    HB_LCELL c = d.add_lcell("u1|c");
    WSC_HIERARCHY_BUILDER builder = l_builder(d);
    // Set after the builder was constructed and still effective, so the switch is read by build().
    WSC_HIERARCHY_BUILDER::hb_fail_build(true);
    builder.build();
    EXPECT_FALSE(builder.is_built_successfully());
    MEM_STL_STRING out;
    EXPECT_FALSE(builder.get_signal_hierarchical_name(c.out, "/", true, out));
    EXPECT_FALSE(builder.is_valid_hierarchy_name("u1/", "/"));

    // A reset ends the injection; a second build starts afresh.
    reset_host();
    builder.build();
    EXPECT_TRUE(builder.is_built_successfully());
    // The repeated build counts its one terminal once; nothing is carried over from the failed
    // attempt.
    EXPECT_EQ(1u, builder.hb_named_terminal_count());

    // A null netlist passes the constructor and makes only build() fail. Options 1, 2 and 3 read
    // back the second, third and fourth flag, and do so even after the failure.
    WSC_HIERARCHY_BUILDER no_netlist(d.facade(), "top", nullptr, nullptr,
                                     WSC_NETLIST_CASE_INSENSITIVE, true, true, false, true, false,
                                     false);
    no_netlist.build();
    EXPECT_FALSE(no_netlist.is_built_successfully());
    EXPECT_TRUE(no_netlist.hb_tool_option(1));
    EXPECT_FALSE(no_netlist.hb_tool_option(2));
    EXPECT_TRUE(no_netlist.hb_tool_option(3));
}

TEST_F(NetnamesTest, ToolRecords) {
    HB_DESIGN d;
    TSET_UTIL settings(d.cap());
    // With no tool set the result is still a usable record, so callers ask is_none() instead of
    // testing for null.
    const TSET_TOOL* none = settings.get_tool(ETI_EDA_CATEGORY_SIMULATION);
    EXPECT_TRUE(none->is_none());
    EXPECT_EQ(ETI_EDA_NETLIST_NONE, none->get_eda_netlist_type());

    hb_tset_set_tool(ETI_EDA_CATEGORY_SIMULATION, "sim", ETI_EDA_NETLIST_CASE_SENSITIVE,
                     {{996, 334}}, {{976, true}, {977, false}});
    // The settings object was made before the tool was set and still sees it, so it does not work
    // on a copy taken at construction.
    const TSET_TOOL* tool = settings.get_tool(ETI_EDA_CATEGORY_SIMULATION);
    EXPECT_FALSE(tool->is_none());
    EXPECT_STREQ("sim", tool->get_name());
    EXPECT_EQ(ETI_EDA_NETLIST_CASE_SENSITIVE, tool->get_eda_netlist_type());
    EXPECT_EQ(334, tool->get_enum_value(static_cast<ACF_VARIABLE_TYPE_ENUM>(996)));
    // An absent enum value reads as 0 and an absent switch as false, so 979, which was not set,
    // looks the same as 977, which was set to false.
    EXPECT_EQ(0, tool->get_enum_value(static_cast<ACF_VARIABLE_TYPE_ENUM>(995)));
    EXPECT_TRUE(tool->get_bool_value(static_cast<ACF_VARIABLE_TYPE_ENUM>(976)));
    EXPECT_FALSE(tool->get_bool_value(static_cast<ACF_VARIABLE_TYPE_ENUM>(977)));
    EXPECT_FALSE(tool->get_bool_value(static_cast<ACF_VARIABLE_TYPE_ENUM>(979)));
    EXPECT_TRUE(settings.get_tool(ETI_EDA_CATEGORY_TIMING_ANALYSIS)->is_none());

    hb_tset_clear_tool(ETI_EDA_CATEGORY_SIMULATION);
    // The pointer fetched earlier sees the change: clearing empties the record in place and leaves
    // the pointer valid.
    EXPECT_TRUE(tool->is_none());
    hb_tset_set_tool(ETI_EDA_CATEGORY_SIMULATION, "sim", ETI_EDA_NETLIST_CASE_INSENSITIVE);
    reset_host();
    EXPECT_TRUE(settings.get_tool(ETI_EDA_CATEGORY_SIMULATION)->is_none());

    // A category outside the range is an internal error, unlike a valid category without a tool,
    // which gives an empty record.
    EXPECT_INTERNAL_ERROR(settings.get_tool(static_cast<ETI_EDA_CATEGORY_TYPE>(6)),
                          "EDA tool category out of range");
    EXPECT_INTERNAL_ERROR(TSET_UTIL(nullptr), "tool settings of a null action point");
}

} // namespace
