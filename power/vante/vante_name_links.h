// Links of instance names to output terminals, as both libraries make them: the activity
// library's for the Signal Activity Files and the VCD handler's while its scopes are matched.
// Internal to the libraries.
#pragma once

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_hierarchy/hdb.h"
#include "power/vante/vante_internal.h"

// How many atoms ahead vante_for_each_used_oterm fetches a name.
constexpr std::ptrdiff_t VANTE_NAME_LOOKAHEAD = 16;

// Hands every used output terminal of the netlist to visit: node by node in list order, each
// node's terminals in their order. The names, which the visits mostly read, lie apart from the
// atoms: the name of the first output of an atom some places ahead is fetched meanwhile.
template <class VISIT> void vante_for_each_used_oterm(CDB_ATOM_NETLIST* netlist, VISIT visit) {
    const CDB_ATOM_NETLIST::NODE_ITER end = netlist->end_node_list();
    for (CDB_ATOM_NETLIST::NODE_ITER node_it = netlist->begin_node_list(); node_it != end;
         ++node_it) {
        if (end - node_it > VANTE_NAME_LOOKAHEAD) {
            const CDB_ATOM_NODE* ahead = node_it[VANTE_NAME_LOOKAHEAD];
            if (ahead != nullptr && ahead->begin_oterm() != ahead->end_oterm())
                __builtin_prefetch((*ahead->begin_oterm())->get_instance_name());
        }
        const CDB_ATOM_NODE* atom = *node_it;
        if (atom == nullptr)
            continue;
        for (CDB_ATOM_VALID_OTERM_ITER it = atom->begin_oterm(); it != atom->end_oterm(); ++it)
            visit(*it);
    }
}

// For every used output terminal (vante_for_each_used_oterm): its instance name gets the
// terminal unless it already holds a connected one (or this very terminal); a second connected
// terminal of one name is an internal error. Each name met is handed to note. Internal error
// missing_name (the caller's condition text) for a used terminal without an instance name.
template <class NOTE>
void vante_link_instance_names_of_oterms(CDB_ATOM_NETLIST* netlist, const char* missing_name,
                                         NOTE note) {
    vante_for_each_used_oterm(netlist, [missing_name, &note](CDB_ATOM_OTERM* oterm) {
        HDB_INSTANCE_NAME* oterm_iname = oterm->get_instance_name();
        if (oterm_iname == nullptr)
            VANTE_INTERNAL_ERROR(missing_name);
        note(oterm_iname);
        CDB_ATOM_OTERM* linked = oterm_iname->get_oterm_link();
        // A name already linked to this very terminal (a second pass over the netlist, or links
        // left by another reader) is no second terminal of the same name.
        if (linked == oterm)
            return;
        if (linked == nullptr || !cdb_is_connected(linked)) {
            oterm_iname->set_oterm_link(oterm);
            return;
        }
        if (cdb_is_connected(oterm))
            VANTE_INTERNAL_ERROR("!(::cdb_is_connected(oterm))");
        // The connected terminal keeps the name.
    });
}
