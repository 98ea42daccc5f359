// Module state of the run under way (facade, continue-and-warn switch, transceiver marks), the
// progress-bar driver, the accessors of the chip entry and the die graphs, and the power-term
// predicates with the instance-name links. The state is plain process-wide data set by the host
// on its own thread; the transceiver table only grows. The setting
// vante_all_lcell_regouts_are_valid is read on first use and kept for the life of the process.
#include "power/vante/vante_library.h"

#include <functional>
#include <map>

#include "hostlib_alloc/mem.h"
#include "hostlib_atomaccess/cga.h"
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_atomutil/cut.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_devicemgr/dmgr.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_program/cmp_facade.h"
#include "hostlib_settings/cfg.h"
#include "power/vante/vante_internal.h"

namespace {

// Global location id -> whether it is a transceiver location.
typedef std::map<unsigned, bool, std::less<unsigned>,
                 MEM_STL_ALLOCATOR<std::pair<const unsigned, bool>>>
    VANTE_HSSI_GID_MAP;

CMP_FACADE* s_vante_lib_cmp_facade = nullptr; // facade of the running tool, not owned
bool s_continue_and_warn_on_failure = false;  // missing input files are warnings while set
bool s_has_active_hssi_blocks = false;        // the design has active transceiver blocks
VANTE_HSSI_GID_MAP s_hssi_gid_map;            // transceiver marks of global location ids

// Host numbers of the power-term rules.
constexpr DB_OUTPUT_PORT_TYPE l_oport_padio = static_cast<DB_OUTPUT_PORT_TYPE>(7);
constexpr DB_OUTPUT_PORT_TYPE l_oport_io_pad_alt = static_cast<DB_OUTPUT_PORT_TYPE>(116);
constexpr DB_OUTPUT_PORT_TYPE l_oport_regout = static_cast<DB_OUTPUT_PORT_TYPE>(10);
constexpr CDB_ATOM_BITS_ENUM l_bit_lcell_regout_kept = static_cast<CDB_ATOM_BITS_ENUM>(3);
constexpr CDB_ATOM_BITS_ENUM l_bit_regout_kept = static_cast<CDB_ATOM_BITS_ENUM>(41);
constexpr CDB_ATOM_BITS_ENUM l_bit_cell_record = static_cast<CDB_ATOM_BITS_ENUM>(49);
constexpr CGA_INT_DATA_ENUM l_param_cell_record = static_cast<CGA_INT_DATA_ENUM>(191);

// Start of the slice of the progress bar that a phase owns, in percent of the whole analysis.
int l_get_start_percentage_for_progress_bar_state(VANTE_PROGRESS_BAR_STATE_ENUM state) {
    switch (state) {
    case VANTE_PROGRESS_BAR_STATE_READING_INPUT_FILES:
        return 0;
    case VANTE_PROGRESS_BAR_STATE_PREPARING_ANALYSIS:
        return 10;
    case VANTE_PROGRESS_BAR_STATE_PROPAGATING_ACTIVITY:
        return 30;
    case VANTE_PROGRESS_BAR_STATE_WRITING_REPORTS:
        return 90;
    case VANTE_PROGRESS_BAR_STATE_POWER_ANALYSIS_COMPLETE:
        return 100;
    }
    VANTE_INTERNAL_ERROR("Unknown state in function l_get_start_percentage_for_progress_bar_state(...)");
}

// The die graph of the current device, or null when it has none. A missing device or die
// information is reported with the caller's own condition text.
DYGR_DIE_INFO* l_get_current_dygr_die_info(const char* dev_die_info_condition) {
    DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    DEV_DIE_INFO* dev_die_info = device != nullptr ? device->get_die_info() : nullptr;
    if (dev_die_info == nullptr)
        VANTE_INTERNAL_ERROR(dev_die_info_condition);
    return dev_die_info->get_dygr_die_info();
}

// The switch vante_all_lcell_regouts_are_valid, read on the first call only.
bool l_all_lcell_regouts_are_valid() {
    static const bool s_all_lcell_regouts_are_valid =
        cfg_is_on("vante_all_lcell_regouts_are_valid", false);
    return s_all_lcell_regouts_are_valid;
}

bool l_bit_is_set(const CDB_ATOM_NODE* atom, CDB_ATOM_BITS_ENUM bit) {
    return atom->bit_is_legal(bit) && atom->test_bit(bit);
}

// Whether the atom's cell record (integer parameter 191, under bit 49) is of a kind that carries
// no power of its own. Without a parameter interface, device or cell-record table the record
// cannot be judged and the atom is not excluded.
bool l_has_excluded_cell_record(const CDB_ATOM_NODE* atom) {
    const CGA_INTERFACE* cga = cga_current_interface();
    if (cga == nullptr)
        return false;
    int value = -1;
    if (!cga->get_int_data(atom, l_param_cell_record, value) || value == -1)
        return false;
    if (!l_bit_is_set(atom, l_bit_cell_record))
        return false;
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_RQ_INFO* rq_info = device != nullptr ? device->get_rq_info() : nullptr;
    if (rq_info == nullptr)
        return false;
    int type = rq_info->get_cell_record_type(value);
    return type == 5 || type == 9;
}

// The output-terminal rule after the null test; check_atom adds the power-atom test.
bool l_is_valid_power_oterm(const CDB_ATOM_OTERM* oterm, bool check_atom) {
    const CDB_ATOM_NODE* atom = oterm->get_my_node();
    if (check_atom && !vante_is_valid_power_atom(atom))
        return false;
    if (cdb_is_connected(oterm))
        return true;
    // An unconnected terminal still counts when its signal is a pad or a kept register output.
    DB_OUTPUT_PORT_TYPE type = oterm->get_any_usage_as();
    if (atom->is_io() && (type == l_oport_padio || type == l_oport_io_pad_alt))
        return true;
    bool is_regout = oterm->is_used_as(l_oport_regout);
    if (l_bit_is_set(atom, l_bit_regout_kept) && is_regout)
        return true;
    if (atom->is_lcell() && l_bit_is_set(atom, l_bit_lcell_regout_kept) && is_regout)
        return true;
    if (!l_all_lcell_regouts_are_valid())
        return false;
    if (!atom->is_lcell() && !atom->is_lcell_ext()) {
        if (!atom->is_ff() || vante_is_valid_io_ff_atom(atom))
            return false;
    }
    return is_regout;
}

} // namespace

