// One sub-block of the device's high-speed serial transceivers (PMA, PCS, PLL, clock divider, hard
// IP, strip, ...) at one device location: its type in the element-type map, its links in the
// model's element tree, its typed data (eight kinds, each key valid only after its set), its
// static-power and dynamic-energy constants per supply and a text dump. The model owns every
// element; an element never owns the elements it points to, nor the atoms and terminals of the
// host's netlist. Misuse (a key out of range, a get of an invalid key, a type outside the map) is
// an internal error.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_containers/bxt_hash.h"
#include "hostlib_device/dev_enums.h"
#include "hostlib_device/dev_power_hssi_enums.h"
#include "power/vante/vante_export.h"
#include "power/vante/vante_hssi_element_type_map.h"

#include <fstream>

class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class DEV_DEVICE;
class VANTE_SA_DATA;

// Index of an element in its model's element list.
typedef int VANTE_HSSI_ELEMENT_ID;

// One static-power (or dynamic-energy) constant of a supply; it contributes the product of its
// two factors.
struct VANTE_HSSI_POWER_CONSTANT_DATA {
    double first_factor = 0.0;  // first factor of the product
    double second_factor = 0.0; // second factor of the product
    MEM_STL_STRING label;       // what the constant stands for
};
typedef VANTE_HSSI_POWER_CONSTANT_DATA VANTE_HSSI_ENERGY_CONSTANT_DATA;

class VANTE_MODELS_API VANTE_HSSI_ELEMENT {
public:
    MEM_CLASS_OPERATORS("VANTE")

    typedef MEM_STL_VECTOR<VANTE_HSSI_ELEMENT*> ELEMENT_LIST;
    typedef MEM_STL_VECTOR<int> INT_ROW;
    typedef MEM_STL_VECTOR<INT_ROW> INT_TABLE;
    typedef MEM_STL_VECTOR<VANTE_HSSI_POWER_CONSTANT_DATA> POWER_CONSTANT_LIST;
    typedef MEM_STL_VECTOR<VANTE_HSSI_ENERGY_CONSTANT_DATA> ENERGY_CONSTANT_LIST;
    typedef BXT_HASH<DEV_POWER_SUPPLY_ENUM, POWER_CONSTANT_LIST> STATIC_POWER_TABLE;
    typedef BXT_HASH<DEV_POWER_SUPPLY_ENUM, ENERGY_CONSTANT_LIST> DYNAMIC_ENERGY_TABLE;
    typedef BXT_HASH<VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY, int,
                     BXT_VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY_OPS>
        KEY_TO_TYPE;
    typedef MEM_STL_VECTOR<VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY> TYPE_TO_KEY;

    // The element-type map (process-wide).
    // Builds the map for the device's family: nothing happens when the family is the one of the
    // map; otherwise the map is rebuilt from scratch from the device's table 20 (rows of element
    // kind and physical implementation; rows of fewer than two ints are skipped) and, for the
    // families 48, 9, 8 and 17, the strip implementations whose debug text holds "HSSI_STRIP".
    // The device and its basic information must not be null, and table 20 must exist (internal
    // errors).
    static void create_element_type_map(DEV_DEVICE* device);

    // The type of a key; internal error when the key is not in the map.
    static int get_hssi_element_type(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key);
    // Whether the key is in the map.
    static bool element_phys_impl_key_exists(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key);
    // Whether 0 <= type < the number of types.
    static bool hssi_element_type_exists(int type);
    // The key of a type into out; internal error when the type is out of range.
    static void get_element_phys_impl_key(VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& out, int type);
    // Every key in type order (type t at index t).
    static const TYPE_TO_KEY& get_element_phys_impl_vector();
    // The number of types.
    static int get_num_element_types();

    // The map, built empty at library load and freed at unload.
    static DEV_FAMILY_ENUM s_user_family;                 // family of the map; 0 before a build
    static KEY_TO_TYPE s_element_phys_impl_to_int_hash;   // key -> type
    static TYPE_TO_KEY s_int_to_element_phys_impl_vector; // type -> key
    static int s_num_element_types;                       // number of types

    // A new element of type `key` at global id `gid` (DEV_ILLEGAL_GLOBAL_ID for none) with id
    // `id`. Rebuilds the element-type map first when the device's family is not the map's; a key
    // missing from the map is an internal error. Every datum starts invalid, the power region at
    // -1, the parent null and every list empty.
    VANTE_HSSI_ELEMENT(DEV_DEVICE* device, unsigned gid, int id,
                       VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key);
    // Frees the element's own lists and tables; deletes no other element.
    ~VANTE_HSSI_ELEMENT();
    // Copies every field; the copy owns lists and tables of its own (the elements pointed to are
    // shared, as they belong to the model).
    VANTE_HSSI_ELEMENT(const VANTE_HSSI_ELEMENT& other);
    VANTE_HSSI_ELEMENT& operator=(const VANTE_HSSI_ELEMENT& other);

