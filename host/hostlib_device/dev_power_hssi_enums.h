// Keys of the typed data of a transceiver element, one enum per kind of datum (INT, BOOL, DOUBLE,
// ENUM, 2D_INT, ATOM, ITERM, OTERM). Each enum runs from its _BEGIN value (0) up to, but not
// including, its _END value; only the keys that carry a name of their own are listed, the others
// are used by number.
#pragma once

enum DEV_POWER_HSSI_INT_DATA_ENUM : int {
    DEV_POWER_HSSI_INT_DATA_BEGIN = 0,
    DEV_POWER_HSSI_INT_LOCATION_X = 10,    // x coordinate of the element's location
    DEV_POWER_HSSI_INT_LOCATION_Y = 11,    // y coordinate of the element's location
    DEV_POWER_HSSI_INT_BONDING_INDEX = 12, // bonding index of a bonded channel group
    DEV_POWER_HSSI_INT_DATA_END = 23
};

enum DEV_POWER_HSSI_BOOL_DATA_ENUM : int {
    DEV_POWER_HSSI_BOOL_DATA_BEGIN = 0,
    DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED = 1, // an atom of the design sits on the element
    DEV_POWER_HSSI_BOOL_DATA_END = 55
};

enum DEV_POWER_HSSI_DOUBLE_DATA_ENUM : int {
    DEV_POWER_HSSI_DOUBLE_DATA_BEGIN = 0,
    DEV_POWER_HSSI_DOUBLE_DATA_END = 4
};

enum DEV_POWER_HSSI_ENUM_DATA_ENUM : int {
    DEV_POWER_HSSI_ENUM_DATA_BEGIN = 0,
    DEV_POWER_HSSI_ENUM_VCCEHT_VOLTAGE = 7, // voltage level of supply 24
    DEV_POWER_HSSI_ENUM_DATA_END = 14
};

enum DEV_POWER_HSSI_2D_INT_DATA_ENUM : int {
    DEV_POWER_HSSI_2D_INT_DATA_BEGIN = 0,
    DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES = 0, // rows of (supply, voltage)
    DEV_POWER_HSSI_2D_INT_DATA_END = 1
};

enum DEV_POWER_HSSI_ATOM_DATA_ENUM : int {
    DEV_POWER_HSSI_ATOM_DATA_BEGIN = 0,
    DEV_POWER_HSSI_ATOM_DATA_END = 2
};

enum DEV_POWER_HSSI_ITERM_DATA_ENUM : int {
    DEV_POWER_HSSI_ITERM_DATA_BEGIN = 0,
    DEV_POWER_HSSI_ITERM_DATA_END = 4
};

enum DEV_POWER_HSSI_OTERM_DATA_ENUM : int {
    DEV_POWER_HSSI_OTERM_DATA_BEGIN = 0,
    DEV_POWER_HSSI_OTERM_DATA_END = 1
};
