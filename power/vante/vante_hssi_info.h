// The transceiver model of one device: one element per transceiver location of the die (a
// location whose kind and physical implementation pair with a type of the element-type map),
// linked into a tree along the die's place-block hierarchy, filled from the design's atoms. It is
// the base of the family builders, which override its virtual steps; the base is complete on its
// own. VANTE_HSSI_INFO_HELPERS moves element data up and down the element tree. The model owns
// its elements; the element-type map must stay unchanged while a model lives.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_containers/bxt_hash.h"
#include "hostlib_device/dev_enums.h"
#include "hostlib_device/dev_power_hssi_enums.h"
#include "power/vante/vante_export.h"
#include "power/vante/vante_hssi_element.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class DEV_DEVICE;
class DYGR_PLACE_BLOCK_HIERARCHY_INFO;
class VANTE_SA_DATA;

class VANTE_MODELS_API VANTE_HSSI_INFO {
public:
    MEM_CLASS_OPERATORS("VANTE")

    typedef VANTE_HSSI_ELEMENT::ELEMENT_LIST ELEMENT_LIST;
    // The project's voltages and voltage options, as the families' strip steps read them.
    typedef BXT_HASH<DEV_POWER_TYPE_NAME_ENUM, DEV_VOLTAGE_ENUM> VOLTAGE_TABLE;
    typedef BXT_HASH<DEV_VOLTAGE_OPTION_TYPE_ENUM, DEV_VOLTAGE_OPTION_ENUM> VOLTAGE_OPTION_TABLE;

    // An empty model.
    VANTE_HSSI_INFO();
    // Destroys every element (clear_hssi_info).
    virtual ~VANTE_HSSI_INFO();
    // A copy owns elements of its own, linked among themselves as the originals are; the per-type
    // lists are its own as well. Atoms, terminals and the activity store are shared (not owned).
    VANTE_HSSI_INFO(const VANTE_HSSI_INFO& other);
    VANTE_HSSI_INFO& operator=(const VANTE_HSSI_INFO& other);

    // Builds the model from the device database: checks the device, its die, graph and place
    // information and that the place data is loaded (internal errors "dev_device != NULL",
    // "die_info != NULL", "dygr_die_info != NULL", "place_info != NULL",
    // "place_info->is_data_loaded()"), builds the type map for the family, creates the elements,
    // links them along the place-block hierarchy, sets their default data (location, pad bank,
    // BOOL 27 true), runs the bonded-flag, device-database propagation and power-region steps,
    // and records every element's gid as a transceiver gid (vante_lib_set_is_hssi_gid).
    virtual void build_hssi_info_from_device_database(DEV_DEVICE* device);

protected:
    // The family steps; the base versions do nothing.
    virtual void fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* hssi_element,
                                                 CDB_ATOM_NODE* atom);
    virtual void propagate_device_database_info();
    virtual void propagate_cdb_atom_netlist_info();
    virtual void set_power_region_of_elements();
    // BOOL 0 of every element with a gid := whether the die enables the gid. Internal errors for
    // a missing device, die or graph information.
    virtual void set_bonded_and_unbonded_element_info(DEV_DEVICE* device);

public:
    // Destroys every element and empties the lists and the gid table; the by-type lists are freed.
    void clear_hssi_info();

    // Fills the elements from the atoms placed on their gids (fill_in_hssi_info_from_cdb_atom),
    // runs the netlist propagation, and marks the PLL elements that fail is_hssi_pll as no
    // transceiver elements (BOOL 27 false, gid not a transceiver gid). Both arguments must be
    // given (internal error "atom_netlist != NULL && sa_data != NULL"); the store is kept, not
    // owned. A null node in the netlist is an internal error.
    void fill_in_hssi_info_from_cdb_atom_netlist(CDB_ATOM_NETLIST* atom_netlist,
                                                 VANTE_SA_DATA* sa_data);

    // The elements in id order (an element's position is its id).
    ELEMENT_LIST& get_hssi_elements();
    int get_num_hssi_elements() const;
    // The element with id i; internal error when out of range.
    VANTE_HSSI_ELEMENT& get_hssi_element(int i);
    // The elements of a type (exact, or a kind's any-implementation pair). The key must be in the
    // map and the model built (internal errors).
    ELEMENT_LIST& get_hssi_elements_by_type(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key);
    int get_num_hssi_elements_by_type(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key);
    // The i-th element of a type; internal error when out of range.
    VANTE_HSSI_ELEMENT& get_hssi_element_by_type(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key,
                                                 int i);
    // The element at a gid; internal error "iter != m_gid_to_hssi_element_hash.end()" when none.
    VANTE_HSSI_ELEMENT& get_hssi_element_by_gid(unsigned gid);
    bool hssi_element_gid_exists(unsigned gid) const;

