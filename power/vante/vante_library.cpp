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
#include "hostlib_enumtext/astr.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_program/cmp_facade.h"
#include "hostlib_settings/cfg.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_name_links.h"

namespace {

// Global location id -> whether it is a transceiver location.
typedef std::map<unsigned, bool, std::less<unsigned>,
                 MEM_STL_ALLOCATOR<std::pair<const unsigned, bool>>>
    VANTE_HSSI_GID_MAP;

// Accessors that reach the host through this pointer report an internal error while it is null, so
// vante_lib_set_cmp_facade has to run before the chip entry, the bank voltages or a drawn progress
// bar are asked for.
CMP_FACADE* s_vante_lib_cmp_facade = nullptr; // facade of the running tool, not owned
// The switch has a second effect here: while it is set, the progress-bar driver returns before any
// of its checks.
bool s_continue_and_warn_on_failure = false;  // missing input files are warnings while set
bool s_has_active_hssi_blocks = false;        // the design has active transceiver blocks
// An id that was never marked reads the same as one marked false.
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
    // The values are starts, and a phase ends where the next one starts: reading owns 0 to 10,
    // preparing 10 to 30, propagating 30 to 90 and writing 90 to 100. The complete state is here
    // only to close the last slice. A new phase needs its place in the enum order and a start
    // between those of its neighbours.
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
    // Reached only for a value outside the enumerators above. There is no return after it because
    // an internal error ends the run.
    VANTE_INTERNAL_ERROR("Unknown state in function l_get_start_percentage_for_progress_bar_state(...)");
}

// The die graph of the current device, or null when it has none. A missing device or die
// information is reported with the caller's own condition text.
DYGR_DIE_INFO* l_get_current_dygr_die_info(const char* dev_die_info_condition) {
    DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    DEV_DIE_INFO* dev_die_info = device != nullptr ? device->get_die_info() : nullptr;
    if (dev_die_info == nullptr)
        VANTE_INTERNAL_ERROR(dev_die_info_condition);
    // A device without a graph is no error at this level. The null goes up so that the accessor
    // that called can report it with its own condition text.
    return dev_die_info->get_dygr_die_info();
}

// Host numbers of the device queries.
constexpr DEV_POWER_SUPPLY_ENUM l_supply_qz_class = static_cast<DEV_POWER_SUPPLY_ENUM>(51);
// Combined with regions 1 and 2 this supply is forced bank by bank; see the per-bank test in
// vante_lib_force_chip_db_entry_voltage_from_ini.
constexpr DEV_POWER_SUPPLY_ENUM l_supply_per_bank = static_cast<DEV_POWER_SUPPLY_ENUM>(24);
constexpr DEV_POWER_REGION_ENUM l_region_per_bank = static_cast<DEV_POWER_REGION_ENUM>(16);
constexpr DEV_ELEMENT_ENUM l_element_hps_interface = static_cast<DEV_ELEMENT_ENUM>(1752);
constexpr DEV_ELEMENT_ENUM l_element_hps_cpu = static_cast<DEV_ELEMENT_ENUM>(1129);
constexpr DEV_VOLTAGE_ENUM l_vccio_level_1_8v = static_cast<DEV_VOLTAGE_ENUM>(33);
constexpr DEV_LOCATION_ENUM l_location_x = static_cast<DEV_LOCATION_ENUM>(13);
constexpr DEV_LOCATION_ENUM l_location_y = static_cast<DEV_LOCATION_ENUM>(14);
constexpr DB_INPUT_PORT_TYPE l_iport_lvds_dpa = static_cast<DB_INPUT_PORT_TYPE>(188);
constexpr CGA_BOOL_DATA_ENUM l_param_lvds_uses_dpa = static_cast<CGA_BOOL_DATA_ENUM>(36);
constexpr int l_pll_type_lvds = 1;

// The basic information of the current device; internal errors without device or information.
const DEV_BASIC_INFO* l_get_current_basic_info() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    if (device == nullptr)
        VANTE_INTERNAL_ERROR("device != NULL");
    const DEV_BASIC_INFO* basic_info = device->get_basic_info();
    if (basic_info == nullptr)
        VANTE_INTERNAL_ERROR("basic_info != NULL");
    return basic_info;
}

// The die information of the current device; internal error "dev_die_info != NULL" without it.
const DEV_DIE_INFO* l_get_current_dev_die_info() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_DIE_INFO* dev_die_info = device != nullptr ? device->get_die_info() : nullptr;
    if (dev_die_info == nullptr)
        VANTE_INTERNAL_ERROR("dev_die_info != NULL");
    return dev_die_info;
}

// One item of the location of a global id; -1 when the die has no location for it.
int l_location_item(const DEV_DIE_INFO* dev_die_info, unsigned gid, DEV_LOCATION_ENUM item) {
    // Callers treat the -1 differently: the strip count turns a missing x into an internal error,
    // while the comparisons of y use it as an ordinary number.
    DEV_LOCATION location;
    if (!dev_die_info->get_location(gid, location))
        return -1;
    return location[item];
}