    // Typed data. Every operation checks first that the key lies in its kind's range (internal
    // error naming the kind's bounds); a get of a key that is not valid is an internal error as
    // well, so a caller tests validity first. A set stores the value (null pointers too) and
    // marks the key valid.
    void set_int_data(DEV_POWER_HSSI_INT_DATA_ENUM key, int value);
    int get_int_data(DEV_POWER_HSSI_INT_DATA_ENUM key) const;
    bool is_valid_int_enum(DEV_POWER_HSSI_INT_DATA_ENUM key) const;

    void set_bool_data(DEV_POWER_HSSI_BOOL_DATA_ENUM key, bool value);
    bool get_bool_data(DEV_POWER_HSSI_BOOL_DATA_ENUM key) const;
    bool is_valid_bool_enum(DEV_POWER_HSSI_BOOL_DATA_ENUM key) const;

    void set_double_data(DEV_POWER_HSSI_DOUBLE_DATA_ENUM key, double value);
    double get_double_data(DEV_POWER_HSSI_DOUBLE_DATA_ENUM key) const;
    bool is_valid_double_enum(DEV_POWER_HSSI_DOUBLE_DATA_ENUM key) const;

    // An ENUM datum is a host enum value stored as int.
    void set_enum_data(DEV_POWER_HSSI_ENUM_DATA_ENUM key, int value);
    int get_enum_data(DEV_POWER_HSSI_ENUM_DATA_ENUM key) const;
    bool is_valid_enum_enum(DEV_POWER_HSSI_ENUM_DATA_ENUM key) const;

    // set replaces the whole table; append adds one row to the rows already stored (also to rows
    // kept through invalidate_all_data). Both mark the key valid.
    void set_2d_int_data(DEV_POWER_HSSI_2D_INT_DATA_ENUM key, const INT_TABLE& table);
    void append_2d_int_data(DEV_POWER_HSSI_2D_INT_DATA_ENUM key, const INT_ROW& row);
    const INT_TABLE& get_2d_int_data(DEV_POWER_HSSI_2D_INT_DATA_ENUM key) const;
    bool is_valid_2d_int_enum(DEV_POWER_HSSI_2D_INT_DATA_ENUM key) const;

    // Atoms and terminals belong to the host's netlist (not owned).
    void set_atom_data(DEV_POWER_HSSI_ATOM_DATA_ENUM key, CDB_ATOM_NODE* atom);
    CDB_ATOM_NODE* get_atom_data(DEV_POWER_HSSI_ATOM_DATA_ENUM key) const;
    bool is_valid_atom_enum(DEV_POWER_HSSI_ATOM_DATA_ENUM key) const;

    void set_iterm_data(DEV_POWER_HSSI_ITERM_DATA_ENUM key, CDB_ATOM_ITERM* iterm);
    CDB_ATOM_ITERM* get_iterm_data(DEV_POWER_HSSI_ITERM_DATA_ENUM key) const;
    bool is_valid_iterm_enum(DEV_POWER_HSSI_ITERM_DATA_ENUM key) const;

    void set_oterm_data(DEV_POWER_HSSI_OTERM_DATA_ENUM key, CDB_ATOM_OTERM* oterm);
    CDB_ATOM_OTERM* get_oterm_data(DEV_POWER_HSSI_OTERM_DATA_ENUM key) const;
    bool is_valid_oterm_enum(DEV_POWER_HSSI_OTERM_DATA_ENUM key) const;

    // Makes every datum of every kind invalid and empties the child and associated lists (full
    // and per type). Stored values, the 2D rows, the parent, the constant tables and the power
    // region stay.
    void invalidate_all_data();

    // The element's id in its model and its global id.
    VANTE_HSSI_ELEMENT_ID get_element_id() const;
    unsigned get_element_gid() const;
    // The element's type key into `out`.
    void get_element_phys_impl_type(VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& out) const;
    // The element's type number in the element-type map.
    VANTE_HSSI_ELEMENT_TYPE get_element_type() const;

    // The tree. The parent is not owned; null when none.
    void set_parent_element(VANTE_HSSI_ELEMENT* parent);
    VANTE_HSSI_ELEMENT* get_parent_element() const;
    // Appends `child` to the list of its own type and to the full child list.
    void add_child_element(VANTE_HSSI_ELEMENT* child);
    // Appends `child` only to the list of type `key` (a key missing from the map is an internal
    // error).
    void add_child_element(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key, VANTE_HSSI_ELEMENT* child);
    // The same for associated elements.
    void add_associated_element(VANTE_HSSI_ELEMENT* element);
    void add_associated_element(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key,
                                VANTE_HSSI_ELEMENT* element);
    // The full lists, in insertion order (duplicates kept).
    ELEMENT_LIST& get_child_elements();
    ELEMENT_LIST& get_associated_elements();
    // The list of type `key`. A type outside the map, or outside this element's own per-type
    // arrays (an element built before the map was rebuilt for another family), is an internal
    // error.
    ELEMENT_LIST& get_child_elements(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key);
    ELEMENT_LIST& get_associated_elements(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key);

