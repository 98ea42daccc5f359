// The activity store. Terminals map to ids through two flat tables keyed by (node id, port type,
// index); records are reached by id through vectors, and a netlist store makes its records in one
// block. The implementation record, the maps and the records live on the tracked allocator under
// this file's tag. Outside a customer release the
// id loader checks that every used output terminal gets exactly one id. The constructors free what
// they made when an internal error leaves them, so a failed build leaves nothing behind.
#include "power/vante/vante_sa_data.h"

#include <algorithm>
#include <cstdint>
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

// Terminal-to-id map of the store: flat open addressing with linear probing over a slot array
// whose size is a power of two. A terminal's key is (node id, port type, index); two keys are
// equal when node id, port type and index are, and must then be one terminal. Each node owns a run
// of `m_spread` slots starting at node id x spread (wrapping at the end), and its terminals take
// the run's slots by a mix of port type and index: terminals of neighbouring nodes stay
// neighbours, so a walk in node order (a file written or read in hierarchy order) touches the
// slots in order instead of at random. The table keeps at most two thirds of its slots in use and
// gives each node at least as many slots as the netlist has terminals per node. Slots live on the
// tracked allocator under this file's tag.
template <class TERM> class VANTE_TERM_ID_MAP {
public:
    // The parts of a terminal's key that place it.
    struct KEY {
        unsigned m_node_id; // node id
        unsigned m_term;    // mix of port type and index
    };

    VANTE_TERM_ID_MAP() = default;
    ~VANTE_TERM_ID_MAP() { mem_free_wrapper(m_slots, VANTE_MODULE_TAG); }
    VANTE_TERM_ID_MAP(const VANTE_TERM_ID_MAP&) = delete;
    VANTE_TERM_ID_MAP& operator=(const VANTE_TERM_ID_MAP&) = delete;

    static KEY key(const TERM* term) {
        const unsigned port_type = static_cast<unsigned>(term->get_any_usage_as());
        const unsigned index = static_cast<unsigned>(term->get_index());
        return KEY{term->get_my_node()->get_id(), port_type * 0x9E3779B1u ^ index * 0x85EBCA6Bu};
    }

    // Room for n terminals of nodes with ids up to max_node_id without growing; false when the
    // slots cannot be allocated.
    bool reserve(size_t n, unsigned max_node_id) {
        if (max_node_id > m_max_node_id)
            m_max_node_id = max_node_id;
        // Two slots per node id, unless the ids are far sparser than the terminals.
        const size_t by_nodes = 2 * (static_cast<size_t>(m_max_node_id) + 1);
        const size_t wanted = std::max(n + n / 2 + 1, std::min(by_nodes, 8 * n + 16));
        size_t capacity = 16;
        while (capacity < wanted)
            capacity *= 2;
        return capacity <= m_mask + 1 ? true : rehash(capacity);
    }
    // The id of a terminal, or null when it has none.
    const unsigned* find(const TERM* term) const { return find(term, key(term)); }
    const unsigned* find(const TERM* term, KEY term_key) const {
        if (m_slots == nullptr)
            return nullptr;
        const uint32_t tag = l_tag(term_key);
        for (size_t at = bucket(term_key);; at = (at + 1) & m_mask) {
            const SLOT& slot = m_slots[at];
            if (slot.m_term == term)
                return &slot.m_id;
            if (slot.m_term == nullptr)
                return nullptr;
            if (slot.m_tag == tag && l_same_key(slot.m_term, term))
                VANTE_INTERNAL_ERROR("a == b");
        }
    }
    // Enters a terminal that has no id yet; false when the slots cannot grow.
    bool insert(const TERM* term, unsigned id) { return insert(term, key(term), id); }
    bool insert(const TERM* term, KEY term_key, unsigned id) {
        if (!make_room(term_key))
            return false;
        place(SLOT{term, id, l_tag(term_key)}, term_key);
        ++m_size;
        return true;
    }
    // As insert, checking on the way that the terminal has no id yet: the probe that places it
    // meets every slot a find of it would, so a terminal entered before is the internal error
    // `entered_text` and another terminal of the same key "a == b", as a find would report it.
    bool insert_checked(const TERM* term, KEY term_key, unsigned id, const char* entered_text) {
        if (!make_room(term_key))
            return false;
        const uint32_t tag = l_tag(term_key);
        size_t at = bucket(term_key);
        for (; m_slots[at].m_term != nullptr; at = (at + 1) & m_mask) {
            const SLOT& slot = m_slots[at];
            if (slot.m_term == term)
                VANTE_INTERNAL_ERROR(entered_text);
            if (slot.m_tag == tag && l_same_key(slot.m_term, term))
                VANTE_INTERNAL_ERROR("a == b");
        }
        m_slots[at] = SLOT{term, id, tag};
        ++m_size;
        return true;
    }

private:
    struct SLOT {
        const TERM* m_term; // null for a free slot
        unsigned m_id;      // the terminal's id
        uint32_t m_tag;     // mix of the whole key, compared before the key itself
    };

    static uint32_t l_tag(KEY term_key) { return term_key.m_node_id * 0xC2B2AE35u ^ term_key.m_term; }
    static bool l_same_key(const TERM* a, const TERM* b) {
        return a->get_my_node()->get_id() == b->get_my_node()->get_id() &&
               a->get_any_usage_as() == b->get_any_usage_as() && a->get_index() == b->get_index();
    }

    size_t bucket(KEY term_key) const {
        return (static_cast<size_t>(term_key.m_node_id) * m_spread +
                (term_key.m_term >> 16) % m_spread) &
               m_mask;
    }

    // Room for one more terminal, keeping at most two thirds of the slots in use.
    bool make_room(KEY term_key) {
        if (term_key.m_node_id > m_max_node_id)
            m_max_node_id = term_key.m_node_id;
        return (m_size + 1) * 3 <= (m_mask + 1) * 2 ||
               rehash(m_slots == nullptr ? 16 : (m_mask + 1) * 2);
    }

    void place(SLOT slot, KEY term_key) {
        size_t at = bucket(term_key);
        while (m_slots[at].m_term != nullptr)
            at = (at + 1) & m_mask;
        m_slots[at] = slot;
    }

    bool rehash(size_t capacity) {
        SLOT* slots = static_cast<SLOT*>(
            mem_malloc_wrapper(capacity * sizeof(SLOT), VANTE_MODULE_TAG, VANTE_MEM_TAG));
        if (slots == nullptr)
            return false;
        for (size_t i = 0; i < capacity; ++i)
            slots[i] = SLOT{nullptr, 0, 0};
        SLOT* old_slots = m_slots;
        const size_t old_capacity = old_slots == nullptr ? 0 : m_mask + 1;
        m_slots = slots;
        m_mask = capacity - 1;
        m_spread = capacity / (static_cast<size_t>(m_max_node_id) + 1);
        if (m_spread == 0)
            m_spread = 1;
        for (size_t i = 0; i < old_capacity; ++i)
            if (old_slots[i].m_term != nullptr)
                place(old_slots[i], key(old_slots[i].m_term));
        mem_free_wrapper(old_slots, VANTE_MODULE_TAG);
        return true;
    }

    SLOT* m_slots = nullptr;      // owned; null until the first insert or reserve
    size_t m_mask = 0;            // slot count - 1 once slots exist
    size_t m_spread = 1;          // slots per node id
    size_t m_size = 0;            // terminals entered
    unsigned m_max_node_id = 0;   // largest node id entered or reserved for
};

