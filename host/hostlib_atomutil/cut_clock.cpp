// Clock utilities of PLLs, logic cells and IO atoms, answered from what tests declared.
#include <map>
#include <utility>

#include "hostlib_alloc/mem.h"
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_atomutil/cut.h"
#include "hostlib_common/host_reset.h"

namespace {

// One declared PLL output: a ratio, or a fixed period when fixed is set.
struct PLL_OUTPUT_MODEL {
    int multiply = 1;   // input frequency multiplier
    int divide = 1;     // input frequency divider
    bool fixed = false; // whether period_ps is the answer
    int period_ps = 0;  // fixed answer
};

// The atom, then the port type and terminal index. The port type is held as an int, so the
// setters, which take an int, and the query, which casts its enum, build equal keys.
typedef std::pair<const CDB_ATOM_NODE*, std::pair<int, unsigned>> PLL_OUTPUT_KEY;

// Everything the tests declare sits in one object, so l_reset can clear it with a single
// assignment; a new field is then reset without further code.
struct CLOCK_UTIL_STATE {
    std::map<PLL_OUTPUT_KEY, PLL_OUTPUT_MODEL> pll_outputs;         // PLL models
    std::vector<int> input_periods;                                 // PLL model queries
    std::map<const CDB_ATOM_NODE*, CDB_ATOM_ITERM*> wire_luts;      // wire LUT inputs
    std::map<int, bool> io_available;                               // families with IO utility
    bool io_fail_create = false;                                    // injected create failure
    std::map<const CDB_ATOM_NODE*, CDB_ATOM_NODE*> companions;      // IO companions
    int io_live = 0;                                                // live IO utilities
};

CLOCK_UTIL_STATE& l_state() {
    static CLOCK_UTIL_STATE* s_state = new CLOCK_UTIL_STATE();
    return *s_state;
}

void l_reset() {
    // The live count must outlast the reset, because utilities created earlier still exist and
    // their destructors will decrement it. With two alive, a cleared count would end at -2 after
    // both are deleted; kept, it ends at 0.
    const int live = l_state().io_live;
    l_state() = CLOCK_UTIL_STATE();
    l_state().io_live = live;
}

struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
};
// Constructing this object registers the hook during static initialisation.
const RESET_REGISTRATION s_reset_registration;

} // namespace

int CUT_PLL_UTIL::get_real_output_clock_period(const CDB_ATOM_NODE* pll, DB_OUTPUT_PORT_TYPE usage,
                                               unsigned index, int input_period_ps) {
    // Recorded before the lookup, so queries for outputs without a model appear in
    // hb_input_periods as well.
    l_state().input_periods.push_back(input_period_ps);
    auto at = l_state().pll_outputs.find(
        PLL_OUTPUT_KEY(pll, std::make_pair(static_cast<int>(usage), index)));
    // As an int this marker is negative (-2147483647), so callers must test for it before using
    // the result as a period.
    if (at == l_state().pll_outputs.end())
        return static_cast<int>(0x80000001u);
    if (at->second.fixed)
        return at->second.period_ps;
    // The product is formed in 64 bits, since 1000000 ps times 5000 would already overflow an int.
    // Multiplying before dividing keeps precision, and the remainder is dropped: 10000 ps with
    // multiply 3 and divide 1 gives 3333.
    const long long period = static_cast<long long>(input_period_ps) * at->second.divide /
                             at->second.multiply;
    return static_cast<int>(period);
}

void CUT_PLL_UTIL::hb_set_output_ratio(const CDB_ATOM_NODE* pll, int usage, unsigned index,
                                       int multiply, int divide) {
    // Starting from a default model leaves fixed false, so a ratio set after a fixed period
    // replaces it completely.
    PLL_OUTPUT_MODEL model;
    model.multiply = multiply;
    model.divide = divide;
    l_state().pll_outputs[PLL_OUTPUT_KEY(pll, std::make_pair(usage, index))] = model;
}

void CUT_PLL_UTIL::hb_set_output_period(const CDB_ATOM_NODE* pll, int usage, unsigned index,
                                        int period_ps) {
    PLL_OUTPUT_MODEL model;
    model.fixed = true;
    model.period_ps = period_ps;
    l_state().pll_outputs[PLL_OUTPUT_KEY(pll, std::make_pair(usage, index))] = model;
}

// This is a reference to the live list: later period queries extend it, and a host reset empties
// it. Copy it to keep a snapshot.
const std::vector<int>& CUT_PLL_UTIL::hb_input_periods() { return l_state().input_periods; }

bool CUT_LCELL_UTIL::atom_is_wire_lut(const CDB_ATOM_NODE* atom) {
    return l_state().wire_luts.count(atom) != 0;
}

CDB_ATOM_ITERM* CUT_LCELL_UTIL::get_wire_lut_iterm(const CDB_ATOM_NODE* atom) {
    auto at = l_state().wire_luts.find(atom);
    return at == l_state().wire_luts.end() ? nullptr : at->second;
}

void CUT_LCELL_UTIL::hb_set_wire_lut(const CDB_ATOM_NODE* atom, CDB_ATOM_ITERM* input) {
    l_state().wire_luts[atom] = input;
}

// Balances the increment in create_util, so utilities should be created only through that function
// for the count to hold.
CUT_ATOM_IO::~CUT_ATOM_IO() { --l_state().io_live; }

void* CUT_ATOM_IO::operator new(std::size_t size) {
    void* p = mem_malloc_wrapper(size, "HOST", __FILE__);
    // A throwing operator new may not return null, because the new expression would go on to
    // construct the object at that address.
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

// The "HOST" tag is the same one that operator new passes when it allocates.
void CUT_ATOM_IO::operator delete(void* p) { mem_free_wrapper(p, "HOST"); }

bool CUT_ATOM_IO::is_available(DEV_FAMILY_ENUM family) {
    auto at = l_state().io_available.find(static_cast<int>(family));
    // Being in the map is not enough, since a family may have been set to unavailable explicitly.
    return at != l_state().io_available.end() && at->second;
}

CUT_ATOM_IO* CUT_ATOM_IO::create_util(MEM_SEGMENT*, DEV_FAMILY_ENUM family, bool) {
    if (!is_available(family) || l_state().io_fail_create)
        return nullptr;
    CUT_ATOM_IO* util = new CUT_ATOM_IO();
    // Counted only after construction, so neither a refused request nor a failed allocation
    // changes the live count.
    ++l_state().io_live;
    return util;
}

bool CUT_ATOM_IO::has_companion_atom(const CDB_ATOM_NODE* atom) const {
    return l_state().companions.count(atom) != 0;
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_companion_atom(const CDB_ATOM_NODE* atom) const {
    auto at = l_state().companions.find(atom);
    // A companion declared as null also reads as null here, although has_companion_atom, which
    // tests only for the entry, answers true.
    return at == l_state().companions.end() ? nullptr : at->second;
}

void CUT_ATOM_IO::hb_set_available(DEV_FAMILY_ENUM family, bool available) {
    l_state().io_available[static_cast<int>(family)] = available;
}

void CUT_ATOM_IO::hb_fail_create(bool fail) { l_state().io_fail_create = fail; }

void CUT_ATOM_IO::hb_set_companion(const CDB_ATOM_NODE* atom, CDB_ATOM_NODE* companion) {
    l_state().companions[atom] = companion;
}

int CUT_ATOM_IO::hb_live_count() { return l_state().io_live; }