// The switch vante_all_lcell_regouts_are_valid, read on the first call only.
bool l_all_lcell_regouts_are_valid() {
    // The function-local static is initialised once, so a change of the setting after the first
    // call has no effect on later answers.
    static const bool s_all_lcell_regouts_are_valid =
        cfg_is_on("vante_all_lcell_regouts_are_valid", false);
    return s_all_lcell_regouts_are_valid;
}

// The legality test must come first: it keeps test_bit from being asked about a bit the atom does
// not have, and such a bit then reads as not set.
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
    // The value -1 means no record, whether it is left over from here or delivered by the host, so
    // it is never looked up in the cell-record table.
    int value = -1;
    if (!cga->get_int_data(atom, l_param_cell_record, value) || value == -1)
        return false;
    // The parameter alone does not exclude an atom. Without the bit its value is ignored and the
    // atom stays valid.
    if (!l_bit_is_set(atom, l_bit_cell_record))
        return false;
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_RQ_INFO* rq_info = device != nullptr ? device->get_rq_info() : nullptr;
    if (rq_info == nullptr)
        return false;
    int type = rq_info->get_cell_record_type(value);
    // Only these two record types exclude the atom; a record of another type leaves it in the
    // analysis.
    return type == 5 || type == 9;
}

// The output-terminal rule after the null test; check_atom adds the power-atom test.
bool l_is_valid_power_oterm(const CDB_ATOM_OTERM* oterm, bool check_atom) {
    // The atom is judged before the connection, so a connected terminal of an excluded atom is
    // still refused unless the caller turned check_atom off.
    const CDB_ATOM_NODE* atom = oterm->get_my_node();
    if (check_atom && !vante_is_valid_power_atom(atom))
        return false;
    if (cdb_is_connected(oterm))
        return true;
    // An unconnected terminal still counts when its signal is a pad or a kept register output.
    DB_OUTPUT_PORT_TYPE type = oterm->get_any_usage_as();
    // The pad rule compares the single type that get_any_usage_as returns, while the
    // register-output rules below ask is_used_as about one given type. The two queries are not
    // interchangeable here.
    if (atom->is_io() && (type == l_oport_padio || type == l_oport_io_pad_alt))
        return true;
    bool is_regout = oterm->is_used_as(l_oport_regout);
    // This bit keeps the register output of an atom of whatever kind that has it; the bit tested
    // next counts only for an lcell.
    if (l_bit_is_set(atom, l_bit_regout_kept) && is_regout)
        return true;
    if (atom->is_lcell() && l_bit_is_set(atom, l_bit_lcell_regout_kept) && is_regout)
        return true;
    // From here on only the setting can make the terminal valid. With it off, an unconnected
    // register output without a keep bit carries no power.
    if (!l_all_lcell_regouts_are_valid())
        return false;
    // With the setting on, three kinds of atom pass: lcells, extended lcells, and flip-flops that
    // are not of the I/O types. The is_ff test has to stand before vante_is_valid_io_ff_atom,
    // which raises an internal error for an atom that is not a flip-flop.
    if (!atom->is_lcell() && !atom->is_lcell_ext()) {
        if (!atom->is_ff() || vante_is_valid_io_ff_atom(atom))
            return false;
    }
    // Even for an accepted kind of atom the terminal must be the register output; other
    // unconnected outputs stay invalid.
    return is_regout;
}

} // namespace

// ---- Module state ------------------------------------------------------------------------------

void vante_lib_set_cmp_facade(CMP_FACADE* cmp_facade) { s_vante_lib_cmp_facade = cmp_facade; }

// Hands out the pointer unchecked, so it is null until a facade has been set.
CMP_FACADE* vante_lib_get_cmp_facade() { return s_vante_lib_cmp_facade; }

void vante_lib_set_continue_and_warn_on_failure(bool continue_and_warn) {
    s_continue_and_warn_on_failure = continue_and_warn;
}

bool vante_lib_get_continue_and_warn_on_failure() { return s_continue_and_warn_on_failure; }

void vante_set_has_active_hssi_blocks(bool has_active_hssi_blocks) {
    s_has_active_hssi_blocks = has_active_hssi_blocks;
}

bool vante_get_has_active_hssi_blocks() { return s_has_active_hssi_blocks; }

// A later call for the same id replaces the earlier mark, so a location can be turned back to
// false.
void vante_lib_set_is_hssi_gid(unsigned gid, bool is_hssi) { s_hssi_gid_map[gid] = is_hssi; }

bool vante_lib_get_is_hssi_gid(unsigned gid) {
    // The lookup uses find because operator[] would add a false entry for each id that is merely
    // asked about.
    VANTE_HSSI_GID_MAP::const_iterator it = s_hssi_gid_map.find(gid);
    return it != s_hssi_gid_map.end() && it->second;
}

