// Simulation names of the design: the host's simulation-name builder for the project's EDA
// simulation tool, the map from simulation names to output terminals, entity paths in the same
// form, and the instance-name links. Host numbers: tool category 2 (simulation), tool netlist
// types 2, 3, 4 (builder types 0, 3, 9), tool options 996 (enum) and 979, 976, 977 (on/off), pad
// output port types 7 and 116.
#include "power/vante/vante_eda_utilities.h"

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_netnames/wsc.h"
#include "hostlib_program/cmp_facade.h"
#include "hostlib_toolsettings/tset.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_name_links.h"

#include <vector>

namespace {

// The host enumerations are reached by casting plain numbers, so the compiler will not notice if a
// value is renumbered there; these constants have to be kept in step by hand.
constexpr ETI_EDA_CATEGORY_TYPE l_category_simulation = static_cast<ETI_EDA_CATEGORY_TYPE>(2);
constexpr ETI_EDA_NETLIST_TYPE l_netlist_lower_case = static_cast<ETI_EDA_NETLIST_TYPE>(2);
constexpr ACF_VARIABLE_TYPE_ENUM l_option_e1 = static_cast<ACF_VARIABLE_TYPE_ENUM>(996);
constexpr ACF_VARIABLE_TYPE_ENUM l_option_b1 = static_cast<ACF_VARIABLE_TYPE_ENUM>(979);
constexpr ACF_VARIABLE_TYPE_ENUM l_option_b2 = static_cast<ACF_VARIABLE_TYPE_ENUM>(976);
constexpr ACF_VARIABLE_TYPE_ENUM l_option_b3 = static_cast<ACF_VARIABLE_TYPE_ENUM>(977);
constexpr DB_OUTPUT_PORT_TYPE l_oport_padio = static_cast<DB_OUTPUT_PORT_TYPE>(7);
constexpr DB_OUTPUT_PORT_TYPE l_oport_io_pad_alt = static_cast<DB_OUTPUT_PORT_TYPE>(116);

// The compile's action point of the facade; internal error when it has none.
HDB_CMP_ACTION_PT_INSTANCE* l_cap_inst(CMP_FACADE* facade) {
    HDB_CMP_ACTION_PT_INSTANCE* cap_inst = facade->get_cmp_action_pt_instance();
    if (cap_inst == nullptr)
        VANTE_INTERNAL_ERROR("cap_inst != 0");
    return cap_inst;
}

// The builder's netlist type for a tool's netlist type; false when the builder has none.
bool l_builder_netlist_type(ETI_EDA_NETLIST_TYPE tool_type, WSC_NETLIST_TYPE* builder_type) {
    // The mapping is a table and not arithmetic: 3 stays 3, but 4 becomes 9. The default leaves
    // *builder_type unwritten, so a caller may read it only after a true result.
    switch (static_cast<int>(tool_type)) {
    case 2:
        *builder_type = static_cast<WSC_NETLIST_TYPE>(0);
        return true;
    case 3:
        *builder_type = static_cast<WSC_NETLIST_TYPE>(3);
        return true;
    case 4:
        *builder_type = static_cast<WSC_NETLIST_TYPE>(9);
        return true;
    default:
        return false;
    }
}

} // namespace

// Reads the tool settings afresh on every call. Without a simulation tool there is no netlist type
// to compare, so the answer is false and names keep their case.
bool vante_eda_use_lower_case_names(CMP_FACADE* facade) {
    if (facade == nullptr)
        VANTE_INTERNAL_ERROR("facade != 0");
    TSET_UTIL tool_settings(l_cap_inst(facade));
    const TSET_TOOL* tool = tool_settings.get_tool(l_category_simulation);
    if (tool->is_none())
        return false;
    return tool->get_eda_netlist_type() == l_netlist_lower_case;
}

bool vante_eda_use_lower_case_names_cached(CMP_FACADE* facade) {
    // The static is initialized by the first call in the process. Later calls return that answer
    // whatever facade they pass, and do not see a changed tool setting.
    static const bool s_use_lower_case_names = vante_eda_use_lower_case_names(facade);
    return s_use_lower_case_names;
}