// ---- Module state ------------------------------------------------------------------------------

void vante_lib_set_cmp_facade(CMP_FACADE* cmp_facade) { s_vante_lib_cmp_facade = cmp_facade; }

CMP_FACADE* vante_lib_get_cmp_facade() { return s_vante_lib_cmp_facade; }

void vante_lib_set_continue_and_warn_on_failure(bool continue_and_warn) {
    s_continue_and_warn_on_failure = continue_and_warn;
}

bool vante_lib_get_continue_and_warn_on_failure() { return s_continue_and_warn_on_failure; }

void vante_set_has_active_hssi_blocks(bool has_active_hssi_blocks) {
    s_has_active_hssi_blocks = has_active_hssi_blocks;
}

bool vante_get_has_active_hssi_blocks() { return s_has_active_hssi_blocks; }

void vante_lib_set_is_hssi_gid(unsigned gid, bool is_hssi) { s_hssi_gid_map[gid] = is_hssi; }

bool vante_lib_get_is_hssi_gid(unsigned gid) {
    VANTE_HSSI_GID_MAP::const_iterator it = s_hssi_gid_map.find(gid);
    return it != s_hssi_gid_map.end() && it->second;
}

bool vante_lib_get_is_hssi_atom(const CDB_ATOM_NODE* atom) {
    if (atom == nullptr)
        VANTE_INTERNAL_ERROR("atom != NULL");
    return vante_lib_get_is_hssi_gid(atom->get_location_index());
}

// ---- Progress bar ------------------------------------------------------------------------------

