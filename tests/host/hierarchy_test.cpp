// Tests of the design hierarchy: name texts and paths, child order and lookups, descendants,
// ids, the current name manager, action-point lookups and string options.
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_common/host_reset.h"
#include "hostlib_hierarchy/hdb.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class HierarchyTest : public HostTest {};

std::string l_str(const MEM_STL_STRING& text) {
    return std::string(text.c_str(), text.size());
}

TEST_F(HierarchyTest, TextsOfAName) {
    HDB_NAME_MGR mgr;
    HDB_INSTANCE_NAME* top = mgr.hb_create_root("top");
    HDB_INSTANCE_NAME* u1 = top->hb_add_child("u1", true);
    // A long leaf with characters that mean something elsewhere must come through unchanged.
    const std::string long_leaf = std::string(3000, 'x') + "\\esc[7] ~output %s";
    HDB_INSTANCE_NAME* q = u1->hb_add_child(long_leaf.c_str());

    EXPECT_EQ(long_leaf, l_str(q->get_name_text()));
    EXPECT_EQ(long_leaf, std::string(q->get_unit_name()->get_string()));
    EXPECT_EQ("|top|u1|" + long_leaf, l_str(q->get_full_name_text()));
    EXPECT_EQ("top|u1|" + long_leaf, l_str(q->get_short_hpath(0)));
    EXPECT_EQ("top", l_str(top->get_short_hpath(0)));
    EXPECT_EQ("|top", l_str(top->get_full_name_text()));
    EXPECT_EQ(u1, q->get_parent());
    EXPECT_EQ(nullptr, top->get_parent());
    EXPECT_EQ(q, u1->find_in_children(long_leaf.c_str()));

    // Defaults: flag 256 set, roots and entities are macrofunctions, no link.
    EXPECT_TRUE(q->check_flag(256));
    EXPECT_FALSE(q->is_macrofunction());
    EXPECT_TRUE(u1->is_macrofunction());
    EXPECT_TRUE(top->is_macrofunction());
    EXPECT_EQ(nullptr, q->get_oterm_link());
    q->hb_set_flags(0);
    EXPECT_FALSE(q->check_flag(256));
}

TEST_F(HierarchyTest, ChildrenLookupsAndIds) {
    HDB_NAME_MGR mgr;
    HDB_INSTANCE_NAME* top = mgr.hb_create_root("top");
    HDB_INSTANCE_NAME* b = top->hb_add_child("b");
    HDB_INSTANCE_NAME* a = top->hb_add_child("a");
    HDB_INSTANCE_NAME* ab = a->hb_add_child("ab");
    HDB_INSTANCE_NAME* deep = ab->hb_add_child("b");

    std::vector<HDB_INSTANCE_NAME*> children(top->begin_child(), top->end_child());
    EXPECT_EQ((std::vector<HDB_INSTANCE_NAME*>{b, a}), children);
    EXPECT_TRUE(deep->begin_child() == deep->end_child());
    EXPECT_EQ(a, top->find_in_children("a"));
    EXPECT_EQ(nullptr, top->find_in_children("ab"));
    EXPECT_EQ(nullptr, top->find_in_children("a|ab"));
    EXPECT_EQ(nullptr, top->find_in_children(""));
    EXPECT_EQ(nullptr, top->find_in_children(nullptr));

    struct CASE {
        const char* name;
        const HDB_INSTANCE_NAME* from;
        const char* text;
        bool all_levels;
        HDB_INSTANCE_NAME* expected;
    };
    const CASE cases[] = {
        {"child", top, "a", true, a},
        {"first in depth-first creation order", top, "b", true, b},
        {"deep leaf", a, "b", true, deep},
        {"deep leaf, children only", a, "b", false, nullptr},
        {"not itself", a, "a", true, nullptr},
        {"path below", top, "a|ab|b", false, deep},
        {"path with leading bar", top, "|a|ab", false, ab},
        {"path at any level", top, "ab|b", true, deep},
        {"path only from children", top, "ab|b", false, nullptr},
        {"absent", top, "zz", true, nullptr},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, c.from->find_in_descendants(c.text, c.all_levels));
    }

    // Ids are dense from 0 in creation order.
    EXPECT_EQ(5u, mgr.get_next_iname_id());
    EXPECT_EQ(0u, top->get_iname_id(true));
    EXPECT_EQ(2u, a->get_iname_id(true));
    EXPECT_EQ(deep, mgr.hb_name_of_id(4));
    EXPECT_EQ(nullptr, mgr.hb_name_of_id(5));
    EXPECT_EQ(deep, mgr.hb_find_path("top|a|ab|b"));
    EXPECT_EQ(top, mgr.hb_find_path("|top"));
    EXPECT_EQ(nullptr, mgr.hb_find_path("a|ab"));
    mgr.hb_clear();
    EXPECT_EQ(0u, mgr.get_next_iname_id());
}