bool vante_lib_get_is_hssi_atom(CDB_ATOM_NODE* atom) {
    if (atom == nullptr)
        VANTE_INTERNAL_ERROR("atom != NULL");
    // The mark belongs to the location and not to the atom, so the answer depends on where the
    // atom is placed and on the marks made before the call.
    return vante_lib_get_is_hssi_gid(atom->get_location_index());
}

// ---- Progress bar ------------------------------------------------------------------------------

void vante_lib_update_progress_bar(VANTE_PROGRESS_BAR_STATE_ENUM state, int percent) {
    // Runs that go on after failures draw no progress.
    if (s_continue_and_warn_on_failure)
        return;
    // This check stands after the early return, so a run with the continue-and-warn switch set
    // needs no facade here.
    if (s_vante_lib_cmp_facade == nullptr)
        VANTE_INTERNAL_ERROR("s_vante_lib_cmp_facade != NULL");
    int progress_bar_state = static_cast<int>(state);
    // The cast turns a negative state into a very large number, so one comparison tests both ends:
    // -1 becomes 4294967295 with a 32-bit unsigned. The complete state is refused too, because no
    // state follows it to give the end of its slice.
    if (static_cast<unsigned>(progress_bar_state) >=
        static_cast<unsigned>(VANTE_PROGRESS_BAR_STATE_POWER_ANALYSIS_COMPLETE))
        VANTE_INTERNAL_ERROR("(progress_bar_state >= 0) && (progress_bar_state < "
                             "VANTE_PROGRESS_BAR_STATE_POWER_ANALYSIS_COMPLETE)");
    // The same cast rejects negative percentages together with those above 100; 0 and 100
    // themselves are accepted.
    if (static_cast<unsigned>(percent) > 100u)
        VANTE_INTERNAL_ERROR("(percent >= 0) && (percent <= 100)");
    // The percent counts within the slice of the phase, not over the whole bar. For the preparing
    // state with percent 50 the host gets the range 10 to 30 and then the progress 50.
    int start_percentage = l_get_start_percentage_for_progress_bar_state(state);
    // The end is looked up as the start of the next enumerator, which works only while the
    // enumerators are consecutive and in the order of the phases.
    int end_percentage = l_get_start_percentage_for_progress_bar_state(
        static_cast<VANTE_PROGRESS_BAR_STATE_ENUM>(progress_bar_state + 1));
    // Stops the run when a reordered enum or changed starts would give the host an empty or
    // backward range.
    VANTE_INTERNAL_CHECK(start_percentage < end_percentage);
    s_vante_lib_cmp_facade->set_progress_range(start_percentage, end_percentage);
    s_vante_lib_cmp_facade->set_progress(percent);
}

// ---- Host databases ----------------------------------------------------------------------------

CDB_CHIP_DB_ENTRY* vante_lib_get_cdb_chip_db_entry() {
    // The way leads from the facade to its compile action point, from there to the database
    // entries and then to the chip entry. A missing link is reported with its own text, so callers
    // get a non-null entry.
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
    // Two failures are told apart: the helper reports a missing device or die information, and the
    // test below reports a device that has die information but no graph.
    DYGR_DIE_INFO* dygr_die_info = l_get_current_dygr_die_info("dev_die_info != NULL");
    if (dygr_die_info == nullptr)
        VANTE_INTERNAL_ERROR("dygr_die_info != NULL");
    return dygr_die_info;
}

DYGR_PLACE_INFO* vante_lib_get_dygr_place_info() {
    DYGR_DIE_INFO* dygr_die_info = l_get_current_dygr_die_info("dev_die_info != NULL");
    // A missing die graph is folded into a missing place information, so both end in the same
    // report below.
    DYGR_PLACE_INFO* dygr_place_info =
        dygr_die_info != nullptr ? dygr_die_info->get_place_info() : nullptr;
    if (dygr_place_info == nullptr)
        VANTE_INTERNAL_ERROR("dygr_place_info != NULL");
    return dygr_place_info;
}

DYGR_ROUTE_INFO* vante_lib_get_dygr_route_info() {
    DYGR_DIE_INFO* dygr_die_info = l_get_current_dygr_die_info("dev_die_info != NULL");
    // As with the place information, a null graph is carried on as null and reported once, under
    // the text for the route information.
    DYGR_ROUTE_INFO* dygr_route_info =
        dygr_die_info != nullptr ? dygr_die_info->get_route_info() : nullptr;
    if (dygr_route_info == nullptr)
        VANTE_INTERNAL_ERROR("dygr_route_info != NULL");
    return dygr_route_info;
}