void vante_lib_update_progress_bar(VANTE_PROGRESS_BAR_STATE_ENUM state, int percent) {
    // Runs that go on after failures draw no progress.
    if (s_continue_and_warn_on_failure)
        return;
    if (s_vante_lib_cmp_facade == nullptr)
        VANTE_INTERNAL_ERROR("s_vante_lib_cmp_facade != NULL");
    int progress_bar_state = static_cast<int>(state);
    if (static_cast<unsigned>(progress_bar_state) >=
        static_cast<unsigned>(VANTE_PROGRESS_BAR_STATE_POWER_ANALYSIS_COMPLETE))
        VANTE_INTERNAL_ERROR("(progress_bar_state >= 0) && (progress_bar_state < "
                             "VANTE_PROGRESS_BAR_STATE_POWER_ANALYSIS_COMPLETE)");
    if (static_cast<unsigned>(percent) > 100u)
        VANTE_INTERNAL_ERROR("(percent >= 0) && (percent <= 100)");
    int start_percentage = l_get_start_percentage_for_progress_bar_state(state);
    int end_percentage = l_get_start_percentage_for_progress_bar_state(
        static_cast<VANTE_PROGRESS_BAR_STATE_ENUM>(progress_bar_state + 1));
    VANTE_INTERNAL_CHECK(start_percentage < end_percentage);
    s_vante_lib_cmp_facade->set_progress_range(start_percentage, end_percentage);
    s_vante_lib_cmp_facade->set_progress(percent);
}

// ---- Host databases ----------------------------------------------------------------------------

CDB_CHIP_DB_ENTRY* vante_lib_get_cdb_chip_db_entry() {
    CMP_FACADE* cmp_facade = s_vante_lib_cmp_facade;
    if (cmp_facade == nullptr)
        VANTE_INTERNAL_ERROR("cmp_facade != 0");
    CDB_DB_ENTRIES* db_entries =
        CDB_CMP_ENTRY::get_db_entries(cmp_facade->get_cmp_action_pt_instance());
    if (db_entries == nullptr)
        VANTE_INTERNAL_ERROR("db_entries != 0");
    CDB_CHIP_DB_ENTRY* chip_entry = db_entries->get_chip_db_entry();
    if (chip_entry == nullptr)
        VANTE_INTERNAL_ERROR("chip_entry != 0");
    return chip_entry;
}

DYGR_DIE_INFO* vante_lib_get_dygr_die_info() {
    DYGR_DIE_INFO* dygr_die_info = l_get_current_dygr_die_info("dev_die_info != NULL");
    if (dygr_die_info == nullptr)
        VANTE_INTERNAL_ERROR("dygr_die_info != NULL");
    return dygr_die_info;
}

DYGR_PLACE_INFO* vante_lib_get_dygr_place_info() {
    DYGR_DIE_INFO* dygr_die_info = l_get_current_dygr_die_info("dev_die_info != NULL");
    DYGR_PLACE_INFO* dygr_place_info =
        dygr_die_info != nullptr ? dygr_die_info->get_place_info() : nullptr;
    if (dygr_place_info == nullptr)
        VANTE_INTERNAL_ERROR("dygr_place_info != NULL");
    return dygr_place_info;
}

DYGR_ROUTE_INFO* vante_lib_get_dygr_route_info() {
    DYGR_DIE_INFO* dygr_die_info = l_get_current_dygr_die_info("dev_die_info != NULL");
    DYGR_ROUTE_INFO* dygr_route_info =
        dygr_die_info != nullptr ? dygr_die_info->get_route_info() : nullptr;
    if (dygr_route_info == nullptr)
        VANTE_INTERNAL_ERROR("dygr_route_info != NULL");
    return dygr_route_info;
}

const DYGR_BACK_BIAS_REGION_INFO* vante_lib_get_dygr_back_bias_region_info() {
    DYGR_DIE_INFO* dygr_die_info = l_get_current_dygr_die_info("dev_die_info != 0");
    DYGR_PLACE_INFO* dygr_place_info =
        dygr_die_info != nullptr ? dygr_die_info->get_place_info() : nullptr;
    if (dygr_place_info == nullptr)
        VANTE_INTERNAL_ERROR("dygr_place_info != 0");
    const DYGR_BACK_BIAS_REGION_INFO* back_bias_region_info =
        dygr_place_info->get_back_bias_region_info();
    if (back_bias_region_info == nullptr)
        VANTE_INTERNAL_ERROR("back_bias_region_info != 0");
    return back_bias_region_info;
}

