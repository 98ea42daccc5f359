// Atom utilities. Answers come from the atom's own data (its kinds and parameters in the atom
// netlist), so that a test decides them through the netlist builders.
#pragma once

#include "hostlib_common/host_export.h"

class CDB_ATOM_NODE;
class DEV_DEVICE;

class HOST_API CUT_CDR_UTIL {
public:
    // Whether the atom is a transceiver differential pin (kind HB_KIND_HSSI_DIFFERENTIAL_PIN).
    // device: the device to judge against, null for the current one (the answer does not depend
    // on it). False for a null atom.
    static bool is_hssi_differential_pin(const CDB_ATOM_NODE* atom, const DEV_DEVICE* device);
};