// A false result has two forms. With no simulation tool, or a netlist type the builder lacks,
// *hierarchy_netlist is left untouched; after a failed build it points to the allocated builder. A
// caller that starts the pointer at null can tell them apart, and it has to release the builder,
// since nothing here deletes it.
bool vante_eda_build_hierarchy_builder(CMP_FACADE* facade,
                                       WSC_HIERARCHY_BUILDER** hierarchy_netlist) {
    if (facade == nullptr)
        VANTE_INTERNAL_ERROR("facade != 0");
    if (hierarchy_netlist == nullptr)
        VANTE_INTERNAL_ERROR("hierarchy_netlist != 0");
    // Held in a local so that the c_str() pointer given to the constructor stays valid through
    // build().
    const MEM_STL_STRING name = facade->get_name();

    HDB_CMP_ACTION_PT_INSTANCE* cap_inst = l_cap_inst(facade);
    CDB_DB_ENTRIES* db_entries = CDB_CMP_ENTRY::get_db_entries(cap_inst);
    if (db_entries == nullptr)
        VANTE_INTERNAL_ERROR("db_entries != 0");
    CDB_HIERARCHY_DB_ENTRY* hierarchy_db_entry = db_entries->get_hierarchy_db_entry();
    if (hierarchy_db_entry == nullptr)
        VANTE_INTERNAL_ERROR("hierarchy_db_entry != 0");
    CDB_ATOM_HIERARCHY_LIST* hierarchy_list = hierarchy_db_entry->get_atom_hierarchy_list();
    CDB_CHIP_DB_ENTRY* chip_entry = db_entries->get_chip_db_entry();
    if (chip_entry == nullptr)
        VANTE_INTERNAL_ERROR("chip_entry != 0");
    CDB_ATOM_NETLIST* netlist = chip_entry->get_atom_netlist();
    if (netlist == nullptr)
        VANTE_INTERNAL_ERROR("netlist != 0");

    TSET_UTIL tool_settings(cap_inst);
    const TSET_TOOL* tool = tool_settings.get_tool(l_category_simulation);
    if (tool->is_none())
        return false;
    WSC_NETLIST_TYPE builder_type;
    // Decided before the allocation, so an unsupported netlist type leaves nothing to release.
    if (!l_builder_netlist_type(tool->get_eda_netlist_type(), &builder_type))
        return false;

    const int e1_value = tool->get_enum_value(l_option_e1);
    const bool e1 = e1_value == 2 || e1_value == 334;
    const bool b1 = tool->get_bool_value(l_option_b1);
    const bool b2 = tool->get_bool_value(l_option_b2);
    const bool b3 = tool->get_bool_value(l_option_b3);

    // The last six arguments are all bool and positional, so swapping e1, b1, b2 or b3 would still
    // compile.
    WSC_HIERARCHY_BUILDER* builder = new (VANTE_MODULE_TAG, VANTE_MEM_TAG) WSC_HIERARCHY_BUILDER(
        facade, name.c_str(), netlist, hierarchy_list, builder_type, true, e1, b1, b2, b3, false);
    if (builder == nullptr)
        VANTE_INTERNAL_ERROR("*hierarchy_netlist != 0");
    *hierarchy_netlist = builder;
    builder->build();
    return builder->is_built_successfully();
}

// Entries are added to whatever the map already holds, and they point at terminals of the netlist,
// so the map must not be used after the netlist is gone. A false result comes before the map is
// touched. The builder stays with the caller through *hierarchy_builder, even on failure.
bool vante_eda_build_name_map(CMP_FACADE* facade, CDB_ATOM_NETLIST* netlist,
                              WSC_HIERARCHY_BUILDER** hierarchy_builder,
                              VANTE_EDA_NAME_MAP* name_to_oterm) {
    if (!vante_eda_build_hierarchy_builder(facade, hierarchy_builder))
        return false;
    // Keys are folded to lower case under this setting, so lookups must pass the same choice to
    // vante_eda_find_oterm_of_name or mixed-case names will be missed.
    const bool lower = vante_eda_use_lower_case_names_cached(facade);
    if (netlist == nullptr)
        VANTE_INTERNAL_ERROR("m_netlist != 0");
    VANTE_INTERNAL_CHECK(name_to_oterm != nullptr);
    const WSC_HIERARCHY_BUILDER* builder = *hierarchy_builder;

    // First the further names of the terminals (the names of the nets each drives, under which
    // a simulation may show it too), then every terminal's own name over them: no terminal's own
    // name is taken by another terminal's net.
    MEM_STL_VECTOR<MEM_STL_STRING> further;
    for (CDB_ATOM_NETLIST::NODE_ITER node_it = netlist->begin_node_list();
         node_it != netlist->end_node_list(); ++node_it) {
        if (*node_it == nullptr)
            continue;
        for (CDB_ATOM_VALID_OTERM_ITER it = (*node_it)->begin_oterm(); it != (*node_it)->end_oterm();
             ++it) {
            if (!vante_is_valid_power_term(*it, true))
                continue;
            // The vector is reused for all terminals; clearing it keeps the names of one from
            // being filed under the next.
            further.clear();
            builder->get_further_signal_names(*it, "/", further);
            for (const MEM_STL_STRING& other : further)
                (*name_to_oterm)[lower ? stl_tolower(other) : other] = *it;
        }
    }
    // If terminal A drives a net called "top/n1" and terminal B's own name is "top/n1", the first
    // pass stores A and this one replaces it with B. Within one pass, the terminal visited later
    // wins a shared name.
    for (CDB_ATOM_NETLIST::NODE_ITER node_it = netlist->begin_node_list();
         node_it != netlist->end_node_list(); ++node_it) {
        const CDB_ATOM_NODE* node = *node_it;
        if (node == nullptr)
            continue;
        for (CDB_ATOM_VALID_OTERM_ITER it = node->begin_oterm(); it != node->end_oterm(); ++it) {
            CDB_ATOM_OTERM* oterm = *it;
            if (!vante_is_valid_power_term(oterm, true))
                continue;
            MEM_STL_STRING name;
            bool has_name = false;
            // A pad output without atom info gets no own name, and there is no fallback to the
            // hierarchical name; it can then be found only under names from the first pass.
            if (node->is_io() &&
                (oterm->is_used_as(l_oport_padio) || oterm->is_used_as(l_oport_io_pad_alt))) {
                // A pad output is known by its pin name only.
                if (builder->find_atom_info(node)) {
                    name = builder->get_pin_name(node);
                    has_name = true;
                }
            } else {
                has_name = builder->get_signal_hierarchical_name(oterm, "/", true, name);
            }
            if (!has_name)
                continue;
            // Folding comes after both branches, so pin names and hierarchical names are treated
            // alike.
            if (lower)
                name = stl_tolower(name);
            (*name_to_oterm)[name] = oterm;
        }
    }
    return true;
}

