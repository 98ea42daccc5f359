// The activity store. Terminals map to ids through two BXT_HASH tables keyed by (node id, port
// type, index); records are reached by id through vectors. The implementation record, the maps and
// the records live on the tracked allocator under this file's tag. Outside a customer release the
// id loader checks that every used output terminal gets exactly one id. The constructors free what
// they made when an internal error leaves them, so a failed build leaves nothing behind.
#include "power/vante/vante_sa_data.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_containers/bxt_hash.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicemgr/dmgr.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_settings/cfg.h"
#include "power/vante/vante_activity_msg.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_velmora_ini.h"

const char VANTE_BIDIR_PADIO_OUTPUT_EXTENSION[] = "~output";
const char VANTE_BIDIR_PADIO_RESULT_EXTENSION[] = "~result";

namespace {

// Pad-io output port type of IO atoms.
constexpr int l_padio_port_type = 7;
// Device element kind whose integer item 2 tells whether the family splits IO atoms.
constexpr int l_split_io_element = 602;
constexpr int l_split_io_item = 2;

// Operations class of the terminal maps: the hash is ((node id << 12) | (port type << 3)) XOR the
// index; two keys are equal when node id, port type and index are, and must then be one terminal.
template <class TERM> struct VANTE_TERM_OPS {
    static unsigned hash(const TERM* const& term) {
        const unsigned node_id = term->get_my_node()->get_id();
        const unsigned port_type = static_cast<unsigned>(term->get_any_usage_as());
        return ((node_id << 12) | (port_type << 3)) ^ static_cast<unsigned>(term->get_index());
    }
    static bool equal(const TERM* const& a, const TERM* const& b) {
        if (a->get_my_node()->get_id() != b->get_my_node()->get_id() ||
            a->get_any_usage_as() != b->get_any_usage_as() || a->get_index() != b->get_index())
            return false;
        VANTE_INTERNAL_CHECK(a == b);
        return true;
    }
};

typedef BXT_HASH<const CDB_ATOM_OTERM*, unsigned, VANTE_TERM_OPS<CDB_ATOM_OTERM>> OTERM_ID_MAP;
typedef BXT_HASH<const CDB_ATOM_ITERM*, unsigned, VANTE_TERM_OPS<CDB_ATOM_ITERM>> ITERM_ID_MAP;
typedef MEM_STL_VECTOR<VANTE_OUTPUT_SIGNAL_DATA*> RECORD_VEC;

// An object of type T on the tracked allocator; null when the allocation fails.
template <class T> T* l_new_tracked() {
    void* storage = mem_malloc_wrapper(sizeof(T), VANTE_MODULE_TAG, VANTE_MEM_TAG);
    return storage == nullptr ? nullptr : ::new (storage) T();
}

template <class T> void l_delete_tracked(T* object) {
    if (object == nullptr)
        return;
    object->~T();
    mem_free_wrapper(object, VANTE_MODULE_TAG);
}

bool l_customer_release() {
    return VANTE_VELMORA_INI::instance()->get_customer_release();
}

bool l_is_percentage(float value) {
    return value == POWER_FLOAT_OPEN || (value >= 0.0f && value <= 100.0f);
}

bool l_is_probability(float value) {
    return value >= 0.0f && value <= 1.0f;
}

} // namespace

struct VANTE_SA_DATA_IMPL {
    bool m_family_has_split_io_atom = false;            // the device family splits IO atoms
    OTERM_ID_MAP* m_output_signal_to_int_map = nullptr; // owned; null in name-only mode
    unsigned m_output_signal_id_array_size = 0;         // N: output-signal ids are 0 to N-1
    unsigned m_num_bidir_padio_output_signals = 0;     // B: bidirectional pad outputs, ids 0 to B-1
    unsigned m_num_io_padio_output_signals = 0;        // P: all pad-io outputs, ids 0 to P-1
    RECORD_VEC m_output_signal_data_vec;               // owned records by id; empty slots null
    RECORD_VEC m_bidir_padio_signal_with_oe_high_vec;  // owned, B records for output enable high
    ITERM_ID_MAP* m_input_signal_to_int_map = nullptr; // owned; built only on request
    unsigned m_input_signal_id_array_size = 0;         // input-signal ids; 0 while no map
    VANTE_INPUT_FILE_MANAGER* m_input_file_manager = nullptr; // owned once attached
    CDB_CHIP_DB_ENTRY* m_chip_db_entry = nullptr;             // not owned; null in name-only mode
    CDB_ATOM_NETLIST* m_atom_netlist = nullptr;               // the chip entry's netlist, not owned
    HDB_ACTION_PT_INSTANCE* m_hdb_action_pt_inst = nullptr;   // design root of names, not owned
    unsigned m_max_atom_id = 0;                    // largest node id met while loading ids
    float m_toggle_percentage = POWER_FLOAT_OPEN;  // whole design, 0 to 100 or open
    float m_unknown_percentage = POWER_FLOAT_OPEN; // time in the unknown state, 0 to 100 or open
};

