// The host program's signal-energy table, handed to the transient-current generator: per output
// signal id of the activity store, a list of (energy code, energy of one transition) pairs. The
// generator sums the energies whose code is HOST_SIGNAL_ENERGY_CODE_ROUTING (0) or
// HOST_SIGNAL_ENERGY_CODE_CELL (10) and ignores the other codes; an id without an entry has no
// energy. Energies are in the host's own unit.
#pragma once

#include "hostlib_containers/bxt_hash.h"

#include <vector>

// The energy codes the transient-current generator sums; other codes are the host's own.
constexpr int HOST_SIGNAL_ENERGY_CODE_ROUTING = 0; // energy of the signal's routing
constexpr int HOST_SIGNAL_ENERGY_CODE_CELL = 10;   // energy of the driving cell's output

// The energies of one output signal; both vectors have the same length.
struct HOST_SIGNAL_ENERGY_ENTRY {
    std::vector<int> codes;       // energy code of each pair
    std::vector<double> energies; // energy of each pair, same length as codes
};

// Per output-signal id, its energies.
typedef BXT_HASH<unsigned, HOST_SIGNAL_ENERGY_ENTRY> HOST_SIGNAL_ENERGY_TABLE;

// Appends one (code, energy) pair to the entry of an output-signal id, making the entry when the
// id has none.
inline void hb_add_signal_energy(HOST_SIGNAL_ENERGY_TABLE* table, unsigned output_signal_id,
                                 int code, double energy) {
    HOST_SIGNAL_ENERGY_ENTRY& entry = (*table)[output_signal_id];
    entry.codes.push_back(code);
    entry.energies.push_back(energy);
}