typedef VANTE_TERM_ID_MAP<CDB_ATOM_OTERM> OTERM_ID_MAP;
typedef VANTE_TERM_ID_MAP<CDB_ATOM_ITERM> ITERM_ID_MAP;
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
    VANTE_OUTPUT_SIGNAL_DATA* m_record_block = nullptr; // owned storage of the records made at
                                                        // construction, in id order, then the
                                                        // bidirectional ones; null in name-only mode
    size_t m_records_in_block = 0;                      // records constructed in it so far
};

namespace {

// Deletes a store's implementation with everything it owns (also one half built).
void l_destroy_impl(VANTE_SA_DATA_IMPL* impl) {
    if (impl == nullptr)
        return;
    const VANTE_OUTPUT_SIGNAL_DATA* block_begin = impl->m_record_block;
    const VANTE_OUTPUT_SIGNAL_DATA* block_end = block_begin + impl->m_records_in_block;
    auto delete_record = [block_begin, block_end](VANTE_OUTPUT_SIGNAL_DATA* record) {
        if (record != nullptr && !(record >= block_begin && record < block_end))
            delete record;
    };
    for (VANTE_OUTPUT_SIGNAL_DATA* record : impl->m_output_signal_data_vec)
        delete_record(record);
    for (VANTE_OUTPUT_SIGNAL_DATA* record : impl->m_bidir_padio_signal_with_oe_high_vec)
        delete_record(record);
    for (size_t i = 0; i < impl->m_records_in_block; ++i)
        impl->m_record_block[i].~VANTE_OUTPUT_SIGNAL_DATA();
    mem_free_wrapper(impl->m_record_block, VANTE_MODULE_TAG);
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

// A used output terminal met in the pass over the netlist, with its key's mix and its range.
struct L_PENDING_OTERM {
    const CDB_ATOM_OTERM* m_oterm; // the terminal
    OTERM_ID_MAP::KEY m_key;       // its key
    unsigned m_range;              // 0: bidirectional pad-io, 1: other pad-io, 2: the rest
};

// Gives a terminal the next id of a range.
void l_add_oterm_id(VANTE_SA_DATA_IMPL* impl, const L_PENDING_OTERM& pending, unsigned* next_id,
                    bool check) {
    OTERM_ID_MAP* map = impl->m_output_signal_to_int_map;
    const bool inserted =
        check ? map->insert_checked(
                    pending.m_oterm, pending.m_key, *next_id,
                    "m_output_signal_to_int_map->find(oterm) == m_output_signal_to_int_map->end()")
              : map->insert(pending.m_oterm, pending.m_key, *next_id);
    if (!inserted)
        VANTE_INTERNAL_ERROR("m_output_signal_to_int_map != NULL");
    ++*next_id;
}

// Gives every used output terminal of the netlist its id: bidirectional pad outputs first, then
// the other pad-io outputs, then everything else. The netlist is walked once (its atoms are large
// and scattered); the three ranges are then given from the terminals gathered in that walk, in
// node-list and terminal order within each range.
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
    MEM_STL_VECTOR<L_PENDING_OTERM> pending;
    pending.reserve(static_cast<size_t>(netlist->end_node_list() - netlist->begin_node_list()));
    size_t range_sizes[3] = {0, 0, 0};
    for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        if (atom == nullptr)
            continue;
        if (atom->get_id() > impl->m_max_atom_id)
            impl->m_max_atom_id = atom->get_id();
        const bool io = atom->is_io();
        const bool bidir = atom->is_bidir_io();
        for (auto term = atom->begin_oterm(); term != atom->end_oterm(); ++term) {
            const bool padio = (*term)->get_any_usage_as() == l_padio_port_type;
            const OTERM_ID_MAP::KEY key = OTERM_ID_MAP::key(*term);
            auto add = [&](unsigned range) {
                pending.push_back(L_PENDING_OTERM{*term, key, range});
                ++range_sizes[range];
            };
            if (padio && bidir)
                add(0);
            if (padio && io && !bidir)
                add(1);
            if (!(io && padio))
                add(2);
        }
    }
    if (!impl->m_output_signal_to_int_map->reserve(pending.size(), impl->m_max_atom_id))
        VANTE_INTERNAL_ERROR("m_output_signal_to_int_map != NULL");