// A wide name (many children) finds by text as a narrow one does: the first child of a repeated
// text, children made after an earlier search, iteration in creation order, and nothing left
// over once the manager's names are cleared and made again.
TEST_F(HierarchyTest, WideNameLookups) {
    HDB_NAME_MGR mgr;
    HDB_INSTANCE_NAME* top = mgr.hb_create_root("top");
    std::vector<HDB_INSTANCE_NAME*> made;
    for (int i = 0; i < 40; ++i)
        made.push_back(top->hb_add_child(("s" + std::to_string(i)).c_str()));
    HDB_INSTANCE_NAME* repeated = top->hb_add_child("s7");
    made.push_back(repeated);

    EXPECT_EQ(made[7], top->find_in_children("s7"));
    EXPECT_EQ(made[39], top->find_in_children("s39"));
    EXPECT_EQ(nullptr, top->find_in_children("s40"));
    EXPECT_EQ(nullptr, top->find_in_children("s"));
    EXPECT_EQ(nullptr, top->find_in_children(""));

    // Children made after a search are found, and a repeat of an old text still finds the old.
    HDB_INSTANCE_NAME* late = top->hb_add_child("s40");
    made.push_back(late);
    made.push_back(top->hb_add_child("s0"));
    EXPECT_EQ(late, top->find_in_children("s40"));
    EXPECT_EQ(made[0], top->find_in_children("s0"));
    EXPECT_EQ(made, std::vector<HDB_INSTANCE_NAME*>(top->begin_child(), top->end_child()));
    EXPECT_EQ(late, top->find_in_descendants("s40", false));

    mgr.hb_clear();
    HDB_INSTANCE_NAME* again = mgr.hb_create_root("top");
    for (int i = 0; i < 20; ++i)
        again->hb_add_child(("t" + std::to_string(i)).c_str());
    EXPECT_EQ(nullptr, again->find_in_children("s7"));
    EXPECT_EQ("t19", l_str(again->find_in_children("t19")->get_name_text()));
}

TEST_F(HierarchyTest, WideNameLookupsInChildOrder) {
    // Searches that walk the children in order, switch between two wide names, and meet a later
    // child that repeats an earlier text: each finds the first child of its text.
    HDB_NAME_MGR mgr;
    HDB_INSTANCE_NAME* top = mgr.hb_create_root("top");
    HDB_INSTANCE_NAME* a = top->hb_add_child("a");
    HDB_INSTANCE_NAME* b = top->hb_add_child("b");
    std::vector<HDB_INSTANCE_NAME*> in_a;
    std::vector<HDB_INSTANCE_NAME*> in_b;
    for (int i = 0; i < 20; ++i) {
        in_a.push_back(a->hb_add_child(("u" + std::to_string(i)).c_str()));
        in_b.push_back(b->hb_add_child(("u" + std::to_string(i)).c_str()));
    }
    for (int i = 0; i < 20; ++i) {
        const std::string text = "u" + std::to_string(i);
        EXPECT_EQ(in_a[i], a->find_in_children(text.c_str())) << text;
        EXPECT_EQ(in_b[i], b->find_in_children(text.c_str())) << text;
    }
    EXPECT_EQ(in_a[3], a->find_in_children("u3"));
    EXPECT_EQ(in_a[4], a->find_in_children("u4"));
    EXPECT_EQ(nullptr, a->find_in_children("u20"));

    // A repeat made after the searches sits right after the child found last.
    HDB_INSTANCE_NAME* repeat = a->hb_add_child("u19");
    EXPECT_NE(repeat, in_a[19]);
    EXPECT_EQ(in_a[18], a->find_in_children("u18"));
    EXPECT_EQ(in_a[19], a->find_in_children("u19"));
    EXPECT_EQ(in_a[19], a->find_in_children("u19"));
}