namespace {

// Deletes a store's implementation with everything it owns (also one half built).
void l_destroy_impl(VANTE_SA_DATA_IMPL* impl) {
    if (impl == nullptr)
        return;
    for (VANTE_OUTPUT_SIGNAL_DATA* record : impl->m_output_signal_data_vec)
        delete record;
    for (VANTE_OUTPUT_SIGNAL_DATA* record : impl->m_bidir_padio_signal_with_oe_high_vec)
        delete record;
    l_delete_tracked(impl->m_output_signal_to_int_map);
    l_delete_tracked(impl->m_input_signal_to_int_map);
    delete impl->m_input_file_manager;
    l_delete_tracked(impl);
}

// Owns a store's implementation while a constructor runs: an internal error that leaves the
// constructor (a test's throwing handler) frees it; release() hands it to the store.
class VANTE_SA_DATA_IMPL_GUARD {
public:
    VANTE_SA_DATA_IMPL_GUARD() : m_impl(l_new_tracked<VANTE_SA_DATA_IMPL>()) {
        if (m_impl == nullptr)
            VANTE_INTERNAL_ERROR("m_impl != NULL");
    }
    ~VANTE_SA_DATA_IMPL_GUARD() { l_destroy_impl(m_impl); }
    VANTE_SA_DATA_IMPL_GUARD(const VANTE_SA_DATA_IMPL_GUARD&) = delete;
    VANTE_SA_DATA_IMPL_GUARD& operator=(const VANTE_SA_DATA_IMPL_GUARD&) = delete;

    VANTE_SA_DATA_IMPL* get() const { return m_impl; }
    VANTE_SA_DATA_IMPL* release() { return std::exchange(m_impl, nullptr); }

private:
    VANTE_SA_DATA_IMPL* m_impl; // the implementation under construction, owned until released
};

// Whether the current device's family splits IO atoms: element kind 602 with a valid integer
// item 2 above 0.
bool l_family_has_split_io_atom() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_BASIC_INFO* basic_info = device != nullptr ? device->get_basic_info() : nullptr;
    if (basic_info == nullptr)
        return false;
    const DEV_ELEMENT_DESC* element_desc =
        basic_info->get_element_desc(static_cast<DEV_ELEMENT_ENUM>(l_split_io_element));
    return element_desc != nullptr && element_desc->is_valid_int_enum(l_split_io_item) &&
           element_desc->get_int_data(l_split_io_item) > 0;
}

// Takes vante_max_toggle_rate as the process's maximum toggle rate when its whole text (blanks
// around it allowed) is one finite number above 0. Any other value keeps the maximum: a negative,
// zero or non-finite bound would break the records' range rules.
void l_read_max_toggle_rate() {
    const char* text = cfg_get_value("vante_max_toggle_rate");
    if (text == nullptr || text[0] == '\0')
        return;
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    bool scanned = end != text;
    if (scanned) {
        while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')
            ++end;
        scanned = *end == '\0';
    }
    // set_max_toggle_rate takes only a finite value above 0.
    if (!scanned || !VANTE_OUTPUT_SIGNAL_DATA::set_max_toggle_rate(value))
        vante_debug_print("Ignoring vante_max_toggle_rate \"%s\": not a finite number above 0",
                          text);
}

// Gives a terminal the next id of a range.
void l_add_oterm_id(VANTE_SA_DATA_IMPL* impl, const CDB_ATOM_OTERM* oterm, unsigned* next_id,
                    bool check) {
    if (check &&
        impl->m_output_signal_to_int_map->find(oterm) != impl->m_output_signal_to_int_map->end())
        VANTE_INTERNAL_ERROR(
            "m_output_signal_to_int_map->find(oterm) == m_output_signal_to_int_map->end()");
    impl->m_output_signal_to_int_map->insert(oterm, *next_id);
    ++*next_id;
}

void l_raise_max_atom_id(VANTE_SA_DATA_IMPL* impl, const CDB_ATOM_NODE* atom) {
    if (atom->get_id() > impl->m_max_atom_id)
        impl->m_max_atom_id = atom->get_id();
}