const DYGR_BACK_BIAS_REGION_INFO* vante_lib_get_dygr_back_bias_region_info() {
    // Does not go through vante_lib_get_dygr_place_info, because the condition texts reported from
    // here are written with 0 instead of NULL.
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

bool vante_is_valid_power_atom(CDB_ATOM_NODE* atom) {
    // A null atom is simply not valid, so the input-terminal rule can pass on the node of a
    // terminal without testing it first.
    if (atom == nullptr)
        return false;
    if (CUT_CDR_UTIL::is_hssi_differential_pin(atom, nullptr))
        return false;
    // Both exclusion kinds are refused here, but vante_is_valid_routing_power_term lets kind 1
    // back in for connected outputs.
    if (atom->is_exclusion_kind_2() || atom->is_exclusion_kind_1())
        return false;
    return !l_has_excluded_cell_record(atom);
}

bool vante_is_valid_power_term(const CDB_ATOM_ITERM* iterm) {
    if (iterm == nullptr || !vante_is_valid_power_atom(iterm->get_my_node()))
        return false;
    // Inputs have no exceptions like those for pads and kept register outputs: an input needs both
    // a connection and a source.
    return iterm->is_connected() && iterm->get_source() != nullptr;
}

bool vante_is_valid_power_term(const CDB_ATOM_OTERM* oterm, bool skip_atom_check) {
    if (oterm == nullptr)
        return false;
    // The flag is inverted on the way. With skip_atom_check set, a terminal of an excluded atom
    // can be valid, so the caller has to have settled the question of the atom itself.
    return l_is_valid_power_oterm(oterm, !skip_atom_check);
}

bool vante_is_valid_routing_power_term(const CDB_ATOM_OTERM* oterm) {
    if (oterm == nullptr)
        return false;
    // Atoms of exclusion kind 1 fail the power-atom test, yet their connected outputs still count
    // for routing. This branch must therefore come before the common rule, which would refuse
    // them. For these atoms the exceptions for unconnected terminals do not apply.
    if (oterm->get_my_node()->is_exclusion_kind_1())
        return cdb_is_connected(oterm);
    return l_is_valid_power_oterm(oterm, true);
}

bool vante_is_valid_io_ff_atom(const CDB_ATOM_NODE* atom) {
    // Unlike the validity predicates above, this one takes null as an internal error, and an atom
    // that is not a flip-flop as well. Callers test is_ff first.
    if (atom == nullptr)
        VANTE_INTERNAL_ERROR("atom != NULL");
    VANTE_INTERNAL_CHECK(atom->is_ff());
    // The answer comes from a fixed list of atom types; a flip-flop type that is not listed is
    // treated as not belonging to the I/O.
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

namespace {

// How many names ahead the pass that unlinks names from a list fetches a name.
constexpr size_t l_unlink_lookahead = 16;

} // namespace

void vante_lib_connect_hdb_names_to_oterms(CDB_ATOM_NETLIST* netlist) {
    // A null netlist is accepted and nothing is linked. The empty callback means that no record is
    // kept of the names, so undoing the links takes the walk in
    // vante_lib_disconnect_hdb_names_from_oterms.
    if (netlist != nullptr)
        vante_link_instance_names_of_oterms(netlist, "oterm_iname != NULL",
                                            [](HDB_INSTANCE_NAME*) {});
}

void vante_lib_connect_hdb_names_to_oterms(CDB_ATOM_NETLIST* netlist,
                                           MEM_STL_VECTOR<HDB_INSTANCE_NAME*>* names) {
    // Clearing comes before the null test so that a null netlist leaves an empty list and not the
    // names of an earlier call. The list itself must not be null.
    names->clear();
    if (netlist == nullptr)
        return;
    // The node count is only an estimate of the number of names. More names than nodes are still
    // stored, at the price of growing the vector.
    names->reserve(static_cast<size_t>(netlist->end_node_list() - netlist->begin_node_list()));
    // The collected list is what vante_lib_disconnect_hdb_names takes, so the links can be cleared
    // later without walking the netlist again.
    vante_link_instance_names_of_oterms(netlist, "oterm_iname != NULL",
                                        [names](HDB_INSTANCE_NAME* name) { names->push_back(name); });
}

// The names must be non-null and still alive, since they are written to without a test. A name
// that appears twice does no harm, because its link is just set to null again.
void vante_lib_disconnect_hdb_names(const MEM_STL_VECTOR<HDB_INSTANCE_NAME*>& names) {
    const size_t count = names.size();
    for (size_t i = 0; i < count; ++i) {
        // The bound keeps the look-ahead inside the vector. With 20 names only the steps 0 to 3
        // prefetch, reaching the names 16 to 19, and the remaining steps just clear their links.
        if (i + l_unlink_lookahead < count)
            __builtin_prefetch(names[i + l_unlink_lookahead]);
        names[i]->set_oterm_link(nullptr);
    }
}

void vante_lib_disconnect_hdb_names_from_oterms(CDB_ATOM_NETLIST* netlist) {
    if (netlist == nullptr)
        return;
    // Needs no list from the linking step, but visits the used output terminals again and requires
    // an instance name on each one visited.
    vante_for_each_used_oterm(netlist, [](CDB_ATOM_OTERM* oterm) {
        HDB_INSTANCE_NAME* oterm_iname = oterm->get_instance_name();
        if (oterm_iname == nullptr)
            VANTE_INTERNAL_ERROR("oterm_iname != NULL");
        oterm_iname->set_oterm_link(nullptr);
    });
}

// ---- Device and netlist queries ----------------------------------------------------------------

bool vante_lib_get_is_qz_device() {
    // The answer is worked out on the first call and kept for the life of the process, so a change
    // of the current device afterwards is not noticed. The first call therefore has to wait until
    // the right device is current.
    static bool s_is_computed = false;
    static bool s_is_qz_device = false;
    if (!s_is_computed) {
        const DEV_DEVICE* dev_device = DMGR_UTILITY::get_current_device();
        if (dev_device == nullptr)
            VANTE_INTERNAL_ERROR("dev_device != NULL");
        const DEV_PART_INFO* dev_part_info = dev_device->get_part_info();
        if (dev_part_info == nullptr)
            VANTE_INTERNAL_ERROR("dev_part_info != NULL");
        const DEV_POWER_SUPPLY_DESC* supply_desc =
            dev_part_info->get_power_supply_desc(l_supply_qz_class);
        // A part without this supply description, or whose description lacks item 0, is an
        // ordinary no. The validity test must precede the read of the item.
        s_is_qz_device = supply_desc != nullptr && supply_desc->is_valid_bool_enum(0) &&
                         supply_desc->get_bool_data(0);
        s_is_computed = true;
    }
    return s_is_qz_device;
}

bool vante_lib_is_device_sorel_lp() {
    // Cached like the answer for the qz device: the first device asked about decides for the rest
    // of the process.
    static bool s_is_computed = false;
    static bool s_is_sorel_lp = false;
    if (!s_is_computed) {
        const DEV_BASIC_INFO* basic_info = l_get_current_basic_info();
        int device_number = static_cast<int>(basic_info->get_device_enum());
        // One match is enough: either of the two device numbers, or the family number whatever the
        // device.
        s_is_sorel_lp = device_number == 503 || device_number == 506 ||
                        static_cast<int>(basic_info->get_family_enum()) == 40;
        s_is_computed = true;
    }
    return s_is_sorel_lp;
}

bool vante_lib_family_is_pre_28nm() {
    DEV_FAMILY_ENUM dev_family = l_get_current_basic_info()->get_family_enum();
    // Both limits are exclusive. Without this check an invalid family would fall into the default
    // below and be answered with true.
    if (!(dev_family > DEV_FAMILY_INVALID && dev_family < DEV_FAMILY_MAX))
        VANTE_INTERNAL_ERROR("dev_family > DEV_FAMILY_INVALID && dev_family < DEV_FAMILY_MAX");
    // The list names the families that answer false, and any other valid family answers true. A
    // newly added family therefore counts as pre-28nm until its number is entered here.
    switch (static_cast<int>(dev_family)) {
    case 8:
    case 9:
    case 17:
    case 41:
    case 43:
    case 48:
    case 57:
        return false;
    default:
        return true;
    }
}

bool vante_is_supported_device() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    // Without a device or its basic information nothing speaks against support, so the answer is
    // true and no error is raised. Only the three numbers below are refused.
    if (device == nullptr)
        return true;
    const DEV_BASIC_INFO* basic_info = device->get_basic_info();
    if (basic_info == nullptr)
        return true;
    int device_number = static_cast<int>(basic_info->get_device_enum());
    return device_number != 37 && device_number != 40 && device_number != 45;
}

int vante_get_num_element(DEV_ELEMENT_ENUM element, bool only_enabled) {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_DIE_INFO* die_info = device != nullptr ? device->get_die_info() : nullptr;
    const DYGR_DIE_INFO* dygr_die_info =
        die_info != nullptr ? die_info->get_dygr_die_info() : nullptr;
    // One report covers three gaps: no device, no die information and no die graph. The null is
    // passed down the chain above so that it is tested just once.
    if (dygr_die_info == nullptr)
        VANTE_INTERNAL_ERROR("die_info != NULL");
    const DYGR_PLACE_INFO* place_info = dygr_die_info->get_place_info();
    if (place_info == nullptr)
        VANTE_INTERNAL_ERROR("place_info != NULL");
    // The element counts are read only after the place data is loaded. vante_has_hps_interface
    // meets the same state with a plain false instead.
    if (!place_info->is_data_loaded())
        VANTE_INTERNAL_ERROR("place_info->is_data_loaded()");
    int num_elements = place_info->get_num_element(element);
    if (!only_enabled)
        return num_elements;
    // Element indexes run from 0 within their own kind, while the enabled state is kept per global
    // id, so each index is translated first. With 4 elements of which one is disabled the answer
    // is 3, against 4 without only_enabled.
    int num_enabled = 0;
    for (int i = 0; i < num_elements; ++i)
        if (die_info->is_global_id_enabled(place_info->get_global_id(element, i)))
            ++num_enabled;
    return num_enabled;
}

bool vante_has_hps_interface() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_DIE_INFO* die_info = device != nullptr ? device->get_die_info() : nullptr;
    const DYGR_DIE_INFO* dygr_die_info =
        die_info != nullptr ? die_info->get_dygr_die_info() : nullptr;
    // A missing device, die or graph means no interface here, where vante_get_num_element would
    // stop the run. This makes the question usable before a device is set.
    if (dygr_die_info == nullptr)
        return false;
    const DYGR_PLACE_INFO* place_info = dygr_die_info->get_place_info();
    // A graph that exists without place information is still treated as a broken invariant, unlike
    // place data that is merely not loaded yet.
    if (place_info == nullptr)
        VANTE_INTERNAL_ERROR("place_info != NULL");
    if (!place_info->is_data_loaded())
        return false;
    return place_info->get_num_element(l_element_hps_interface) > 0;
}

