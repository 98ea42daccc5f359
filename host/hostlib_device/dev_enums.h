// Enums of the device database: families, devices, element kinds, physical implementations,
// supplies, regions, voltages, location items and voltage options. Every enum has a fixed int
// underlying type so that any number the system uses can be cast in; only the values that carry
// a name of their own are listed. Host-invented test values carry the prefix HB_.
#pragma once

#include "hostlib_common/host_export.h"

enum DEV_FAMILY_ENUM : int {
    DEV_FAMILY_INVALID = 0, // no family
    DEV_FAMILY_MAX = 59     // bound: valid families are 1 to 58
};

enum DEV_DEVICE_ENUM : int {
    DEV_DEVICE_INVALID = 0 // no device
};

enum DEV_ELEMENT_ENUM : int {
    DEV_ELEMENT_NONE = -1,        // the location of an unplaced atom
    DEV_ELEMENT_HSSI_STRIP = 699, // transceiver strip
    DEV_ELEMENT_CDR_PLL = 812,    // transceiver clock-data-recovery PLL
    DEV_ELEMENT_LC_PLL = 1743,    // transceiver LC PLL
    DEV_ELEMENT_MAX = 1863        // bound: element kinds are 0 to 1862
};

enum DEV_PHYS_IMPL_ENUM : int {
    DEV_PHYS_IMPL_NONE = 0 // no physical implementation
};

enum DEV_POWER_SUPPLY_ENUM : int {
    DEV_POWER_SUPPLY_MAX = 78 // bound: supplies are 0 to 77
};

enum DEV_POWER_REGION_ENUM : int {
    DEV_POWER_REGION_MAX = 151 // bound: regions are 0 to 150
};

enum DEV_VOLTAGE_ENUM : int {
    DEV_VOLTAGE_NONE = 0 // no voltage level
};

enum DEV_LOCATION_ENUM : int {
    DEV_LOCATION_MAX = 16 // bound of the location items (13 x, 14 y, 15 sub-position)
};

enum DEV_POWER_TYPE_NAME_ENUM : int {};
enum DEV_VOLTAGE_OPTION_TYPE_ENUM : int {};
enum DEV_VOLTAGE_OPTION_ENUM : int {};

// A global location id that names no location.
constexpr unsigned DEV_ILLEGAL_GLOBAL_ID = 0xFFFFFFFFu;

// Die data type of the place graph (DEV_DIE_INFO::is_data_loaded).
constexpr int DEV_DIE_INFO_TYPE_PLACE = 4;
// Item numbers of the device's item stores that carry a name.
constexpr int DEV_BASIC_INFO_2D_INT_POWER_HSSI_ELEMENTS = 20; // table of transceiver element types
constexpr int DEV_PAD_INFO_INT_IO_BANK_COUNT = 4;             // number of IO banks
