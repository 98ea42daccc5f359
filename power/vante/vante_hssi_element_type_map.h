// The element-type map of the transceiver model: dense type numbers for the pairs (device element
// kind, physical implementation) of the device's family, read from the device's table 20 (and,
// for some families, from the strip implementations). Every kind in the map also has the pair
// (kind, 570), "any implementation". The map is process-wide, built for one family at a time and
// rebuilt only when the family changes. Its members are static members of VANTE_HSSI_ELEMENT,
// which derives from VANTE_HSSI_ELEMENT_TYPE_MAP.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_containers/bxt_hash.h"
#include "hostlib_device/dev_enums.h"
#include "power/vante/vante_export.h"

class DEV_DEVICE;

// Index of an element type in the element-type map.
typedef int VANTE_HSSI_ELEMENT_TYPE;

// The physical implementation that stands for any implementation of a kind.
constexpr int VANTE_HSSI_ANY_PHYS_IMPL = 570;

// The type of a transceiver element: its element kind and physical implementation.
struct VANTE_MODELS_API VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY {
    VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY()
        : element(DEV_ELEMENT_ENUM()), phys_impl(DEV_PHYS_IMPL_NONE) {}
    VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY(DEV_ELEMENT_ENUM element_kind, DEV_PHYS_IMPL_ENUM impl)
        : element(element_kind), phys_impl(impl) {}

    bool operator==(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& other) const {
        return element == other.element && phys_impl == other.phys_impl;
    }
    bool operator!=(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& other) const {
        return !(*this == other);
    }

    DEV_ELEMENT_ENUM element;     // device element kind
    DEV_PHYS_IMPL_ENUM phys_impl; // physical implementation; 570 for any
};

// Hashing of keys: ((element >> 2) | (element << 2)) ^ phys_impl, in unsigned 32-bit arithmetic.
struct BXT_VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY_OPS {
    static unsigned hash(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key) {
        const unsigned element = static_cast<unsigned>(key.element);
        return ((element >> 2) | (element << 2)) ^ static_cast<unsigned>(key.phys_impl);
    }
    static bool equal(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& a,
                      const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& b) {
        return a == b;
    }
};

// The static half of VANTE_HSSI_ELEMENT: the element-type map and its queries.
class VANTE_MODELS_API VANTE_HSSI_ELEMENT_TYPE_MAP {
public:
    typedef BXT_HASH<VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY, int,
                     BXT_VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY_OPS>
        KEY_TO_TYPE;
    typedef MEM_STL_VECTOR<VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY> TYPE_TO_KEY;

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

protected:
    VANTE_HSSI_ELEMENT_TYPE_MAP() = default;
    ~VANTE_HSSI_ELEMENT_TYPE_MAP() = default;
};
