// Atom utilities answered from the atom's kinds and parameters, the package information and the
// stand-in's table of voltage levels.
#include "hostlib_atomutil/cut.h"

#include "hostlib_atomaccess/cga.h"
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_reports/msg.h"

namespace {

// A voltage level of the stand-in.
struct VOLTAGE_LEVEL {
    int level;     // DEV_VOLTAGE_ENUM number
    int millivolt; // int voltage
};

// Searched in both directions, by level in l_find_level and by millivolts in get_voltage_enum.
// Both columns must stay free of duplicates, because the first matching row wins. In each row the
// millivolts are the level times 100, so 12 stands for 1200.
const VOLTAGE_LEVEL l_levels[] = {{9, 900},   {10, 1000}, {11, 1100}, {12, 1200}, {15, 1500},
                                  {18, 1800}, {25, 2500}, {30, 3000}, {33, 3300}};

// The result points into the constant table, so it stays valid and must not be freed. An unlisted
// level, such as 99, gives null, which the two callers turn into false.
const VOLTAGE_LEVEL* l_find_level(DEV_VOLTAGE_ENUM level) {
    for (const VOLTAGE_LEVEL& entry : l_levels)
        if (entry.level == static_cast<int>(level))
            return &entry;
    return nullptr;
}

// The caller passes its own __LINE__, so the report names the check that failed and not this
// helper.
void l_require(bool valid, const char* text, int line) {
    if (!valid)
        MSG_INTERNAL_ERROR::report(text, "HOST", __FILE__, line);
}

constexpr int l_param_pll_type = 35; // enumerated parameter: PLL type

} // namespace

bool CUT_CDR_UTIL::is_hssi_differential_pin(const CDB_ATOM_NODE* atom, const DEV_DEVICE*) {
    // The null test must come first, as it keeps hb_has_kind from being called on a null atom.
    return atom != nullptr && atom->hb_has_kind(HB_KIND_HSSI_DIFFERENTIAL_PIN);
}

// ---- CUT_PLL_UTIL --------------------------------------------------------------------------

int CUT_PLL_UTIL::get_pll_type(const CDB_ATOM_NODE* pll) {
    l_require(pll != nullptr, "PLL atom not null", __LINE__);
    auto it = pll->hb_params().enums.find(l_param_pll_type);
    return it != pll->hb_params().enums.end() ? it->second : -1;
}

bool CUT_PLL_UTIL::is_lvds_mode_supported(const CDB_ATOM_NODE* pll) {
    l_require(pll != nullptr, "PLL atom not null", __LINE__);
    auto it = pll->hb_params().bools.find(HB_CGA_BOOL_PLL_LVDS_MODE_SUPPORTED);
    return it != pll->hb_params().bools.end() && it->second;
}

void CUT_PLL_UTIL::get_used_output_clocks_list(const CDB_ATOM_NODE* pll,
                                               CUT_PLL_OUTPUT_CLOCK_LIST& list) {
    l_require(pll != nullptr, "PLL atom not null", __LINE__);
    // Emptied first, so a list reused for a second PLL does not keep the clocks of the first.
    list.clear();
    for (CDB_ATOM_VALID_OTERM_ITER it = pll->begin_oterm(); it != pll->end_oterm(); ++it) {
        DB_OUTPUT_PORT_TYPE type = (*it)->get_any_usage_as();
        // Port types are compared as plain numbers: 22 is HB_OPORT_CLK, while 350 has no
        // enumerator in db_port_types.h.
        if (type == 22 || type == 350)
            list.push_back(CUT_PLL_OUTPUT_CLOCK{type, (*it)->get_index()});
    }
}

// ---- CUT_ATOM_IO ---------------------------------------------------------------------------

DEV_VOLTAGE_ENUM CUT_ATOM_IO::get_voltage_at_io_bank(int io_bank, DEV_POWER_SUPPLY_ENUM supply,
                                                     const DEV_PKG_INFO* pkg_info,
                                                     const HDB_CMP_ACTION_PT_INSTANCE*) const {
    // This check has to stay ahead of the call below, which goes through the pointer.
    l_require(pkg_info != nullptr, "package information not null", __LINE__);
    return pkg_info->hb_voltage_at_io_bank(io_bank, supply);
}

// ---- CUT_VOLTAGE_UTIL ----------------------------------------------------------------------

bool CUT_VOLTAGE_UTIL::get_real_voltage_from_dev_enum(DEV_VOLTAGE_ENUM level, double* voltage) {
    const VOLTAGE_LEVEL* entry = l_find_level(level);
    if (entry == nullptr)
        return false;
    // A null pointer is accepted, so a caller can ask only whether the level has a voltage. The
    // divisor is a double because integer division would turn 900 into 0 instead of 0.9.
    if (voltage != nullptr)
        *voltage = entry->millivolt / 1000.0;
    return true;
}

bool CUT_VOLTAGE_UTIL::get_int_voltage_from_dev_enum(DEV_VOLTAGE_ENUM level, int* voltage) {
    const VOLTAGE_LEVEL* entry = l_find_level(level);
    if (entry == nullptr)
        return false;
    if (voltage != nullptr)
        *voltage = entry->millivolt;
    return true;
}

// Only an exact match counts, with no rounding to the nearest level: 1200 gives level 12, but 1250
// gives DEV_VOLTAGE_NONE.
DEV_VOLTAGE_ENUM CUT_VOLTAGE_UTIL::get_voltage_enum(int voltage) {
    for (const VOLTAGE_LEVEL& entry : l_levels)
        if (entry.millivolt == voltage)
            return static_cast<DEV_VOLTAGE_ENUM>(entry.level);
    return DEV_VOLTAGE_NONE;
}