protected:
    // One element per transceiver location, in type-map order of the kinds and place order.
    void create_hssi_elements(DEV_DEVICE* device);
    // The element's own parent, child and associated links from the place-block hierarchy.
    void set_up_default_hierarchical_links(const DYGR_PLACE_BLOCK_HIERARCHY_INFO* hierarchy,
                                           VANTE_HSSI_ELEMENT* hssi_element);
    // INT 10 and 11 from the die location, INT 13 from the pad, BOOL 27 true.
    void set_up_default_element_parameters(DEV_DEVICE* device, VANTE_HSSI_ELEMENT* hssi_element);
    // The element's supply rows (2D_INT 0) from the supply tables; VCCEHT from ENUM 7 when valid.
    void set_up_hssi_element_voltage_data(VANTE_HSSI_ELEMENT* hssi_element);
    // Whether a PLL element counts as a transceiver PLL; internal error for a non-PLL element.
    bool is_hssi_pll(VANTE_HSSI_ELEMENT* hssi_element);
    // Gives INT 12 := index to the non-PLL model elements in the fan-out of oterm, walking on
    // through pass-through atoms. The walk is iterative, visits every atom once per call and
    // stops at elements that already hold the index, so cycles of pass-through atoms end.
    void set_bonding_index_on_fanout(CDB_ATOM_OTERM* oterm, int index);
    // The same walk started from the outputs of a pass-through atom.
    void propagate_bonding_index_through_element(CDB_ATOM_NODE* node, int index);
    // The generic block reader: ATOM 0 := atom, BOOL 1 := true.
    void fill_in_hssi_info_from_cdb_atom_io(VANTE_HSSI_ELEMENT* hssi_element, CDB_ATOM_NODE* atom);
    // The shared strip step of the families: ENUM 9 of every strip := its implementation, then
    // propagated down its tree.
    void propagate_strip_phys_impl_downwards();

    VANTE_SA_DATA* get_sa_data() const { return m_sa_data; }

private:
    // The shared family implementations run their steps on the model they are given.
    friend class VANTE_HALVEXV_DESIGN;
    friend class VANTE_ORRIN_READERS;

    // Makes this model a copy of other (this model must be empty).
    void copy_from(const VANTE_HSSI_INFO& other);
    // The walk shared by the two bonding operations, from a list of start terminals.
    void walk_bonding_index(const MEM_STL_VECTOR<CDB_ATOM_OTERM*>& start, int index);

    ELEMENT_LIST m_hssi_elements;                                       // elements by id, owned
    BXT_HASH<unsigned, VANTE_HSSI_ELEMENT*> m_gid_to_hssi_element_hash; // gid -> element
    MEM_STL_VECTOR<ELEMENT_LIST>* m_hssi_elements_by_type; // per type; null until built
    VANTE_SA_DATA* m_sa_data;                              // store of the fill (not owned)
};

// Moves element data along the element tree (through the child lists). Every key's range is
// checked first, with the element's range texts.
class VANTE_MODELS_API VANTE_HSSI_INFO_HELPERS {
public:
    // Whether the element (or, when its key is invalid, its subtree) has a value: a valid key
    // answers its value; otherwise the children's answers must agree (internal error
    // "kids_data == local_data") and the element takes the common value. False when no child
    // answers, the key then stays invalid.
    static bool propagate_and_match_enum_data_upwards(VANTE_HSSI_ELEMENT* hssi_element,
                                                      DEV_POWER_HSSI_ENUM_DATA_ENUM key);
    static bool propagate_and_match_int_data_upwards(VANTE_HSSI_ELEMENT* hssi_element,
                                                     DEV_POWER_HSSI_INT_DATA_ENUM key);
    static bool propagate_and_match_bool_data_upwards(VANTE_HSSI_ELEMENT* hssi_element,
                                                      DEV_POWER_HSSI_BOOL_DATA_ENUM key);
    static bool propagate_and_match_enum_data_upwards_recursive_helper(
        VANTE_HSSI_ELEMENT* hssi_element, DEV_POWER_HSSI_ENUM_DATA_ENUM key, int* out);
    static bool propagate_and_match_int_data_upwards_recursive_helper(
        VANTE_HSSI_ELEMENT* hssi_element, DEV_POWER_HSSI_INT_DATA_ENUM key, int* out);
    static bool propagate_and_match_bool_data_upwards_recursive_helper(
        VANTE_HSSI_ELEMENT* hssi_element, DEV_POWER_HSSI_BOOL_DATA_ENUM key, bool* out);

    // A valid key answers its value; otherwise the first child that answers true makes the
    // element true (the remaining children are not asked).
    static void propagate_true_bool_data_upwards(VANTE_HSSI_ELEMENT* hssi_element,
                                                 DEV_POWER_HSSI_BOOL_DATA_ENUM key);
    static bool
    propagate_true_bool_data_upwards_recursive_helper(VANTE_HSSI_ELEMENT* hssi_element,
                                                      DEV_POWER_HSSI_BOOL_DATA_ENUM key);

    // Sets the element's valid value on every descendant (internal error when the element's key
    // is not valid).
    static void propagate_enum_data_downwards(VANTE_HSSI_ELEMENT* hssi_element,
                                              DEV_POWER_HSSI_ENUM_DATA_ENUM key);
    static void propagate_int_data_downwards(VANTE_HSSI_ELEMENT* hssi_element,
                                             DEV_POWER_HSSI_INT_DATA_ENUM key);
    static void propagate_enum_data_downwards_recursive_helper(VANTE_HSSI_ELEMENT* hssi_element,
                                                               DEV_POWER_HSSI_ENUM_DATA_ENUM key,
                                                               int value);
    static void propagate_int_data_downwards_recursive_helper(VANTE_HSSI_ELEMENT* hssi_element,
                                                              DEV_POWER_HSSI_INT_DATA_ENUM key,
                                                              int value);

private:
    VANTE_HSSI_INFO_HELPERS();
    ~VANTE_HSSI_INFO_HELPERS();
};