// Gives every used output terminal of the netlist its id: bidirectional pad outputs first, then
// the other pad-io outputs, then everything else.
void l_load_output_signal_ids(VANTE_SA_DATA_IMPL* impl, CDB_CHIP_DB_ENTRY* chip_entry) {
    if (chip_entry == nullptr)
        VANTE_INTERNAL_ERROR("chip_entry != NULL");
    impl->m_atom_netlist = chip_entry->get_atom_netlist();
    if (impl->m_atom_netlist == nullptr)
        VANTE_INTERNAL_ERROR("m_atom_netlist != NULL");
    impl->m_max_atom_id = 0;
    impl->m_num_bidir_padio_output_signals = 0;
    impl->m_output_signal_to_int_map = l_new_tracked<OTERM_ID_MAP>();
    if (impl->m_output_signal_to_int_map == nullptr)
        VANTE_INTERNAL_ERROR("m_output_signal_to_int_map != NULL");

    const bool check = !l_customer_release();
    const CDB_ATOM_NETLIST* netlist = impl->m_atom_netlist;
    unsigned next_id = 0;
    for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        if (atom == nullptr || !atom->is_bidir_io())
            continue;
        l_raise_max_atom_id(impl, atom);
        for (auto term = atom->begin_oterm(); term != atom->end_oterm(); ++term)
            if ((*term)->get_any_usage_as() == l_padio_port_type)
                l_add_oterm_id(impl, *term, &next_id, check);
    }
    impl->m_num_bidir_padio_output_signals = next_id;

    for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        if (atom == nullptr || !atom->is_io() || atom->is_bidir_io())
            continue;
        l_raise_max_atom_id(impl, atom);
        for (auto term = atom->begin_oterm(); term != atom->end_oterm(); ++term)
            if ((*term)->get_any_usage_as() == l_padio_port_type)
                l_add_oterm_id(impl, *term, &next_id, check);
    }
    impl->m_num_io_padio_output_signals = next_id;

    for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        if (atom == nullptr)
            continue;
        l_raise_max_atom_id(impl, atom);
        for (auto term = atom->begin_oterm(); term != atom->end_oterm(); ++term)
            if (!(atom->is_io() && (*term)->get_any_usage_as() == l_padio_port_type))
                l_add_oterm_id(impl, *term, &next_id, check);
    }
    impl->m_output_signal_id_array_size = next_id;

    if (!check)
        return;
    for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        if (atom == nullptr)
            continue;
        for (auto term = atom->begin_oterm(); term != atom->end_oterm(); ++term)
            if (impl->m_output_signal_to_int_map->find(*term) ==
                impl->m_output_signal_to_int_map->end())
                VANTE_INTERNAL_ERROR(
                    "m_output_signal_to_int_map->find(oterm) != m_output_signal_to_int_map->end()");
    }
}

// The id of a terminal in the output map; false when it has none.
bool l_find_output_signal_id(const VANTE_SA_DATA_IMPL* impl, const CDB_ATOM_OTERM* oterm,
                             unsigned* output_signal_id) {
    if (oterm == nullptr)
        VANTE_INTERNAL_ERROR("oterm != NULL");
    if (impl->m_output_signal_to_int_map == nullptr)
        VANTE_INTERNAL_ERROR("m_impl->m_output_signal_to_int_map != NULL");
    auto it = impl->m_output_signal_to_int_map->find(oterm);
    if (it == impl->m_output_signal_to_int_map->end())
        return false;
    *output_signal_id = it->second;
    return true;
}

// The record of a terminal that must have one.
const VANTE_OUTPUT_SIGNAL_DATA* l_required_record(const VANTE_SA_DATA* sa_data,
                                                  const CDB_ATOM_OTERM* oterm) {
    const VANTE_OUTPUT_SIGNAL_DATA* output_signal_data = sa_data->get_output_signal_data(oterm);
    if (output_signal_data == nullptr)
        VANTE_INTERNAL_ERROR("output_signal_data != NULL");
    return output_signal_data;
}

// Calls fn on every record of ids 0 to N-1, then on every bidirectional record; each must exist.
// Stops when fn returns false, and returns whether it never did.
template <class IMPL, class FN> bool l_for_each_id_record(IMPL* impl, FN fn) {
    for (unsigned id = 0; id < impl->m_output_signal_id_array_size; ++id) {
        auto* output_signal_data = impl->m_output_signal_data_vec[id];
        if (output_signal_data == nullptr)
            VANTE_INTERNAL_ERROR("output_signal_data != NULL");
        if (!fn(output_signal_data))
            return false;
    }
    for (auto* output_signal_data : impl->m_bidir_padio_signal_with_oe_high_vec) {
        if (output_signal_data == nullptr)
            VANTE_INTERNAL_ERROR("output_signal_data != NULL");
        if (!fn(output_signal_data))
            return false;
    }
    return true;
}

// A new record in its initial state; internal error `text` when it cannot be made.
VANTE_OUTPUT_SIGNAL_DATA* l_new_record(const char* text) {
    VANTE_OUTPUT_SIGNAL_DATA* output_signal_data = new (VANTE_MEM_TAG) VANTE_OUTPUT_SIGNAL_DATA;
    if (output_signal_data == nullptr)
        MSG_INTERNAL_ERROR::report(text, VANTE_MODULE_TAG, VANTE_SOURCE_PATH, __LINE__);
    return output_signal_data;
}

// Copies the values and source flags of one record into another.
void l_copy_record(VANTE_OUTPUT_SIGNAL_DATA* dst, const VANTE_OUTPUT_SIGNAL_DATA* src) {
    dst->copy_toggle_rate_flag_values(src);
    dst->copy_static_probability_flag_values(src);
    dst->set_toggle_rate(src->get_toggle_rate());
    dst->set_static_probability(src->get_static_probability());
}

