// Simulation names of the design: the two preparations that let a VCD name be turned into an
// output terminal of the atom netlist. The instance-name links attach to every instance name of
// the design the terminal it names (a connected one when there is one). The simulation-name map
// holds, when the project's EDA simulation tool has a netlist type the host's name builder
// understands, the name the simulator uses for each output terminal, in lower case for netlist
// type 2; entity paths are written in the same form (unit names each followed by "/"). The
// lower-case choice is made once per process. Broken invariants are internal errors.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_containers/bxt_hash.h"
#include "power/vante/vante_export.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_OTERM;
class CMP_FACADE;
class HDB_INSTANCE_NAME;
class WSC_HIERARCHY_BUILDER;

// Simulation name -> output terminal (not owned); the last terminal written under a name wins.
typedef BXT_HASH<MEM_STL_STRING, CDB_ATOM_OTERM*> VANTE_EDA_NAME_MAP;

// Whether simulation names are compared in lower case: the project's EDA simulation tool
// (category 2) exists and its netlist type is 2. Asks the tool settings on every call. Internal
// error "facade != 0" for a null facade, "cap_inst != 0" when it has no action point.
VANTE_MODELS_API bool vante_eda_use_lower_case_names(CMP_FACADE* facade);

// vante_eda_use_lower_case_names of the first call in the process, kept for the life of the
// process; later calls do not look at facade. The building of the simulation-name map and the
// lookup of VCD names both take the flag from here, so they always agree.
VANTE_MODELS_API bool vante_eda_use_lower_case_names_cached(CMP_FACADE* facade);

// Makes the host's simulation-name builder for the project's EDA simulation tool and builds it.
// On return *hierarchy_netlist is the new builder, owned by the caller, whenever one was made
// (also when its build failed); it is left alone when the project has no simulation tool or one
// with a netlist type other than 2, 3 or 4. Returns whether a builder was made and built
// successfully. Internal errors: "facade != 0", "hierarchy_netlist != 0" (null out argument),
// "cap_inst != 0", "db_entries != 0", "hierarchy_db_entry != 0", "chip_entry != 0",
// "netlist != 0" for missing compile data, "*hierarchy_netlist != 0" when it cannot be allocated.
VANTE_MODELS_API bool vante_eda_build_hierarchy_builder(CMP_FACADE* facade,
                                                        WSC_HIERARCHY_BUILDER** hierarchy_netlist);

// Fills name_to_oterm with the simulation name of every valid power terminal (the power-term
// test without its atom check) of netlist: the pin name for the pad outputs (port types 7 and
// 116) of IO atoms the builder knows, no name for those it does not know, the builder's escaped
// name with "/" between units for every other terminal; names in lower case when
// vante_eda_use_lower_case_names_cached says so. The builder is made through
// vante_eda_build_hierarchy_builder into *hierarchy_builder (owned by the caller, see there).
// Returns whether the map is valid: false, with the map untouched, when no builder was built;
// true otherwise, also for a netlist without atoms. Internal error "m_netlist != 0" for a null
// netlist (once the builder is built); the builder's own internal errors as there.
VANTE_MODELS_API bool vante_eda_build_name_map(CMP_FACADE* facade, CDB_ATOM_NETLIST* netlist,
                                               WSC_HIERARCHY_BUILDER** hierarchy_builder,
                                               VANTE_EDA_NAME_MAP* name_to_oterm);

// The terminal of a simulation name formed by a scope path and a VCD name (full_name), or null:
// full_name (in lower case when lower_case is set), then "\" + that + " " (an escaped name), then,
// when it holds a "[", "\" + that with a blank before its first "[" (an escaped name with a bit
// index) are looked up in this order.
VANTE_MODELS_API CDB_ATOM_OTERM*
vante_eda_find_oterm_of_name(const VANTE_EDA_NAME_MAP& name_to_oterm,
                             const MEM_STL_STRING& full_name, bool lower_case);

// The simulation-name path of a design entity: the unit names from just below design_root down
// to the entity, each followed by "/"; "" for the root itself. For an entity outside the root's
// tree the walk ends at the top of its own tree, whose unit is then the first of the path.
// Internal error "entity != 0" for a null entity.
VANTE_MODELS_API MEM_STL_STRING vante_eda_get_path_of_entity(const HDB_INSTANCE_NAME* entity,
                                                             const HDB_INSTANCE_NAME* design_root);

// Clears the linked terminal of every instance name below design_root, then links every used
// output terminal of netlist to its instance name: an empty link or a link to an unconnected
// terminal is replaced, a connected one is kept. Each name ends with at most one terminal, a
// connected one when any of its terminals is connected, else the last one in netlist order.
// Internal errors: "design_root != 0", "m_netlist != 0" for null arguments, "oterm_iname != 0"
// for a terminal without instance name, "!(::cdb_is_connected(oterm))" for two connected
// terminals of one name.
VANTE_MODELS_API void vante_eda_link_instance_names_to_oterms(HDB_INSTANCE_NAME* design_root,
                                                              CDB_ATOM_NETLIST* netlist);
