// The atom-parameter interface: typed parameters of an atom, looked up by parameter id. The
// values live on the atom (CDB_ATOM_NODE::hb_params); an absent id reads as "not present" and
// leaves the caller's value untouched. cga_current_interface() is null only while a test has made
// the interface unavailable; a host reset makes it available again.
#pragma once

#include "hostlib_common/host_export.h"
#include "hostlib_containers/bxt_enum_type.h"

#include <string>
#include <vector>

class CDB_ATOM_NODE;

// Parameter ids, used by number (fixed int base; any number may be cast in).
enum CGA_INT_DATA_ENUM : int {};
enum CGA_BOOL_DATA_ENUM : int {
    // Host-private: whether a PLL supports the LVDS mode (CUT_PLL_UTIL::is_lvds_mode_supported).
    HB_CGA_BOOL_PLL_LVDS_MODE_SUPPORTED = 1000000
};
enum CGA_ENUM_DATA_ENUM : int {
    CGA_ENUM_X1_CLOCK_SOURCE_SEL = 4999, // x1 clock source selection
    CGA_ENUM_XN_CLOCK_SOURCE_SEL = 5000  // xN clock source selection
};

// Second-integer, string and bit-vector parameter ids, used by number.
enum CGA_INT2_DATA_ENUM : int {};
enum CGA_STRING_DATA_ENUM : int {};
enum CGA_BIT_VECTOR_DATA_ENUM : int {};

class HOST_API CGA_INTERFACE {
public:
    // The integer parameter id of the atom: true and *value set when present; false (value
    // untouched) when absent. A null atom is a host internal error.
    bool get_int_data(const CDB_ATOM_NODE* atom, CGA_INT_DATA_ENUM id, int& value) const;
    // Boolean and enumerated parameters, by the same rule.
    bool get_bool_data(const CDB_ATOM_NODE* atom, CGA_BOOL_DATA_ENUM id, bool& value) const;
    bool get_enum_data(const CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id,
                       BXT_ENUM_TYPE& value) const;

    // Second-integer, string and bit-vector parameters, by the same rule.
    bool get_int2_data(const CDB_ATOM_NODE* atom, CGA_INT2_DATA_ENUM id, int& value) const;
    bool get_string_data(const CDB_ATOM_NODE* atom, CGA_STRING_DATA_ENUM id,
                         std::string& value) const;
    bool get_bit_vector_data(const CDB_ATOM_NODE* atom, CGA_BIT_VECTOR_DATA_ENUM id,
                             std::vector<bool>& value) const;
    // Builder face of those three kinds.
    static void hb_set_int2(CDB_ATOM_NODE* atom, int id, int value);
    static void hb_set_string(CDB_ATOM_NODE* atom, int id, const std::string& value);
    static void hb_set_bit_vector(CDB_ATOM_NODE* atom, int id, const std::vector<bool>& value);

    // Builder face: sets or removes an integer parameter of an atom.
    static void hb_set_int(CDB_ATOM_NODE* atom, int id, int value);
    static void hb_remove_int(CDB_ATOM_NODE* atom, int id);
    static void hb_set_bool(CDB_ATOM_NODE* atom, int id, bool value);
    static void hb_remove_bool(CDB_ATOM_NODE* atom, int id);
    static void hb_set_enum(CDB_ATOM_NODE* atom, int id, int value);
    static void hb_remove_enum(CDB_ATOM_NODE* atom, int id);
};

// The current atom-parameter interface; null while unavailable.
HOST_API CGA_INTERFACE* cga_current_interface();
// Test face: makes the current interface available (the default) or not.
HOST_API void hb_set_current_interface_available(bool available);