void l_copy_records(RECORD_VEC* dst_vec, const RECORD_VEC& src_vec) {
    for (size_t id = 0; id < dst_vec->size(); ++id) {
        const VANTE_OUTPUT_SIGNAL_DATA* src_output_signal_data =
            id < src_vec.size() ? src_vec[id] : nullptr;
        if (src_output_signal_data == nullptr)
            VANTE_INTERNAL_ERROR("src_output_signal_data != NULL");
        VANTE_OUTPUT_SIGNAL_DATA* dst_output_signal_data = (*dst_vec)[id];
        if (dst_output_signal_data == nullptr)
            VANTE_INTERNAL_ERROR("dst_output_signal_data != NULL");
        l_copy_record(dst_output_signal_data, src_output_signal_data);
    }
}

void l_clear_records(const RECORD_VEC& records) {
    for (VANTE_OUTPUT_SIGNAL_DATA* output_signal_data : records) {
        if (output_signal_data == nullptr)
            continue;
        output_signal_data->clear_flag_values();
        output_signal_data->set_toggle_rate(POWER_FLOAT_OPEN);
        output_signal_data->set_static_probability(POWER_FLOAT_OPEN);
    }
}

// Divides the simulation values of one record that were summed over a file set of two or more
// files by the set's size.
void l_average_record(VANTE_OUTPUT_SIGNAL_DATA* output_signal_data,
                      const VANTE_INPUT_FILE_MANAGER* input_file_manager) {
    const u16 sp_file_set_id = output_signal_data->get_sp_file_set_id();
    if (sp_file_set_id != 0) {
        const u16 size = input_file_manager->get_file_set_size(sp_file_set_id);
        if (size >= 2 && output_signal_data->get_flag_value(STATIC_PROBABILITY_FROM_SIMULATION))
            output_signal_data->set_static_probability(
                output_signal_data->get_static_probability() / static_cast<float>(size));
    }
    const u16 tr_file_set_id = output_signal_data->get_tr_file_set_id();
    if (tr_file_set_id != 0) {
        const u16 size = input_file_manager->get_file_set_size(tr_file_set_id);
        if (size >= 2 && output_signal_data->get_flag_value(TOGGLE_RATE_FROM_SIMULATION))
            output_signal_data->set_toggle_rate(output_signal_data->get_toggle_rate() /
                                                static_cast<float>(size));
    }
}

} // namespace

VANTE_SA_DATA::VANTE_SA_DATA(CDB_CHIP_DB_ENTRY* chip_entry,
                             HDB_ACTION_PT_INSTANCE* hdb_action_pt_inst)
    : m_impl(nullptr) {
    if (chip_entry == nullptr)
        VANTE_INTERNAL_ERROR("chip_entry != NULL");
    if (hdb_action_pt_inst == nullptr)
        VANTE_INTERNAL_ERROR("hdb_action_pt_inst != NULL");
    VANTE_SA_DATA_IMPL_GUARD guard;
    VANTE_SA_DATA_IMPL* impl = guard.get();
    impl->m_chip_db_entry = chip_entry;
    impl->m_hdb_action_pt_inst = hdb_action_pt_inst;

    if (l_family_has_split_io_atom()) {
        impl->m_family_has_split_io_atom = true;
        vante_debug_print("Family has split IO atom");
    }
    l_load_output_signal_ids(impl, chip_entry);

    impl->m_output_signal_data_vec.assign(impl->m_output_signal_id_array_size, nullptr);
    impl->m_bidir_padio_signal_with_oe_high_vec.assign(impl->m_num_bidir_padio_output_signals,
                                                       nullptr);
    for (VANTE_OUTPUT_SIGNAL_DATA*& slot : impl->m_output_signal_data_vec)
        slot = l_new_record("m_output_signal_data_vec[id] != NULL");
    for (VANTE_OUTPUT_SIGNAL_DATA*& slot : impl->m_bidir_padio_signal_with_oe_high_vec)
        slot = l_new_record("m_bidir_padio_signal_with_oe_high_vec[id] != NULL");

    l_read_max_toggle_rate();
    m_impl = guard.release();
}

VANTE_SA_DATA::VANTE_SA_DATA(HDB_ACTION_PT_INSTANCE* hdb_action_pt_inst) : m_impl(nullptr) {
    if (hdb_action_pt_inst == nullptr)
        VANTE_INTERNAL_ERROR("hdb_action_pt_inst != NULL");
    VANTE_SA_DATA_IMPL_GUARD guard;
    VANTE_SA_DATA_IMPL* impl = guard.get();
    impl->m_hdb_action_pt_inst = hdb_action_pt_inst;

    const HDB_NAME_MGR* hdb_name_mgr = hdb_get_current_name_mgr();
    if (hdb_name_mgr == nullptr)
        VANTE_INTERNAL_ERROR("hdb_name_mgr != NULL");
    impl->m_output_signal_data_vec.assign(hdb_name_mgr->get_next_iname_id(), nullptr);

    l_read_max_toggle_rate();
    m_impl = guard.release();
}