TEST_F(HierarchyTest, CurrentNameManager) {
    HDB_NAME_MGR* fallback = hdb_get_current_name_mgr();
    ASSERT_NE(nullptr, fallback);
    {
        HB_DESIGN d;
        EXPECT_EQ(d.name_mgr(), hdb_get_current_name_mgr());
        EXPECT_EQ(1u, hdb_get_current_name_mgr()->get_next_iname_id());
        d.add_lcell("u1|c");
        EXPECT_EQ(3u, hdb_get_current_name_mgr()->get_next_iname_id());
    }
    EXPECT_EQ(fallback, hdb_get_current_name_mgr());

    // A host reset empties the default manager.
    fallback->hb_create_root("x");
    EXPECT_EQ(1u, fallback->get_next_iname_id());
    hb_host_reset_all();
    EXPECT_EQ(0u, hdb_get_current_name_mgr()->get_next_iname_id());
}

TEST_F(HierarchyTest, ActionPointLookupsAndOptions) {
    HB_DESIGN d;
    HB_LCELL cell = d.add_lcell("u1|c");
    HDB_INSTANCE_NAME* u1 = d.find_name("u1");
    ASSERT_NE(nullptr, u1);
    EXPECT_TRUE(u1->is_macrofunction());
    EXPECT_EQ(d.root(), d.cap()->get_m_rooted_at());

    struct CASE {
        const char* path;
        bool full_path;
        HDB_INSTANCE_NAME* expected;
    };
    const CASE cases[] = {
        {"|top|u1", true, u1},      {"top|u1", false, u1}, {"top|u1", true, u1},
        {"u1", false, u1},          {"u1", true, nullptr}, {"|top", true, d.root()},
        {"|top|u2", true, nullptr}, {"", false, nullptr},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.full_path ? " full" : " relative"));
        MEM_STL_STRING out;
        EXPECT_EQ(c.expected, d.cap()->get_instance_name(c.path, c.full_path, true, &out));
        if (c.expected != nullptr) {
            EXPECT_EQ(l_str(c.expected->get_full_name_text()), l_str(out));
        }
    }
    EXPECT_EQ(d.find_name("u1|c"), cell.out->get_instance_name());

    // String option 311 carries the top-level entity name; absent options are null.
    const HDB_OPTION* top =
        HDB_STRING_OPTION::get_string_option(d.cap(), static_cast<ACF_VARIABLE_TYPE_ENUM>(311));
    ASSERT_NE(nullptr, top);
    EXPECT_STREQ("top", top->get_value_str());
    EXPECT_EQ(nullptr, HDB_STRING_OPTION::get_string_option(
                           d.cap(), static_cast<ACF_VARIABLE_TYPE_ENUM>(1403)));
    d.cap()->hb_set_string_option(1403, "1.1V");
    EXPECT_STREQ("1.1V", HDB_STRING_OPTION::get_string_option(
                             d.cap(), static_cast<ACF_VARIABLE_TYPE_ENUM>(1403))
                             ->get_value_str());
    EXPECT_INTERNAL_ERROR(
        HDB_STRING_OPTION::get_string_option(nullptr, static_cast<ACF_VARIABLE_TYPE_ENUM>(311)),
        "string option of a null option interface");
    EXPECT_EQ(d.cap(), d.cap()->get_m_action_pt_tree()->hb_get_action_pt());
    EXPECT_STREQ("top", d.cap()->get_revision_name());
}

TEST_F(HierarchyTest, TerminalLinkSlotAndTheManagersCountOfLinkedNames) {
    HB_DESIGN d;
    HB_FF ff = d.add_ff("r");
    HB_FF other = d.add_ff("s");
    HDB_INSTANCE_NAME* name = ff.q->get_instance_name();
    HDB_INSTANCE_NAME* other_name = other.q->get_instance_name();
    EXPECT_EQ(0u, name->get_linked_name_count());
    name->set_oterm_link(ff.q);
    EXPECT_EQ(ff.q, name->get_oterm_link());
    EXPECT_EQ(1u, other_name->get_linked_name_count()); // one count for the whole manager
    name->set_oterm_link(other.q);                      // a new link of a linked name
    name->set_oterm_link(other.q);
    other_name->set_oterm_link(other.q);
    EXPECT_EQ(2u, name->get_linked_name_count());
    name->set_oterm_link(nullptr);
    name->set_oterm_link(nullptr); // unlinking an unlinked name counts nothing
    EXPECT_EQ(nullptr, name->get_oterm_link());
    EXPECT_EQ(1u, name->get_linked_name_count());
    other_name->set_oterm_link(nullptr);
    EXPECT_EQ(0u, name->get_linked_name_count());
}

} // namespace