int vante_get_hps_cpu_count() {
    // A missing device, basic information or element description runs through as null and ends in
    // a count of 0.
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_BASIC_INFO* basic_info = device != nullptr ? device->get_basic_info() : nullptr;
    const DEV_ELEMENT_DESC* cpu_desc =
        basic_info != nullptr ? basic_info->get_element_desc(l_element_hps_cpu) : nullptr;
    // A description without its count answers as no description, not as a host failure.
    if (cpu_desc == nullptr || !cpu_desc->is_valid_int_enum(2))
        return 0;
    return cpu_desc->get_int_data(2);
}

double vante_get_vccpgm_voltage() {
    const CDB_CHIP_DB_ENTRY* chip_entry = vante_lib_get_cdb_chip_db_entry();
    if (chip_entry == nullptr)
        VANTE_INTERNAL_ERROR("chip_entry != 0");
    DEV_VOLTAGE_ENUM vccpgm_voltage_enum = chip_entry->get_configuration_vccio_level();
    // This level is answered directly and does not go through the voltage conversion; the other
    // levels do, and one that cannot be converted is an internal error.
    if (vccpgm_voltage_enum == l_vccio_level_1_8v)
        return 1.8;
    double vccpgm_voltage = 0.0;
    if (!CUT_VOLTAGE_UTIL::get_real_voltage_from_dev_enum(vccpgm_voltage_enum, &vccpgm_voltage))
        VANTE_INTERNAL_ERROR("CUT_VOLTAGE_UTIL::get_real_voltage_from_dev_enum("
                             "vccpgm_voltage_enum, &vccpgm_voltage)");
    return vccpgm_voltage;
}