VANTE_SA_DATA::~VANTE_SA_DATA() {
    for (const VANTE_OUTPUT_SIGNAL_DATA* record : m_impl->m_bidir_padio_signal_with_oe_high_vec)
        if (record == nullptr)
            VANTE_INTERNAL_ERROR("m_bidir_padio_signal_with_oe_high_vec[id] != NULL");
    l_destroy_impl(m_impl);
}

VANTE_SA_DATA* VANTE_SA_DATA::clone_empty() const {
    VANTE_SA_DATA* sa_data = m_impl->m_chip_db_entry != nullptr
                                 ? new (VANTE_MEM_TAG) VANTE_SA_DATA(m_impl->m_chip_db_entry,
                                                                     m_impl->m_hdb_action_pt_inst)
                                 : new (VANTE_MEM_TAG) VANTE_SA_DATA(m_impl->m_hdb_action_pt_inst);
    if (sa_data == nullptr)
        VANTE_INTERNAL_ERROR("sa_data != NULL");
    sa_data->clear();
    return sa_data;
}

void VANTE_SA_DATA::copy(VANTE_SA_DATA* src) {
    if (src == nullptr)
        VANTE_INTERNAL_ERROR("src_signal_data != NULL");
    l_copy_records(&m_impl->m_output_signal_data_vec, src->m_impl->m_output_signal_data_vec);
    l_copy_records(&m_impl->m_bidir_padio_signal_with_oe_high_vec,
                   src->m_impl->m_bidir_padio_signal_with_oe_high_vec);
}

void VANTE_SA_DATA::clear() {
    l_clear_records(m_impl->m_output_signal_data_vec);
    l_clear_records(m_impl->m_bidir_padio_signal_with_oe_high_vec);
}

bool VANTE_SA_DATA::get_family_has_split_io_atom() const {
    return m_impl->m_family_has_split_io_atom;
}

CDB_CHIP_DB_ENTRY* VANTE_SA_DATA::get_chip_db_entry() const {
    return m_impl->m_chip_db_entry;
}

CDB_ATOM_NETLIST* VANTE_SA_DATA::get_atom_netlist() const {
    return m_impl->m_atom_netlist;
}

HDB_ACTION_PT_INSTANCE* VANTE_SA_DATA::get_action_pt_instance() const {
    return m_impl->m_hdb_action_pt_inst;
}

unsigned VANTE_SA_DATA::get_max_atom_id() const {
    return m_impl->m_max_atom_id;
}

unsigned VANTE_SA_DATA::get_output_signal_id_array_size() const {
    return m_impl->m_output_signal_id_array_size;
}

unsigned VANTE_SA_DATA::get_num_bidir_padio_output_signals() const {
    return m_impl->m_num_bidir_padio_output_signals;
}

unsigned VANTE_SA_DATA::get_num_io_padio_output_signals() const {
    return m_impl->m_num_io_padio_output_signals;
}

unsigned VANTE_SA_DATA::get_input_signal_id_array_size() const {
    return m_impl->m_input_signal_id_array_size;
}

VANTE_INPUT_FILE_MANAGER* VANTE_SA_DATA::get_input_file_manager() const {
    return m_impl->m_input_file_manager;
}

void VANTE_SA_DATA::set_input_file_manager(VANTE_INPUT_FILE_MANAGER* input_file_manager) {
    // The store owns what was attached before; replacing it must not leak it.
    if (m_impl->m_input_file_manager != input_file_manager)
        delete m_impl->m_input_file_manager;
    m_impl->m_input_file_manager = input_file_manager;
}

float VANTE_SA_DATA::get_toggle_percentage() const {
    return m_impl->m_toggle_percentage;
}

void VANTE_SA_DATA::set_toggle_percentage(float toggle_percentage) {
    if (!l_is_percentage(toggle_percentage))
        VANTE_INTERNAL_ERROR("(toggle_percentage == POWER_FLOAT_OPEN) || ((toggle_percentage >= "
                             "0.0) && (toggle_percentage <= 100.0))");
    m_impl->m_toggle_percentage = toggle_percentage;
}

float VANTE_SA_DATA::get_percentage_of_time_signals_spent_in_unknown_state() const {
    return m_impl->m_unknown_percentage;
}

void VANTE_SA_DATA::set_percentage_of_time_signals_spent_in_unknown_state(float percentage) {
    if (!l_is_percentage(percentage))
        VANTE_INTERNAL_ERROR(
            "(percentage == POWER_FLOAT_OPEN) || ((percentage >= 0.0) && (percentage <= 100.0))");
    m_impl->m_unknown_percentage = percentage;
}