    unsigned next_id = 0;
    for (unsigned range = 0; range < 3; ++range) {
        if (range_sizes[range] > 0)
            for (const L_PENDING_OTERM& term : pending)
                if (term.m_range == range)
                    l_add_oterm_id(impl, term, &next_id, check);
        if (range == 0)
            impl->m_num_bidir_padio_output_signals = next_id;
        else if (range == 1)
            impl->m_num_io_padio_output_signals = next_id;
    }
    // Every used output terminal met in the walk was entered once, checked on its way in.
    impl->m_output_signal_id_array_size = next_id;
}

// The id of a terminal in the output map; false when it has none.
bool l_find_output_signal_id(const VANTE_SA_DATA_IMPL* impl, const CDB_ATOM_OTERM* oterm,
                             unsigned* output_signal_id) {
    if (oterm == nullptr)
        VANTE_INTERNAL_ERROR("oterm != NULL");
    if (impl->m_output_signal_to_int_map == nullptr)
        VANTE_INTERNAL_ERROR("m_impl->m_output_signal_to_int_map != NULL");
    const unsigned* id = impl->m_output_signal_to_int_map->find(oterm);
    if (id == nullptr)
        return false;
    *output_signal_id = *id;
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
    // The records of one store are made together in one block: a pass over the store's records
    // (a file written or read, an average) then walks memory in order.
    const size_t records = impl->m_output_signal_data_vec.size() +
                           impl->m_bidir_padio_signal_with_oe_high_vec.size();
    if (records > 0) {
        impl->m_record_block = static_cast<VANTE_OUTPUT_SIGNAL_DATA*>(mem_malloc_wrapper(
            records * sizeof(VANTE_OUTPUT_SIGNAL_DATA), VANTE_MODULE_TAG, VANTE_MEM_TAG));
        if (impl->m_record_block == nullptr)
            VANTE_INTERNAL_ERROR(impl->m_output_signal_data_vec.empty()
                                     ? "m_bidir_padio_signal_with_oe_high_vec[id] != NULL"
                                     : "m_output_signal_data_vec[id] != NULL");
    }
    for (VANTE_OUTPUT_SIGNAL_DATA*& slot : impl->m_output_signal_data_vec) {
        slot = ::new (impl->m_record_block + impl->m_records_in_block) VANTE_OUTPUT_SIGNAL_DATA;
        ++impl->m_records_in_block;
    }
    for (VANTE_OUTPUT_SIGNAL_DATA*& slot : impl->m_bidir_padio_signal_with_oe_high_vec) {
        slot = ::new (impl->m_record_block + impl->m_records_in_block) VANTE_OUTPUT_SIGNAL_DATA;
        ++impl->m_records_in_block;
    }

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
    // A new store's records are in their initial state, which is the cleared one.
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
    MEM_STL_VECTOR<const CDB_ATOM_ITERM*> inputs;
    unsigned max_node_id = 0;
    for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        if (atom == nullptr)
            continue;
        max_node_id = std::max(max_node_id, atom->get_id());
        for (auto term = atom->begin_iterm(); term != atom->end_iterm(); ++term)
            if (cdb_is_connected(*term))
                inputs.push_back(*term);
    }
    if (!m_impl->m_input_signal_to_int_map->reserve(inputs.size(), max_node_id))
        VANTE_INTERNAL_ERROR("m_impl->m_input_signal_to_int_map != NULL");
    for (const CDB_ATOM_ITERM* iterm : inputs)
        if (!m_impl->m_input_signal_to_int_map->insert(iterm,
                                                       m_impl->m_input_signal_id_array_size++))
            VANTE_INTERNAL_ERROR("m_impl->m_input_signal_to_int_map != NULL");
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
    const unsigned* id = m_impl->m_input_signal_to_int_map->find(iterm);
    if (id == nullptr)
        return false;
    *input_signal_id_ptr = *id;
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