DEV_VOLTAGE_ENUM vante_lib_get_voltage_at_io_bank(const CUT_ATOM_IO* cut_atom_io, int io_bank,
                                                  DEV_POWER_SUPPLY_ENUM supply) {
    const DEV_DEVICE* dev_device = DMGR_UTILITY::get_current_device();
    if (dev_device == nullptr)
        VANTE_INTERNAL_ERROR("dev_device != NULL");
    const DEV_PKG_INFO* dev_pkg_info = dev_device->get_pkg_info();
    if (dev_pkg_info == nullptr)
        VANTE_INTERNAL_ERROR("dev_pkg_info != NULL");
    if (s_vante_lib_cmp_facade == nullptr)
        VANTE_INTERNAL_ERROR("s_vante_lib_cmp_facade");
    // The action point comes from the facade, so the facade test has to stand before this line.
    const HDB_CMP_ACTION_PT_INSTANCE* cap = s_vante_lib_cmp_facade->get_cmp_action_pt_instance();
    if (cap == nullptr)
        VANTE_INTERNAL_ERROR("cap != NULL");
    if (cut_atom_io == nullptr)
        VANTE_INTERNAL_ERROR("cut_atom_io");
    return cut_atom_io->get_voltage_at_io_bank(io_bank, supply, dev_pkg_info, cap);
}

