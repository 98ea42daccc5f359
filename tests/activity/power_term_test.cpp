// Power-term validity and instance-name links: every rule of the atom, input-terminal,
// output-terminal and routing predicates as a row on a small design, the IO flip-flop types, and
// the links between instance names and output terminals with their internal errors.
#include "power/vante/vante_library.h"

#include "hostlib_atomaccess/cga.h"
#include "hostlib_devicemgr/dmgr.h"
#include "hostlib_settings/cfg.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

#include <functional>
#include <string>

namespace {

class PowerTermTest : public HostTest {};

// Both the setting that is written and the read counter that is checked use this key. The
// power-term predicate reads the setting once per process, so its value has to be in place before
// the first query that consults it.
const char* const l_switch = "vante_all_lcell_regouts_are_valid";

// Builds a fresh atom of the given kinds with a single output on the given port. The terminal
// starts out used and unconnected, so a row that wants fan-out, a connected flag or an attribute
// bit adds it afterwards. In the tables below port 10 serves as a register output and port 1 as a
// combinational one.
CDB_ATOM_OTERM* l_oterm(HB_DESIGN& d, std::initializer_list<HB_ATOM_KIND> kinds, int port,
                        int atom_type = 1) {
    CDB_ATOM_NODE* atom = d.add_node(atom_type, kinds);
    return d.add_oterm(atom, port, 0, d.name("t"));
}

// Gives the terminal real fan-out by wiring it to input 0 of a new logic cell, then hands the same
// terminal back so that a row can wrap the call around l_oterm.
CDB_ATOM_OTERM* l_driving(HB_DESIGN& d, CDB_ATOM_OTERM* oterm) {
    d.connect(oterm, d.add_lcell("sink").in[0]);
    return oterm;
}

// The bit is stored on the atom that owns the terminal, not on the terminal itself. Legality and
// value are passed separately because a legal but clear bit and a set but illegal bit are both
// cases under test.
void l_set_bit(CDB_ATOM_OTERM* oterm, int bit, bool legal, bool value) {
    oterm->get_my_node()->hb_set_bit(static_cast<CDB_ATOM_BITS_ENUM>(bit), legal, value);
}

// A logic cell whose cell record (parameter 191 = 7, bit 49) has the given record type.
CDB_ATOM_NODE* l_cell_record_atom(HB_DESIGN& d, int parameter, bool bit_legal, bool bit_value,
                                  int record_type) {
    CDB_ATOM_NODE* atom = d.add_lcell("c").node;
    // The same number goes into the atom's parameter and into the device's record table below, so
    // the lookup from atom to record type meets. With -1 the record type is still registered under
    // -1, which leaves the parameter value itself as the thing being tested.
    CGA_INTERFACE::hb_set_int(atom, 191, parameter);
    atom->hb_set_bit(static_cast<CDB_ATOM_BITS_ENUM>(49), bit_legal, bit_value);
    // The record type lives on the device, so it can only be judged while a current device exists.
    // One row clears the current device after this helper has run to show that.
    d.add_device()->hb_rq_info()->hb_set_cell_record_type(parameter, record_type);
    return atom;
}

// Fixes the once-per-process switch at the given value. False when it was read before in this
// process, so the tests that call it run in a process of their own.
bool l_fix_switch(bool on) {
    hb_cfg_set(l_switch, on ? "on" : "off");
    HB_DESIGN d;
    // An unconnected logic-cell register output with no bits set is accepted or rejected purely by
    // the switch: false when it is off, true when it is on. That makes it a direct reading of the
    // value the predicate holds.
    CDB_ATOM_OTERM* probe = l_oterm(d, {HB_KIND_LCELL}, 10);
    bool answer = vante_is_valid_power_term(probe, false);
    // The count shows that the setting has been read exactly once, and the matching answer shows
    // that the predicate works with the value requested here.
    return hb_cfg_read_count(l_switch) == 1 && answer == on;
}

// Rows of the output-terminal rules. Each expectation has three letters: the answers of
// (oterm, false), (oterm, true) and the routing predicate.
struct OTERM_CASE {
    const char* name;
    // A factory rather than a ready terminal, because the atoms belong to a design that is created
    // separately for each row.
    std::function<CDB_ATOM_OTERM*(HB_DESIGN&)> make;
    // For example, "FTF" means rejected with false, accepted with true, and rejected by the
    // routing predicate.
    const char* switch_off; // answers with vante_all_lcell_regouts_are_valid off
    const char* switch_on;  // answers with it on
};

// The two answer columns differ in just four rows: the bit 3 flip-flop, the two logic-cell kinds
// and the ordinary flip-flop, each with an unconnected register output. Everywhere else the switch
// must make no difference, so a change that moves another row has widened its effect.
const OTERM_CASE l_oterm_cases[] = {
    {"null", [](HB_DESIGN&) { return static_cast<CDB_ATOM_OTERM*>(nullptr); }, "FFF", "FFF"},
    {"connected logic-cell output",
     [](HB_DESIGN& d) { return l_driving(d, l_oterm(d, {HB_KIND_LCELL}, 1)); }, "TTT", "TTT"},
    {"terminal marked connected without fan-out",
     [](HB_DESIGN& d) {
         // Only the connected flag is set and no input is attached, so the acceptance has to come
         // from the flag and not from walking the fan-out.
         CDB_ATOM_OTERM* o = l_oterm(d, {HB_KIND_RAM}, 1);
         o->hb_set_connected(true);
         return o;
     },
     "TTT", "TTT"},
    {"connected output of exclusion kind 2",
     [](HB_DESIGN& d) { return l_driving(d, l_oterm(d, {HB_KIND_EXCLUSION_2}, 1)); }, "FTF",
     "FTF"},
    {"connected output of exclusion kind 1",
     [](HB_DESIGN& d) { return l_driving(d, l_oterm(d, {HB_KIND_EXCLUSION_1}, 1)); }, "FTT",
     "FTT"},
    {"unconnected output of exclusion kind 1",
     [](HB_DESIGN& d) { return l_oterm(d, {HB_KIND_EXCLUSION_1}, 1); }, "FFF", "FFF"},
    {"unconnected pad-io of an IO atom", [](HB_DESIGN& d) { return l_oterm(d, {HB_KIND_IO}, 7); },
     "TTT", "TTT"},
    {"unconnected output 116 of an IO atom",
     [](HB_DESIGN& d) { return l_oterm(d, {HB_KIND_IO}, 116); }, "TTT", "TTT"},
    {"unconnected core-side output of an IO atom",
     [](HB_DESIGN& d) { return l_oterm(d, {HB_KIND_IO}, 9); }, "FFF", "FFF"},
    {"unconnected output 7 of a logic cell",
     [](HB_DESIGN& d) { return l_oterm(d, {HB_KIND_LCELL}, 7); }, "FFF", "FFF"},
    {"unconnected pad-io of a differential pin",
     [](HB_DESIGN& d) { return l_oterm(d, {HB_KIND_IO, HB_KIND_HSSI_DIFFERENTIAL_PIN}, 7); },
     "FTF", "FTF"},
    {"register output kept by bit 41",
     [](HB_DESIGN& d) {
         // A RAM atom is used because its plain register output is rejected under either switch
         // setting, as a later row shows. The acceptance here can therefore only come from bit 41.
         CDB_ATOM_OTERM* o = l_oterm(d, {HB_KIND_RAM}, 10);
         l_set_bit(o, 41, true, true);
         return o;
     },
     "TTT", "TTT"},
    {"bit 41 legal but clear",
     [](HB_DESIGN& d) {
         CDB_ATOM_OTERM* o = l_oterm(d, {HB_KIND_RAM}, 10);
         l_set_bit(o, 41, true, false);
         return o;
     },
     "FFF", "FFF"},
    {"bit 41 on a combinational output",
     [](HB_DESIGN& d) {
         // Same atom kind and same bit as the accepted row, but port 1 instead of 10: bit 41
         // rescues register outputs only.
         CDB_ATOM_OTERM* o = l_oterm(d, {HB_KIND_RAM}, 1);
         l_set_bit(o, 41, true, true);
         return o;
     },
     "FFF", "FFF"},
    {"logic-cell register output kept by bit 3",
     [](HB_DESIGN& d) {
         // Without bit 3 this terminal is rejected while the switch is off, so the first column is
         // the one that proves the bit's effect.
         CDB_ATOM_OTERM* o = l_oterm(d, {HB_KIND_LCELL}, 10);
         l_set_bit(o, 3, true, true);
         return o;
     },
     "TTT", "TTT"},
    {"bit 3 on a flip-flop that is no logic cell",
     [](HB_DESIGN& d) {
         // Bit 3 counts only on logic cells. The "FFF" with the switch off shows it being ignored
         // here, and the "TTT" with it on is the same answer an ordinary flip-flop gets without
         // the bit.
         CDB_ATOM_OTERM* o = d.add_ff("q").q;
         l_set_bit(o, 3, true, true);
         return o;
     },
     "FFF", "TTT"},
    {"logic-cell register output", [](HB_DESIGN& d) { return l_oterm(d, {HB_KIND_LCELL}, 10); },
     "FFF", "TTT"},
    {"second logic-cell kind register output",
     [](HB_DESIGN& d) { return l_oterm(d, {HB_KIND_LCELL_EXT}, 10); }, "FFF", "TTT"},
    {"ordinary flip-flop register output", [](HB_DESIGN& d) { return d.add_ff("q").q; }, "FFF",
     "TTT"},
    {"IO flip-flop 394 register output", [](HB_DESIGN& d) { return d.add_ff("q", 394).q; },
     "FFF", "FFF"},
    {"IO flip-flop 553 register output", [](HB_DESIGN& d) { return d.add_ff("q", 553).q; },
     "FFF", "FFF"},
    {"register output of an atom of no register kind",
     [](HB_DESIGN& d) { return l_oterm(d, {HB_KIND_RAM}, 10); }, "FFF", "FFF"},
    {"logic-cell combinational output", [](HB_DESIGN& d) { return l_oterm(d, {HB_KIND_LCELL}, 1); },
     "FFF", "FFF"},
    {"unused logic-cell register output",
     [](HB_DESIGN& d) {
         // With the switch on this port would be accepted, so the second column shows that an
         // unused terminal is rejected before the switch can help it.
         CDB_ATOM_OTERM* o = l_oterm(d, {HB_KIND_LCELL}, 10);
         o->hb_set_used(false);
         return o;
     },
     "FFF", "FFF"},
};

// The caller must have fixed the switch to the same value first, because this function only picks
// the column to compare and does not change the setting.
void l_check_oterm_rows(bool switch_on) {
    for (const OTERM_CASE& c : l_oterm_cases) {
        SCOPED_TRACE(c.name);
        // A new design per row keeps atoms and names of one row out of the next.
        HB_DESIGN d;
        CDB_ATOM_OTERM* oterm = c.make(d);
        std::string got;
        // A braced list is evaluated from left to right, so the letters come out in the order the
        // expectations are written.
        for (bool answer : {vante_is_valid_power_term(oterm, false),
                            vante_is_valid_power_term(oterm, true),
                            vante_is_valid_routing_power_term(oterm)})
            got += answer ? 'T' : 'F';
        EXPECT_EQ(switch_on ? c.switch_on : c.switch_off, got);
    }
}

TEST_F(PowerTermTest, OutputTermRulesWithRegisterOutputSwitchOff) {
    // The cached switch value cannot be reset within a process, so each setting gets its own. The
    // assertion on l_fix_switch stops the run before any row is compared against the wrong column.
    EXPECT_IN_FRESH_PROCESS({
        ASSERT_TRUE(l_fix_switch(false));
        l_check_oterm_rows(false);
    });
}

TEST_F(PowerTermTest, OutputTermRulesWithRegisterOutputSwitchOnAndSwitchReadOnce) {
    EXPECT_IN_FRESH_PROCESS({
        ASSERT_TRUE(l_fix_switch(true));
        l_check_oterm_rows(true);
        // Later changes of the setting are not seen.
        hb_cfg_set(l_switch, "off");
        HB_DESIGN d;
        EXPECT_TRUE(vante_is_valid_power_term(d.add_ff("q").q, false));
        EXPECT_EQ(1, hb_cfg_read_count(l_switch));
    });
}

// A cell record excludes an atom only when several conditions hold together: bit 49 is legal and
// set, parameter 191 is present and not -1, a current device exists, and the record type is 5 or
// 9. The valid record rows each break exactly one of these.
TEST_F(PowerTermTest, PowerAtomRules) {
    struct CASE {
        const char* name;
        std::function<CDB_ATOM_NODE*(HB_DESIGN&)> make;
        bool valid;
    };
    const CASE cases[] = {
        {"null", [](HB_DESIGN&) { return static_cast<CDB_ATOM_NODE*>(nullptr); }, false},
        {"logic cell", [](HB_DESIGN& d) { return d.add_lcell("c").node; }, true},
        {"differential pin",
         [](HB_DESIGN& d) { return d.add_node(3, {HB_KIND_IO, HB_KIND_HSSI_DIFFERENTIAL_PIN}); },
         false},
        {"exclusion kind 1", [](HB_DESIGN& d) { return d.add_node(1, {HB_KIND_EXCLUSION_1}); },
         false},
        {"exclusion kind 2", [](HB_DESIGN& d) { return d.add_node(1, {HB_KIND_EXCLUSION_2}); },
         false},
        {"cell record of type 5", [](HB_DESIGN& d) { return l_cell_record_atom(d, 7, true, true, 5); },
         false},
        {"cell record of type 9", [](HB_DESIGN& d) { return l_cell_record_atom(d, 7, true, true, 9); },
         false},
        {"cell record of another type",
         [](HB_DESIGN& d) { return l_cell_record_atom(d, 7, true, true, 4); }, true},
        {"bit 49 clear", [](HB_DESIGN& d) { return l_cell_record_atom(d, 7, true, false, 5); },
         true},
        {"bit 49 not legal", [](HB_DESIGN& d) { return l_cell_record_atom(d, 7, false, true, 5); },
         true},
        {"parameter 191 is -1",
         [](HB_DESIGN& d) { return l_cell_record_atom(d, -1, true, true, 5); }, true},
        {"parameter 191 absent",
         [](HB_DESIGN& d) {
             // The record of type 5 stays registered under 7 on the device. Removing only the
             // atom's parameter shows that an atom without it is accepted rather than matched to
             // some record.
             CDB_ATOM_NODE* atom = l_cell_record_atom(d, 7, true, true, 5);
             CGA_INTERFACE::hb_remove_int(atom, 191);
             return atom;
         },
         true},
        {"no current device to judge the record",
         [](HB_DESIGN& d) {
             // The helper needs its device to register the record, so the current device is
             // cleared only afterwards. The atom then counts as valid although its record type
             // would exclude it.
             CDB_ATOM_NODE* atom = l_cell_record_atom(d, 7, true, true, 5);
             DMGR_UTILITY::hb_set_current_device(nullptr);
             return atom;
         },
         true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        HB_DESIGN d;
        EXPECT_EQ(c.valid, vante_is_valid_power_atom(c.make(d)));
    }
}

// Both conditions are needed: a signal must drive the input, and the owning atom must pass the
// power-atom rules. A constant tie does not count as a driver.
TEST_F(PowerTermTest, InputTermIsValidWhenDrivenIntoAValidAtom) {
    struct CASE {
        const char* name;
        std::function<CDB_ATOM_ITERM*(HB_DESIGN&)> make;
        bool valid;
    };
    const CASE cases[] = {
        {"null", [](HB_DESIGN&) { return static_cast<CDB_ATOM_ITERM*>(nullptr); }, false},
        {"driven input",
         [](HB_DESIGN& d) {
             HB_LCELL sink = d.add_lcell("s");
             d.connect(d.add_lcell("a").out, sink.in[0]);
             return sink.in[0];
         },
         true},
        {"unconnected input", [](HB_DESIGN& d) { return d.add_lcell("s").in[0]; }, false},
        {"input tied to VCC",
         [](HB_DESIGN& d) {
             CDB_ATOM_ITERM* in = d.add_lcell("s").in[0];
             d.tie_vcc(in);
             return in;
         },
         false},
        {"driven input of an excluded atom",
         [](HB_DESIGN& d) {
             // The driver is an ordinary logic cell, so the rejection can only come from the kind
             // of the atom that owns the input.
             CDB_ATOM_ITERM* in = d.add_iterm(d.add_node(1, {HB_KIND_EXCLUSION_2}), 1, 0);
             d.connect(d.add_lcell("a").out, in);
             return in;
         },
         false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        HB_DESIGN d;
        // The pointer type returned by the factory selects the input-terminal overload, which
        // takes no second argument.
        EXPECT_EQ(c.valid, vante_is_valid_power_term(c.make(d)));
    }
}

// The accepted types are the run 394 to 398 and the single value 553. The rejected list includes
// the neighbours on both sides, 393, 399, 552 and 554, to catch a range that is off by one.
TEST_F(PowerTermTest, IoFlipFlopTypes) {
    HB_DESIGN d;
    for (int type : {394, 395, 396, 397, 398, 553})
        EXPECT_TRUE(vante_is_valid_io_ff_atom(d.add_ff("q", type).node)) << type;
    for (int type : {2, 393, 399, 552, 554})
        EXPECT_FALSE(vante_is_valid_io_ff_atom(d.add_ff("q", type).node)) << type;
    EXPECT_INTERNAL_ERROR(vante_is_valid_io_ff_atom(nullptr), "atom != NULL");
    // Type 394 alone is not enough: the atom must also be a flip-flop, and asking about any other
    // atom is an internal error rather than a false answer.
    EXPECT_INTERNAL_ERROR(vante_is_valid_io_ff_atom(d.add_node(394, {HB_KIND_LCELL})),
                          "atom->is_ff()");
}

class NameLinkTest : public HostTest {};

// When two terminals share a name, a connected one wins whatever the order. With none connected
// the later one replaces the earlier, so two unconnected terminals leave the link on index 1.
TEST_F(NameLinkTest, EachNameLinksItsConnectedTerminalOrTheLastUnconnectedOne) {
    struct CASE {
        const char* name;
        bool first_connected;  // the first terminal of the shared name drives an input
        bool second_connected; // the second one does
        int linked;            // which of the two the name ends up linked to (0 or 1)
    };
    const CASE cases[] = {
        {"connected, then unconnected", true, false, 0},
        {"unconnected, then connected", false, true, 1},
        {"two unconnected", false, false, 1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        HB_DESIGN d;
        HDB_INSTANCE_NAME* shared = d.name("u1|x");
        CDB_ATOM_OTERM* terms[2];
        for (int i = 0; i < 2; ++i) {
            // An empty slot ahead of each atom makes both netlist passes step over null entries.
            d.netlist()->hb_add_null_slot();
            terms[i] = d.add_oterm(d.add_node(1, {HB_KIND_LCELL}), 1, 0, shared);
        }
        if (c.first_connected)
            terms[0]->hb_set_connected(true);
        if (c.second_connected)
            terms[1]->hb_set_connected(true);
        HB_LCELL own = d.add_lcell("u1|y");
        // This terminal has a name of its own but is unused, so the connect pass must leave that
        // name without a link. The logic cell's regular output on the same atom is still linked,
        // which shows that the skip applies per terminal and not per atom.
        CDB_ATOM_OTERM* unused = d.add_oterm(own.node, 10, 0, d.name("u1|z"));
        unused->hb_set_used(false);
        d.add_oterm(own.node, 10, 1, nullptr)->hb_set_used(false); // unused and unnamed: skipped

        vante_lib_connect_hdb_names_to_oterms(d.netlist());
        EXPECT_EQ(terms[c.linked], shared->get_oterm_link());
        EXPECT_EQ(own.out, d.find_name("u1|y")->get_oterm_link());
        EXPECT_EQ(nullptr, d.find_name("u1|z")->get_oterm_link());

        // Disconnecting clears the link on the shared name as well as on the single-terminal one,
        // whichever terminal had won.
        vante_lib_disconnect_hdb_names_from_oterms(d.netlist());
        EXPECT_EQ(nullptr, shared->get_oterm_link());
        EXPECT_EQ(nullptr, d.find_name("u1|y")->get_oterm_link());
    }
    // A null netlist is accepted quietly by both passes.
    vante_lib_connect_hdb_names_to_oterms(nullptr);
    vante_lib_disconnect_hdb_names_from_oterms(nullptr);
}

// A name already linked to its own connected terminal (a second pass, or links another reader
// left) is not two connected terminals of one name.
TEST_F(NameLinkTest, RelinkingAConnectedTerminalToItsOwnNameIsNoError) {
    HB_DESIGN d;
    CDB_ATOM_OTERM* q = d.add_ff("q").q;
    d.connect(q, d.add_lcell("s").in[0]);
    vante_lib_connect_hdb_names_to_oterms(d.netlist());
    // The second pass meets a name whose link already points to the very terminal being visited.
    // It must compare the two before it reports a conflict, and the link must stay as it was.
    vante_lib_connect_hdb_names_to_oterms(d.netlist());
    EXPECT_EQ(q, d.find_name("q")->get_oterm_link());
    vante_lib_disconnect_hdb_names_from_oterms(d.netlist());
}

TEST_F(NameLinkTest, InternalErrors) {
    {
        SCOPED_TRACE("two connected terminals of one name");
        HB_DESIGN d;
        // Both calls to d.name("x") have to yield the same name object, otherwise the terminals
        // would not compete for one link. With both flagged as connected there is no rule to
        // prefer one, so the connect pass raises an error.
        for (int i = 0; i < 2; ++i)
            d.add_oterm(d.add_node(1, {HB_KIND_LCELL}), 1, 0, d.name("x"))->hb_set_connected(true);
        EXPECT_INTERNAL_ERROR(vante_lib_connect_hdb_names_to_oterms(d.netlist()),
                              "!(::cdb_is_connected(oterm))");
    }
    {
        SCOPED_TRACE("used terminal without a name");
        HB_DESIGN d;
        // The terminal is left in its default used state. That is the difference from the unnamed
        // unused terminal in the linking test, which is skipped without complaint.
        d.add_oterm(d.add_node(1, {HB_KIND_LCELL}), 1, 0, nullptr);
        EXPECT_INTERNAL_ERROR(vante_lib_connect_hdb_names_to_oterms(d.netlist()),
                              "oterm_iname != NULL");
        // The disconnect pass makes the same demand on its own, even though no link was ever set
        // for this terminal.
        EXPECT_INTERNAL_ERROR(vante_lib_disconnect_hdb_names_from_oterms(d.netlist()),
                              "oterm_iname != NULL");
    }
}

} // namespace