    // Power.
    void set_power_region_of_element(DEV_POWER_REGION_ENUM region);
    // The host's region of the supply at `gid` when it answers one (not 0); otherwise 0 when the
    // first row of the supply description's table 5 holds a 0, else the element's own region.
    // A missing current device, part information or supply description is an internal error.
    DEV_POWER_REGION_ENUM get_power_region_of_element(unsigned gid,
                                                      DEV_POWER_SUPPLY_ENUM supply) const;
    // The voltage of the supply from the supply rows (2D key 0; the last matching pair wins).
    // Missing rows, or no row for the supply, read 0 in a customer release and are an internal
    // error otherwise.
    int get_voltage(DEV_POWER_SUPPLY_ENUM supply) const;
    // Appends one constant to the supply's list, creating the list when the supply has none.
    void append_static_power(DEV_POWER_SUPPLY_ENUM supply, double first_factor,
                             double second_factor, const MEM_STL_STRING& label);
    void append_dynamic_energy(DEV_POWER_SUPPLY_ENUM supply, double first_factor,
                               double second_factor, const MEM_STL_STRING& label);
    const STATIC_POWER_TABLE& get_static_power() const;
    const DYNAMIC_ENERGY_TABLE& get_dynamic_energy() const;

    // Writes the element's text dump to `stream` (nothing when it is null or not open). With
    // `sa_data`, the toggle rate of the element's clock input (else output) terminal gives the
    // dynamic power; an invalid power terminal there is an internal error.
    void write_debug_info(std::ofstream* stream, VANTE_SA_DATA* sa_data) const;

private:
    friend class VANTE_HSSI_INFO;
    // Replaces every linked element (parent, children, associated) by its image in `images`;
    // links without an image become null. Used by a model's copy.
    void relink(const BXT_HASH<VANTE_HSSI_ELEMENT*, VANTE_HSSI_ELEMENT*>& images);
    // The per-type list of `element_type` in `lists`, range-checked.
    ELEMENT_LIST& list_of_type(MEM_STL_VECTOR<ELEMENT_LIST>& lists, int element_type);
    // Writes the "<element>::<phys impl> = { ids }" lines of the non-empty per-type lists.
    void write_lists_by_type(std::ostream& out, const MEM_STL_VECTOR<ELEMENT_LIST>& lists) const;

    VANTE_HSSI_ELEMENT_TYPE m_element_type;                      // type in the element-type map
    VANTE_HSSI_ELEMENT_ID m_element_id;                          // index in the model's list
    unsigned m_element_gid;                                      // global id, or illegal
    MEM_STL_VECTOR<ELEMENT_LIST> m_associated_elements_by_type;  // associated, per type
    ELEMENT_LIST m_associated_elements;                          // all associated (not owned)
    VANTE_HSSI_ELEMENT* m_parent_element;                        // parent, null when none
    MEM_STL_VECTOR<ELEMENT_LIST> m_child_elements_by_type;       // children, per type
    ELEMENT_LIST m_child_elements;                               // all children (not owned)
    int m_int_data[DEV_POWER_HSSI_INT_DATA_END];                 // INT data
    bool m_int_data_is_valid[DEV_POWER_HSSI_INT_DATA_END];       // INT validity
    bool m_bool_data[DEV_POWER_HSSI_BOOL_DATA_END];              // BOOL data
    bool m_bool_data_is_valid[DEV_POWER_HSSI_BOOL_DATA_END];     // BOOL validity
    double m_double_data[DEV_POWER_HSSI_DOUBLE_DATA_END];        // DOUBLE data
    bool m_double_data_is_valid[DEV_POWER_HSSI_DOUBLE_DATA_END]; // DOUBLE validity
    int m_enum_data[DEV_POWER_HSSI_ENUM_DATA_END];               // ENUM data (host enum values)
    bool m_enum_data_is_valid[DEV_POWER_HSSI_ENUM_DATA_END];     // ENUM validity
    INT_TABLE m_2d_int_data[DEV_POWER_HSSI_2D_INT_DATA_END];     // 2D_INT tables
    bool m_2d_int_data_is_valid[DEV_POWER_HSSI_2D_INT_DATA_END]; // 2D_INT validity
    CDB_ATOM_NODE* m_atom_data[DEV_POWER_HSSI_ATOM_DATA_END];    // ATOM data (not owned)
    bool m_atom_data_is_valid[DEV_POWER_HSSI_ATOM_DATA_END];     // ATOM validity
    CDB_ATOM_ITERM* m_iterm_data[DEV_POWER_HSSI_ITERM_DATA_END]; // ITERM data (not owned)
    bool m_iterm_data_is_valid[DEV_POWER_HSSI_ITERM_DATA_END];   // ITERM validity
    CDB_ATOM_OTERM* m_oterm_data[DEV_POWER_HSSI_OTERM_DATA_END]; // OTERM data (not owned)
    bool m_oterm_data_is_valid[DEV_POWER_HSSI_OTERM_DATA_END];   // OTERM validity
    STATIC_POWER_TABLE m_static_power;                           // static-power constants
    DYNAMIC_ENERGY_TABLE m_dynamic_energy;                       // dynamic-energy constants
    DEV_POWER_REGION_ENUM m_power_region;                        // power region, -1 until set
};