bool VANTE_SA_DATA::get_unique_id_for_output_signal(CDB_ATOM_OTERM* oterm,
                                                    unsigned* output_signal_id_ptr) const {
    if (oterm == nullptr)
        VANTE_INTERNAL_ERROR("oterm != NULL");
    if (output_signal_id_ptr == nullptr)
        VANTE_INTERNAL_ERROR("output_signal_id_ptr != NULL");
    return l_find_output_signal_id(m_impl, oterm, output_signal_id_ptr);
}

VANTE_OUTPUT_SIGNAL_DATA* VANTE_SA_DATA::get_output_signal_data(CDB_ATOM_OTERM* oterm) const {
    unsigned output_signal_id = 0;
    if (!l_find_output_signal_id(m_impl, oterm, &output_signal_id))
        return nullptr;
    VANTE_INTERNAL_CHECK(output_signal_id < m_impl->m_output_signal_data_vec.size());
    return m_impl->m_output_signal_data_vec[output_signal_id];
}

VANTE_OUTPUT_SIGNAL_DATA* VANTE_SA_DATA::get_output_signal_data(unsigned output_signal_id,
                                                                bool create) {
    RECORD_VEC& records = m_impl->m_output_signal_data_vec;
    if (create && output_signal_id >= records.size() && m_impl->m_chip_db_entry == nullptr) {
        // Instance names may be made after a name-only store: take every id the hierarchy has
        // given out by now.
        const HDB_NAME_MGR* hdb_name_mgr = hdb_get_current_name_mgr();
        if (hdb_name_mgr != nullptr && output_signal_id < hdb_name_mgr->get_next_iname_id())
            records.resize(hdb_name_mgr->get_next_iname_id(), nullptr);
    }
    if (output_signal_id >= records.size())
        return nullptr;
    VANTE_OUTPUT_SIGNAL_DATA*& slot = records[output_signal_id];
    if (slot == nullptr && create)
        slot = l_new_record("output_signal_data != NULL");
    return slot;
}

VANTE_OUTPUT_SIGNAL_DATA*
VANTE_SA_DATA::get_bidir_padio_output_signal_data(CDB_ATOM_OTERM* oterm, bool oe_high) const {
    unsigned output_signal_id = 0;
    if (!l_find_output_signal_id(m_impl, oterm, &output_signal_id))
        return nullptr;
    if (oe_high) {
        VANTE_INTERNAL_CHECK(output_signal_id <
                             m_impl->m_bidir_padio_signal_with_oe_high_vec.size());
        return m_impl->m_bidir_padio_signal_with_oe_high_vec[output_signal_id];
    }
    VANTE_INTERNAL_CHECK(output_signal_id < m_impl->m_output_signal_data_vec.size());
    return m_impl->m_output_signal_data_vec[output_signal_id];
}

VANTE_OUTPUT_SIGNAL_DATA*
VANTE_SA_DATA::get_bidir_padio_output_signal_data(unsigned output_signal_id, bool oe_high) const {
    const RECORD_VEC& records =
        oe_high ? m_impl->m_bidir_padio_signal_with_oe_high_vec : m_impl->m_output_signal_data_vec;
    return output_signal_id < records.size() ? records[output_signal_id] : nullptr;
}

void VANTE_SA_DATA::alloc_and_load_input_signal_to_int_map() {
    if (m_impl->m_atom_netlist == nullptr)
        VANTE_INTERNAL_ERROR("m_impl->m_atom_netlist != NULL");
    if (m_impl->m_input_signal_to_int_map != nullptr)
        return;
    m_impl->m_input_signal_to_int_map = l_new_tracked<ITERM_ID_MAP>();
    if (m_impl->m_input_signal_to_int_map == nullptr)
        VANTE_INTERNAL_ERROR("m_impl->m_input_signal_to_int_map != NULL");
    m_impl->m_input_signal_id_array_size = 0;
    const CDB_ATOM_NETLIST* netlist = m_impl->m_atom_netlist;
    for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        if (atom == nullptr)
            continue;
        for (auto term = atom->begin_iterm(); term != atom->end_iterm(); ++term)
            if (cdb_is_connected(*term))
                m_impl->m_input_signal_to_int_map->insert(*term,
                                                          m_impl->m_input_signal_id_array_size++);
    }
}

void VANTE_SA_DATA::free_input_signal_to_int_map() {
    l_delete_tracked(m_impl->m_input_signal_to_int_map);
    m_impl->m_input_signal_to_int_map = nullptr;
    m_impl->m_input_signal_id_array_size = 0;
}

bool VANTE_SA_DATA::get_unique_id_for_input_signal(CDB_ATOM_ITERM* iterm,
                                                   unsigned* input_signal_id_ptr) const {
    if (iterm == nullptr)
        VANTE_INTERNAL_ERROR("iterm != NULL");
    if (input_signal_id_ptr == nullptr)
        VANTE_INTERNAL_ERROR("input_signal_id_ptr != NULL");
    if (m_impl->m_input_signal_to_int_map == nullptr)
        return false;
    auto it = m_impl->m_input_signal_to_int_map->find(iterm);
    if (it == m_impl->m_input_signal_to_int_map->end())
        return false;
    *input_signal_id_ptr = it->second;
    return true;
}

