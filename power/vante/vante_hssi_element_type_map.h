// The element-type map of the transceiver model: dense type numbers for the pairs (device element
// kind, physical implementation) of the device's family, read from the device's table 20 (and,
// for some families, from the strip implementations). Every kind in the map also has the pair
// (kind, 570), "any implementation". The map is process-wide, built for one family at a time and
// rebuilt only when the family changes. The map and its queries are static members of
// VANTE_HSSI_ELEMENT (vante_hssi_element.h); this header holds its key type.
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
