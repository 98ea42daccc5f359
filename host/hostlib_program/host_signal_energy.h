// The host program's signal-energy table, handed to the transient-current generator: per output
// signal id, the energy codes of its transitions and their energies. Codes 0 and 10 are the ones
// the generator sums.
#pragma once

#include "hostlib_containers/bxt_hash.h"

#include <vector>

// The energies of one output signal.
struct HOST_SIGNAL_ENERGY_ENTRY {
    std::vector<int> codes;       // energy code of each entry
    std::vector<double> energies; // energy of each entry, same length as codes
};

typedef BXT_HASH<unsigned, HOST_SIGNAL_ENERGY_ENTRY> HOST_SIGNAL_ENERGY_TABLE;