float VANTE_SA_DATA::get_toggle_rate_of_term(CDB_ATOM_OTERM* oterm) const {
    if (!vante_is_valid_power_term(oterm, false))
        return 0.0f;
    const float result = l_required_record(this, oterm)->get_toggle_rate();
    VANTE_INTERNAL_CHECK(result >= 0);
    return result;
}

float VANTE_SA_DATA::get_toggle_rate_of_term(CDB_ATOM_ITERM* iterm) const {
    if (!vante_is_valid_power_term(iterm))
        return 0.0f;
    const CDB_ATOM_OTERM* oterm = iterm->get_source();
    VANTE_INTERNAL_CHECK(::cdb_is_connected(oterm));
    const float result = l_required_record(this, oterm)->get_toggle_rate();
    VANTE_INTERNAL_CHECK(result >= 0);
    return result;
}

float VANTE_SA_DATA::get_static_prob_of_term(CDB_ATOM_OTERM* oterm) const {
    if (!vante_is_valid_power_term(oterm, false)) {
        if (l_customer_release())
            return 1.0f;
        VANTE_INTERNAL_ERROR("::vante_is_valid_power_term(oterm)");
    }
    const float result = l_required_record(this, oterm)->get_static_probability();
    if (!l_is_probability(result))
        VANTE_INTERNAL_ERROR("result >=0 && result <= 1");
    return result;
}

float VANTE_SA_DATA::get_static_prob_of_term(CDB_ATOM_ITERM* iterm) const {
    if (!::cdb_is_connected(iterm)) {
        if (l_customer_release())
            return 1.0f;
        VANTE_INTERNAL_ERROR("::cdb_is_connected(iterm)");
    }
    const CDB_ATOM_OTERM* oterm = iterm->get_source();
    // A connected input without a driver is tied to a constant; a tie to logic 0 is inverted.
    if (oterm == nullptr)
        return iterm->is_inverted() ? 0.0f : 1.0f;
    VANTE_INTERNAL_CHECK(::cdb_is_connected(oterm));
    float result = l_required_record(this, oterm)->get_static_probability();
    if (iterm->is_inverted())
        result = 1.0f - result;
    if (!l_is_probability(result))
        VANTE_INTERNAL_ERROR("result >=0 && result <= 1");
    return result;
}

float VANTE_SA_DATA::get_static_prob_term_is_active(CDB_ATOM_ITERM* iterm) const {
    if (iterm == nullptr) {
        if (l_customer_release())
            return 1.0f;
        VANTE_INTERNAL_ERROR("iterm != 0LL");
    }
    const CDB_ATOM_NODE* cdb_atom = iterm->get_my_node();
    if (cdb_atom == nullptr)
        VANTE_INTERNAL_ERROR("cdb_atom != NULL");
    float rval = get_static_prob_of_term(iterm);
    if (!cdb_atom->is_input_port_active_high(iterm->get_any_usage_as()))
        rval = 1.0f - rval;
    if (!l_is_probability(rval))
        VANTE_INTERNAL_ERROR("rval >=0 && rval <= 1");
    return rval;
}

void VANTE_SA_DATA::average_all_simulation_file_signal_activities() {
    const VANTE_INPUT_FILE_MANAGER* input_file_manager = m_impl->m_input_file_manager;
    if (input_file_manager == nullptr)
        VANTE_INTERNAL_ERROR("m_impl->m_input_file_manager != 0");
    for (VANTE_OUTPUT_SIGNAL_DATA* output_signal_data : m_impl->m_output_signal_data_vec)
        if (output_signal_data != nullptr)
            l_average_record(output_signal_data, input_file_manager);
    for (VANTE_OUTPUT_SIGNAL_DATA* output_signal_data :
         m_impl->m_bidir_padio_signal_with_oe_high_vec)
        if (output_signal_data != nullptr)
            l_average_record(output_signal_data, input_file_manager);
}

bool VANTE_SA_DATA::check_all_sa_data_flag_values() const {
    return l_for_each_id_record(m_impl, [](const VANTE_OUTPUT_SIGNAL_DATA* output_signal_data) {
        return output_signal_data->check_flag_values();
    });
}

void VANTE_SA_DATA::clear_soft_signal_activity_data() {
    l_for_each_id_record(m_impl, [](VANTE_OUTPUT_SIGNAL_DATA* output_signal_data) {
        output_signal_data->clear_soft_signal_activity_data();
        return true;
    });
}

// ---- The queries for a store held without const

VANTE_SA_DATA* VANTE_SA_DATA::clone_empty() {
    return static_cast<const VANTE_SA_DATA*>(this)->clone_empty();
}

bool VANTE_SA_DATA::get_family_has_split_io_atom() {
    return static_cast<const VANTE_SA_DATA*>(this)->get_family_has_split_io_atom();
}