// ---- Power-term validity -----------------------------------------------------------------------

bool vante_is_valid_power_atom(const CDB_ATOM_NODE* atom) {
    if (atom == nullptr)
        return false;
    if (CUT_CDR_UTIL::is_hssi_differential_pin(atom, nullptr))
        return false;
    if (atom->is_exclusion_kind_2() || atom->is_exclusion_kind_1())
        return false;
    return !l_has_excluded_cell_record(atom);
}

bool vante_is_valid_power_term(const CDB_ATOM_ITERM* iterm) {
    if (iterm == nullptr || !vante_is_valid_power_atom(iterm->get_my_node()))
        return false;
    return iterm->is_connected() && iterm->get_source() != nullptr;
}

bool vante_is_valid_power_term(const CDB_ATOM_OTERM* oterm, bool skip_atom_check) {
    if (oterm == nullptr)
        return false;
    return l_is_valid_power_oterm(oterm, !skip_atom_check);
}

bool vante_is_valid_routing_power_term(const CDB_ATOM_OTERM* oterm) {
    if (oterm == nullptr)
        return false;
    if (oterm->get_my_node()->is_exclusion_kind_1())
        return cdb_is_connected(oterm);
    return l_is_valid_power_oterm(oterm, true);
}

bool vante_is_valid_io_ff_atom(const CDB_ATOM_NODE* atom) {
    if (atom == nullptr)
        VANTE_INTERNAL_ERROR("atom != NULL");
    VANTE_INTERNAL_CHECK(atom->is_ff());
    switch (atom->get_atom_type()) {
    case 394:
    case 395:
    case 396:
    case 397:
    case 398:
    case 553:
        return true;
    default:
        return false;
    }
}

// ---- Instance-name links -----------------------------------------------------------------------

void vante_lib_connect_hdb_names_to_oterms(CDB_ATOM_NETLIST* netlist) {
    if (netlist == nullptr)
        return;
    for (CDB_ATOM_NETLIST::NODE_ITER node_it = netlist->begin_node_list();
         node_it != netlist->end_node_list(); ++node_it) {
        const CDB_ATOM_NODE* atom = *node_it;
        if (atom == nullptr)
            continue;
        for (CDB_ATOM_VALID_OTERM_ITER it = atom->begin_oterm(); it != atom->end_oterm(); ++it) {
            CDB_ATOM_OTERM* oterm = *it;
            HDB_INSTANCE_NAME* oterm_iname = oterm->get_instance_name();
            if (oterm_iname == nullptr)
                VANTE_INTERNAL_ERROR("oterm_iname != NULL");
            CDB_ATOM_OTERM* linked = oterm_iname->get_oterm_link();
            // A name already linked to this very terminal (a second pass over the netlist, or
            // links left by another reader) is no second terminal of the same name.
            if (linked == oterm)
                continue;
            if (linked == nullptr || !cdb_is_connected(linked)) {
                oterm_iname->set_oterm_link(oterm);
                continue;
            }
            if (cdb_is_connected(oterm))
                VANTE_INTERNAL_ERROR("!(::cdb_is_connected(oterm))");
            // The connected terminal keeps the name.
        }
    }
}

void vante_lib_disconnect_hdb_names_from_oterms(CDB_ATOM_NETLIST* netlist) {
    if (netlist == nullptr)
        return;
    for (CDB_ATOM_NETLIST::NODE_ITER node_it = netlist->begin_node_list();
         node_it != netlist->end_node_list(); ++node_it) {
        const CDB_ATOM_NODE* atom = *node_it;
        if (atom == nullptr)
            continue;
        for (CDB_ATOM_VALID_OTERM_ITER it = atom->begin_oterm(); it != atom->end_oterm(); ++it) {
            HDB_INSTANCE_NAME* oterm_iname = (*it)->get_instance_name();
            if (oterm_iname == nullptr)
                VANTE_INTERNAL_ERROR("oterm_iname != NULL");
            oterm_iname->set_oterm_link(nullptr);
        }
    }
}