int vante_get_num_active_quad_strips(CDB_ATOM_NETLIST* atom_netlist) {
    if (atom_netlist == nullptr)
        VANTE_INTERNAL_ERROR("atom_netlist != NULL");
    // Gives the exclusive upper bound for the x check below. The call also insists on a die graph
    // with place information, even for a netlist without quads.
    int nx = vante_lib_get_dygr_place_info()->get_nx();
    const DEV_DIE_INFO* dev_die_info = l_get_current_dev_die_info();
    int num_active_strips = 0;
    int first_x = -1;
    for (CDB_ATOM_NETLIST::NODE_ITER node_it = atom_netlist->begin_node_list();
         node_it != atom_netlist->end_node_list(); ++node_it) {
        const CDB_ATOM_NODE* atom = *node_it;
        // Null entries in the node list are passed over, so the walk tolerates gaps.
        if (atom == nullptr || !atom->is_hssi_quad())
            continue;
        int x = l_location_item(dev_die_info, atom->get_location_index(), l_location_x);
        // A quad without a location arrives here as -1 and stops the run. Otherwise it would be
        // taken for a strip of its own in the comparison with first_x.
        if (!(0 <= x && x < nx))
            VANTE_INTERNAL_ERROR("0 <= x && x < nx");
        // Strips are told apart by their x alone. Quads at x 0, 0 and 90 give 1 after the first,
        // leave it at 1 for the second, and give 2 at the third, where the walk ends. A netlist
        // without quads gives 0.
        if (num_active_strips == 0) {
            num_active_strips = 1;
            first_x = x;
        } else if (x != first_x) {
            // A die has at most two strips: the second place ends the walk.
            num_active_strips = 2;
            break;
        }
    }
    return num_active_strips;
}

bool vante_drives_lvds_dpa(CDB_ATOM_OTERM* clock_oterm, int split, bool& drives_at_or_above,
                           bool& drives_below, bool& dpa_at_or_above, bool& dpa_below) {
    // The four output flags are only ever raised and never cleared in this function, so the caller
    // must set them to false beforehand unless it wants to gather several clocks into one answer.
    if (clock_oterm == nullptr)
        VANTE_INTERNAL_ERROR("clock_oterm != NULL");
    const DEV_DIE_INFO* dev_die_info = l_get_current_dev_die_info();
    bool drives_lvds = false;
    for (CDB_OTERM_DEST_ITER_OF it = clock_oterm->begin_iterm_fanout();
         it != clock_oterm->end_iterm_fanout(); ++it) {
        const CDB_ATOM_ITERM* fanout_iterm = *it;
        if (fanout_iterm == nullptr)
            VANTE_INTERNAL_ERROR("fanout_iterm != NULL");
        const CDB_ATOM_NODE* fanout_atom = fanout_iterm->get_my_node();
        if (fanout_atom == nullptr)
            VANTE_INTERNAL_ERROR("fanout_atom != NULL");
        bool is_lvds_receiver = fanout_atom->is_lvds_receiver();
        // Only these two kinds of fan-out count; other destinations affect neither the result nor
        // the flags.
        if (!is_lvds_receiver && !fanout_atom->is_lvds_other())
            continue;
        drives_lvds = true;
        bool uses_dpa = false;
        // Only a receiver can use the dpa; for the other kind uses_dpa stays false and just the
        // two drives flags can change.
        if (is_lvds_receiver) {
            const CDB_ATOM_ITERM* dpa_iterm =
                fanout_atom->get_input_term_by_type(l_iport_lvds_dpa, 0);
            // A connected dpa input settles the question, and the parameter is consulted only when
            // that input is not connected. Without a parameter interface, or when the parameter
            // cannot be read, the answer is no.
            if (cdb_is_connected(dpa_iterm)) {
                uses_dpa = true;
            } else {
                const CGA_INTERFACE* cga = cga_current_interface();
                bool dpa_param = false;
                uses_dpa = cga != nullptr &&
                           cga->get_bool_data(fanout_atom, l_param_lvds_uses_dpa, dpa_param) &&
                           dpa_param;
            }
        }
        int y = l_location_item(dev_die_info, fanout_atom->get_location_index(), l_location_y);
        // The split row itself belongs to the upper side: with split 40 an atom at y 40 is at or
        // above and one at y 39 is below. A clock with fan-out on both sides raises both flags.
        bool at_or_above = y >= split;
        if (at_or_above)
            drives_at_or_above = true;
        else
            drives_below = true;
        if (uses_dpa && at_or_above)
            dpa_at_or_above = true;
        if (uses_dpa && !at_or_above)
            dpa_below = true;
    }
    return drives_lvds;
}