CDB_CHIP_DB_ENTRY* VANTE_SA_DATA::get_chip_db_entry() {
    return static_cast<const VANTE_SA_DATA*>(this)->get_chip_db_entry();
}

CDB_ATOM_NETLIST* VANTE_SA_DATA::get_atom_netlist() {
    return static_cast<const VANTE_SA_DATA*>(this)->get_atom_netlist();
}

HDB_ACTION_PT_INSTANCE* VANTE_SA_DATA::get_action_pt_instance() {
    return static_cast<const VANTE_SA_DATA*>(this)->get_action_pt_instance();
}

unsigned VANTE_SA_DATA::get_max_atom_id() {
    return static_cast<const VANTE_SA_DATA*>(this)->get_max_atom_id();
}

unsigned VANTE_SA_DATA::get_output_signal_id_array_size() {
    return static_cast<const VANTE_SA_DATA*>(this)->get_output_signal_id_array_size();
}

unsigned VANTE_SA_DATA::get_num_bidir_padio_output_signals() {
    return static_cast<const VANTE_SA_DATA*>(this)->get_num_bidir_padio_output_signals();
}

unsigned VANTE_SA_DATA::get_num_io_padio_output_signals() {
    return static_cast<const VANTE_SA_DATA*>(this)->get_num_io_padio_output_signals();
}

unsigned VANTE_SA_DATA::get_input_signal_id_array_size() {
    return static_cast<const VANTE_SA_DATA*>(this)->get_input_signal_id_array_size();
}

VANTE_INPUT_FILE_MANAGER* VANTE_SA_DATA::get_input_file_manager() {
    return static_cast<const VANTE_SA_DATA*>(this)->get_input_file_manager();
}

float VANTE_SA_DATA::get_toggle_percentage() {
    return static_cast<const VANTE_SA_DATA*>(this)->get_toggle_percentage();
}

float VANTE_SA_DATA::get_percentage_of_time_signals_spent_in_unknown_state() {
    return static_cast<const VANTE_SA_DATA*>(this)->get_percentage_of_time_signals_spent_in_unknown_state();
}

bool VANTE_SA_DATA::get_unique_id_for_output_signal(CDB_ATOM_OTERM* oterm, unsigned* output_signal_id_ptr) {
    return static_cast<const VANTE_SA_DATA*>(this)->get_unique_id_for_output_signal(oterm, output_signal_id_ptr);
}

VANTE_OUTPUT_SIGNAL_DATA* VANTE_SA_DATA::get_output_signal_data(CDB_ATOM_OTERM* oterm) {
    return static_cast<const VANTE_SA_DATA*>(this)->get_output_signal_data(oterm);
}

VANTE_OUTPUT_SIGNAL_DATA* VANTE_SA_DATA::get_bidir_padio_output_signal_data(CDB_ATOM_OTERM* oterm, bool oe_high) {
    return static_cast<const VANTE_SA_DATA*>(this)->get_bidir_padio_output_signal_data(oterm, oe_high);
}

VANTE_OUTPUT_SIGNAL_DATA* VANTE_SA_DATA::get_bidir_padio_output_signal_data(unsigned output_signal_id, bool oe_high) {
    return static_cast<const VANTE_SA_DATA*>(this)->get_bidir_padio_output_signal_data(output_signal_id, oe_high);
}

bool VANTE_SA_DATA::get_unique_id_for_input_signal(CDB_ATOM_ITERM* iterm, unsigned* input_signal_id_ptr) {
    return static_cast<const VANTE_SA_DATA*>(this)->get_unique_id_for_input_signal(iterm, input_signal_id_ptr);
}

float VANTE_SA_DATA::get_toggle_rate_of_term(CDB_ATOM_OTERM* oterm) {
    return static_cast<const VANTE_SA_DATA*>(this)->get_toggle_rate_of_term(oterm);
}

float VANTE_SA_DATA::get_toggle_rate_of_term(CDB_ATOM_ITERM* iterm) {
    return static_cast<const VANTE_SA_DATA*>(this)->get_toggle_rate_of_term(iterm);
}

float VANTE_SA_DATA::get_static_prob_of_term(CDB_ATOM_OTERM* oterm) {
    return static_cast<const VANTE_SA_DATA*>(this)->get_static_prob_of_term(oterm);
}

float VANTE_SA_DATA::get_static_prob_of_term(CDB_ATOM_ITERM* iterm) {
    return static_cast<const VANTE_SA_DATA*>(this)->get_static_prob_of_term(iterm);
}

float VANTE_SA_DATA::get_static_prob_term_is_active(CDB_ATOM_ITERM* iterm) {
    return static_cast<const VANTE_SA_DATA*>(this)->get_static_prob_term_is_active(iterm);
}

bool VANTE_SA_DATA::check_all_sa_data_flag_values() {
    return static_cast<const VANTE_SA_DATA*>(this)->check_all_sa_data_flag_values();
}