// Tries up to three spellings and returns the first hit, or null. For q[3] these are the text as
// given, then \q[3] with a closing blank, then \q [3] with the blank before the index.
CDB_ATOM_OTERM* vante_eda_find_oterm_of_name(const VANTE_EDA_NAME_MAP& name_to_oterm,
                                             const MEM_STL_STRING& full_name, bool lower_case) {
    const MEM_STL_STRING full = lower_case ? stl_tolower(full_name) : full_name;
    VANTE_EDA_NAME_MAP::const_iterator found = name_to_oterm.find(full);
    if (found != name_to_oterm.end())
        return found->second;
    // The simulator shows escaped identifiers without their backslash and closing blank.
    found = name_to_oterm.find("\\" + full + " ");
    if (found != name_to_oterm.end())
        return found->second;
    // Only the first bracket splits the name, so a[1][2] is looked up as \a [1][2], with all
    // indices after the blank.
    const MEM_STL_STRING::size_type bracket = full.find('[');
    if (bracket != MEM_STL_STRING::npos) {
        const MEM_STL_STRING indexed = "\\" + full.substr(0, bracket) + " " + full.substr(bracket);
        found = name_to_oterm.find(indexed);
        if (found != name_to_oterm.end())
            return found->second;
    }
    return nullptr;
}

// Climbs the parents and prepends each name, leaving out design_root. For top, u1, u2 with top as
// root, u2 gives "u1/u2/" and top itself gives an empty path. The closing slash lets a signal name
// be appended directly. If design_root is not an ancestor, the climb runs to the topmost name and
// includes it.
MEM_STL_STRING vante_eda_get_path_of_entity(const HDB_INSTANCE_NAME* entity,
                                            const HDB_INSTANCE_NAME* design_root) {
    if (entity == nullptr)
        VANTE_INTERNAL_ERROR("entity != 0");
    MEM_STL_STRING path;
    for (const HDB_INSTANCE_NAME* n = entity; n != nullptr && n != design_root; n = n->get_parent())
        path = MEM_STL_STRING(n->get_unit_name()->get_string()) + "/" + path;
    return path;
}

void vante_eda_link_instance_names_to_oterms(HDB_INSTANCE_NAME* design_root,
                                             CDB_ATOM_NETLIST* netlist) {
    if (design_root == nullptr)
        VANTE_INTERNAL_ERROR("design_root != 0");
    // Links left by an earlier reader or netlist must not survive: clear every descendant.
    MEM_STL_VECTOR<HDB_INSTANCE_NAME*> pending(design_root->begin_child(),
                                               design_root->end_child());
    // An explicit stack keeps deep hierarchies off the call stack. The visiting order does not
    // matter, because each name just gets a null link. The root itself is never pushed, so its own
    // link is not cleared.
    while (!pending.empty()) {
        HDB_INSTANCE_NAME* name = pending.back();
        pending.pop_back();
        name->set_oterm_link(nullptr);
        pending.insert(pending.end(), name->begin_child(), name->end_child());
    }

    if (netlist == nullptr)
        VANTE_INTERNAL_ERROR("m_netlist != 0");
    // Must run after the clearing loop, which would otherwise wipe the new links. The shared
    // helper does the linking; the empty callback adds nothing per name.
    vante_link_instance_names_of_oterms(netlist, "oterm_iname != 0", [](HDB_INSTANCE_NAME*) {});
}