void vante_calculate_lvds_dpa_usage(CDB_ATOM_NODE* pll, int& num_at_or_above, int& num_below,
                                    bool& uses_dpa_at_or_above, bool& uses_dpa_below) {
    if (!(pll != nullptr && pll->is_pll()))
        VANTE_INTERNAL_ERROR("pll != NULL && pll->is_pll()");
    // For another type of pll, or one without the mode, the four outputs stay as the caller passed
    // them. They are running totals, so the caller sets the starting values and may call this for
    // one pll after another.
    if (CUT_PLL_UTIL::get_pll_type(pll) != l_pll_type_lvds ||
        !CUT_PLL_UTIL::is_lvds_mode_supported(pll))
        return;
    const DEV_DIE_INFO* dev_die_info = l_get_current_dev_die_info();
    // The row of the pll itself divides the fan-out into the two sides.
    int split = l_location_item(dev_die_info, pll->get_location_index(), l_location_y);
    CUT_PLL_OUTPUT_CLOCK_LIST used_clocks;
    CUT_PLL_UTIL::get_used_output_clocks_list(pll, used_clocks);
    for (const CUT_PLL_OUTPUT_CLOCK& clock : used_clocks) {
        const CDB_ATOM_OTERM* clock_oterm = pll->get_output_term_by_type(clock.type, clock.index);
        if (clock_oterm == nullptr)
            VANTE_INTERNAL_ERROR("clock_oterm != NULL");
        // The flags are made new for each clock. If they were kept across the loop, a side reached
        // by one clock would be counted again for the clocks after it.
        bool drives_at_or_above = false;
        bool drives_below = false;
        bool dpa_at_or_above = false;
        bool dpa_below = false;
        vante_drives_lvds_dpa(clock_oterm, split, drives_at_or_above, drives_below,
                              dpa_at_or_above, dpa_below);
        // Clocks are counted, not destinations, and one clock can count on both sides. With the
        // pll at y 40 and fan-out at y 10, 60 and 70, this clock adds 1 to each total. A clock
        // that drives no lvds atoms adds nothing.
        if (drives_at_or_above)
            ++num_at_or_above;
        if (drives_below)
            ++num_below;
        // Takes over the clock's answer only while the total is still false, so a true from an
        // earlier clock or pll is never overwritten.
        if (!uses_dpa_at_or_above)
            uses_dpa_at_or_above = dpa_at_or_above;
        if (dpa_below)
            uses_dpa_below = true;
    }
}

void vante_lib_force_chip_db_entry_voltage_from_ini() {
    // The voltages are written into the host's own chip entry, so the facade must be set and later
    // readers of that entry see the forced values.
    CDB_CHIP_DB_ENTRY* chip_entry = vante_lib_get_cdb_chip_db_entry();
    const DEV_DEVICE* dev_device = DMGR_UTILITY::get_current_device();
    if (dev_device == nullptr)
        VANTE_INTERNAL_ERROR("dev_device != NULL");
    const DEV_PAD_INFO* dev_pad_info = dev_device->get_pad_info();
    if (dev_pad_info == nullptr)
        VANTE_INTERNAL_ERROR("dev_pad_info != NULL");
    // The bank count is fetched and checked before any setting is read, so a device without it
    // stops the run even when no voltage is forced.
    if (!dev_pad_info->is_valid_int_enum(DEV_PAD_INFO_INT_IO_BANK_COUNT))
        VANTE_INTERNAL_ERROR("dev_pad_info->is_valid_int_enum(DEV_PAD_INFO_INT_IO_BANK_COUNT)");
    int num_io_banks = dev_pad_info->get_int_data(DEV_PAD_INFO_INT_IO_BANK_COUNT);
    if (!(num_io_banks >= 0))
        VANTE_INTERNAL_ERROR("num_io_banks >= 0");
    MEM_STL_STRING variable;
    for (int supply_number = 0; supply_number < DEV_POWER_SUPPLY_MAX; ++supply_number) {
        DEV_POWER_SUPPLY_ENUM supply = static_cast<DEV_POWER_SUPPLY_ENUM>(supply_number);
        for (int region_number = 0; region_number < DEV_POWER_REGION_MAX; ++region_number) {
            DEV_POWER_REGION_ENUM region = static_cast<DEV_POWER_REGION_ENUM>(region_number);
            // The assignment starts the name afresh for each pair; the two texts are then appended
            // with an underscore between them. The setting names thus depend on the host's debug
            // strings, and a changed string there silently changes the setting that is looked up.
            variable = "vante_force_power_supply_";
            variable += astr_get_debug_string(supply);
            variable += "_";
            variable += astr_get_debug_string(region);
            // A setting that is absent and one with a negative value are treated alike and leave
            // the chip entry untouched. Zero is a real value and is written.
            int voltage = cfg_get_int_value(variable.c_str(), -1);
            if (voltage < 0)
                continue;
            // Region 16 is set bank by bank for whichever supply, and supply 24 also in regions 1
            // and 2. Supply 24 in region 3, for example, takes the single write with index 0.
            bool is_per_bank =
                region == l_region_per_bank ||
                (supply == l_supply_per_bank && (region_number == 1 || region_number == 2));
            if (!is_per_bank) {
                chip_entry->set_power_region_voltage(supply, region, voltage, 0);
                continue;
            }
            // One setting serves the whole device: the same voltage goes to the banks 0 to
            // num_io_banks - 1. With no banks nothing is written.
            for (int bank = 0; bank < num_io_banks; ++bank)
                chip_entry->set_power_region_voltage(supply, region, voltage,
                                                     static_cast<unsigned>(bank));
        }
    }
}
