// The atom netlist: atoms, terminals, fan-out chains and their builders. Terminal lookups by
// (port type, index) scan the atom's few terminals; fan-out chains are singly linked through
// the inputs with a tail pointer on the source, so appending keeps connection order.
#include "hostlib_atomnetlist/cdb_atom_netlist.h"

#include "hostlib_hierarchy/hdb.h"
#include "hostlib_reports/msg.h"

#include <string>

// The do/while wrapper makes the check one statement, so it can stand before an else with its
// usual semicolon. File and line expand where the macro is used, so a report names the builder or
// query that failed.
#define HB_HOST_CHECK(cond, text)                                                                  \
    do {                                                                                           \
        if (!(cond))                                                                               \
            MSG_INTERNAL_ERROR::report(text, "HOST", __FILE__, __LINE__);                          \
    } while (0)

namespace {

// Atoms start at a cache line, so that the fields a walk reads lie in one.
const size_t l_atom_alignment = 64;

// Must run before a bit is used as a bitset position: a negative value cast to size_t becomes
// huge, and std::bitset throws on a position out of range.
bool l_is_valid_bit(CDB_ATOM_BITS_ENUM bit) {
    return static_cast<int>(bit) >= 0 && static_cast<int>(bit) < CDB_ATOM_BITS_MAX;
}

} // namespace

// ---- CDB_OTERM_DEST_ITER_OF ----------------------------------------------------------------

CDB_OTERM_DEST_ITER_OF& CDB_OTERM_DEST_ITER_OF::operator++() {
    // Advancing an iterator that is already at the end leaves it there.
    if (m_iterm != nullptr)
        m_iterm = m_iterm->get_next_fanout();
    return *this;
}

CDB_OTERM_DEST_ITER_OF CDB_OTERM_DEST_ITER_OF::operator++(int) {
    CDB_OTERM_DEST_ITER_OF before = *this;
    ++*this;
    return before;
}

// ---- terminals -----------------------------------------------------------------------------

MEM_STL_STRING CDB_ATOM_OTERM::get_string_hpath() const {
    if (m_iname != nullptr)
        return m_iname->get_short_hpath(0);
    // The node id makes this fallback unique within a netlist, but not across netlists. Index 0 of
    // port type 3 on node 12 reads "12/3/0".
    std::string text = std::to_string(m_node->get_id()) + "/" +
                       std::to_string(static_cast<int>(m_type)) + "/" + std::to_string(m_index);
    return MEM_STL_STRING(text.c_str(), text.size());
}

// Counts by walking the chain, as no count is stored; the cost grows with the fan-out, so use the
// iterators or cdb_is_connected to ask only whether there is any.
size_t CDB_ATOM_OTERM::hb_fanout_count() const {
    size_t count = 0;
    for (const CDB_ATOM_ITERM* at = m_first_fanout; at != nullptr; at = at->get_next_fanout())
        ++count;
    return count;
}

void CDB_ATOM_OTERM::hb_add_simulation_name(std::vector<std::string> units) {
    if (m_simulation_names == nullptr)
        m_simulation_names = std::make_unique<std::vector<std::vector<std::string>>>();
    m_simulation_names->push_back(std::move(units));
}

const std::vector<std::vector<std::string>>& CDB_ATOM_OTERM::hb_simulation_names() const {
    // One empty list serves the terminals without further names, so the returned reference is
    // valid and a read allocates nothing.
    static const std::vector<std::vector<std::string>> s_none;
    return m_simulation_names != nullptr ? *m_simulation_names : s_none;
}

bool cdb_is_connected(const CDB_ATOM_OTERM* oterm) {
    if (oterm == nullptr)
        return false;
    return oterm->begin_iterm_fanout() != oterm->end_iterm_fanout() || oterm->hb_connected_flag();
}

bool cdb_is_connected(const CDB_ATOM_ITERM* iterm) {
    return iterm != nullptr && iterm->is_connected();
}

// ---- CDB_ATOM_NODE -------------------------------------------------------------------------

CDB_ATOM_NODE::CDB_ATOM_NODE(CDB_ATOM_NETLIST* netlist, unsigned id, int atom_type)
    : m_netlist(netlist), m_id(id), m_atom_type(atom_type) {
}

// Terminals are built by placement new in the netlist's arenas, so they are destroyed by explicit
// calls and must not be deleted. The calls are needed because an output terminal may own a heap
// list of simulation names.
CDB_ATOM_NODE::~CDB_ATOM_NODE() {
    for (CDB_ATOM_OTERM* oterm : m_oterms)
        oterm->~CDB_ATOM_OTERM();
    for (CDB_ATOM_ITERM* iterm : m_iterms)
        iterm->~CDB_ATOM_ITERM();
}

CDB_ATOM_NODE::EXTRAS& CDB_ATOM_NODE::extras() {
    if (m_extras == nullptr)
        m_extras = std::make_unique<EXTRAS>();
    return *m_extras;
}

// Unlike the non-const overload, this never creates extras. The shared empty set it returns
// instead belongs to no atom, so a reference to it does not show parameters added later.
const HB_ATOM_PARAMS& CDB_ATOM_NODE::hb_params() const {
    static const HB_ATOM_PARAMS s_none;
    return m_extras != nullptr ? m_extras->m_params : s_none;
}

// The first match is the only one, because hb_add_oterm refuses a second terminal with the same
// type and index.
CDB_ATOM_OTERM* CDB_ATOM_NODE::get_output_term_by_type(DB_OUTPUT_PORT_TYPE type, u16 index) const {
    for (CDB_ATOM_OTERM* oterm : m_oterms) {
        if (oterm->m_type == type && oterm->m_index == index)
            return oterm;
    }
    return nullptr;
}

CDB_ATOM_ITERM* CDB_ATOM_NODE::get_input_term_by_type(DB_INPUT_PORT_TYPE type, u16 index) const {
    for (CDB_ATOM_ITERM* iterm : m_iterms) {
        if (iterm->m_type == type && iterm->m_index == index)
            return iterm;
    }
    return nullptr;
}

// A chosen terminal is returned even when it is marked unused; only the fallback looks at use.
// With outputs A (unused) and B and no choice made, the result is B, since begin_oterm() has
// already skipped A.
CDB_ATOM_OTERM* CDB_ATOM_NODE::get_preferred_oterm() const {
    if (m_preferred != nullptr)
        return m_preferred;
    CDB_ATOM_VALID_OTERM_ITER first = begin_oterm();
    return first != end_oterm() ? *first : nullptr;
}

bool CDB_ATOM_NODE::bit_is_legal(CDB_ATOM_BITS_ENUM bit) const {
    // The range test comes first so that the bitset is not asked for a position it does not have.
    return l_is_valid_bit(bit) && m_legal_bits.test(static_cast<size_t>(bit));
}

bool CDB_ATOM_NODE::test_bit(CDB_ATOM_BITS_ENUM bit) const {
    HB_HOST_CHECK(bit_is_legal(bit), "test_bit of a bit that is not legal for the atom");
    return m_bits.test(static_cast<size_t>(bit));
}

// Terminals count here even when marked unused, as the scan goes over the raw list and not the
// used-terminal iterators.
bool CDB_ATOM_NODE::implements(DB_INPUT_PORT_TYPE type) const {
    for (const CDB_ATOM_ITERM* iterm : m_iterms) {
        if (iterm->m_type == type)
            return true;
    }
    return m_extras != nullptr && m_extras->m_declared_in_ports.count(type) != 0;
}

bool CDB_ATOM_NODE::implements(DB_OUTPUT_PORT_TYPE type) const {
    for (const CDB_ATOM_OTERM* oterm : m_oterms) {
        if (oterm->m_type == type)
            return true;
    }
    return m_extras != nullptr && m_extras->m_declared_out_ports.count(type) != 0;
}

// Only the exceptions are stored, so an atom without extras is active high on every input port
// type.
bool CDB_ATOM_NODE::is_input_port_active_high(DB_INPUT_PORT_TYPE type) const {
    return m_extras == nullptr || m_extras->m_active_low_ports.count(type) == 0;
}

CDB_ATOM_OTERM* CDB_ATOM_NODE::hb_add_oterm(DB_OUTPUT_PORT_TYPE type, u16 index) {
    HB_HOST_CHECK(get_output_term_by_type(type, index) == nullptr,
                  "output terminal of this port type and index exists already");
    CDB_ATOM_OTERM* oterm =
        ::new (m_netlist->m_arena.allocate(sizeof(CDB_ATOM_OTERM), alignof(CDB_ATOM_OTERM)))
            CDB_ATOM_OTERM(this, type, index);
    // The list stores pointers, so growing it does not move a terminal and pointers handed out
    // earlier stay valid. The third terminal fills the two inline slots' limit, and the pointers
    // move to arena room for four.
    m_oterms.push_back(oterm, &m_netlist->m_arena);
    return oterm;
}

CDB_ATOM_ITERM* CDB_ATOM_NODE::hb_add_iterm(DB_INPUT_PORT_TYPE type, u16 index) {
    HB_HOST_CHECK(get_input_term_by_type(type, index) == nullptr,
                  "input terminal of this port type and index exists already");
    CDB_ATOM_ITERM* iterm =
        ::new (m_netlist->m_iterm_arena.allocate(sizeof(CDB_ATOM_ITERM), alignof(CDB_ATOM_ITERM)))
            CDB_ATOM_ITERM(this, type, index);
    // The terminal itself lies in the input arena, but room for a longer pointer list comes from
    // the main arena, next to atoms and outputs.
    m_iterms.push_back(iterm, &m_netlist->m_arena);
    return iterm;
}

void CDB_ATOM_NODE::hb_set_kind(HB_ATOM_KIND kind, bool on) {
    HB_HOST_CHECK(static_cast<int>(kind) >= 0 && static_cast<int>(kind) < HB_KIND_MAX,
                  "atom kind out of range");
    m_kinds.set(static_cast<size_t>(kind), on);
    // Only setting carries over to HB_KIND_IO. Clearing HB_KIND_INPUT_IO, for instance, leaves
    // HB_KIND_IO as it was.
    if (on && (kind == HB_KIND_INPUT_IO || kind == HB_KIND_OUTPUT_IO || kind == HB_KIND_BIDIR_IO))
        m_kinds.set(HB_KIND_IO);
}

void CDB_ATOM_NODE::hb_set_location(unsigned gid, DEV_ELEMENT_ENUM element) {
    m_location = gid;
    m_location_element = element;
}

void CDB_ATOM_NODE::hb_set_bit(CDB_ATOM_BITS_ENUM bit, bool legal, bool value) {
    HB_HOST_CHECK(l_is_valid_bit(bit), "atom bit out of range");
    m_legal_bits.set(static_cast<size_t>(bit), legal);
    // The value is stored even when the bit is made illegal, but test_bit accepts only legal bits.
    m_bits.set(static_cast<size_t>(bit), value);
}

void CDB_ATOM_NODE::hb_declare_port(DB_INPUT_PORT_TYPE type) {
    extras().m_declared_in_ports.insert(type);
}

void CDB_ATOM_NODE::hb_declare_port(DB_OUTPUT_PORT_TYPE type) {
    extras().m_declared_out_ports.insert(type);
}

void CDB_ATOM_NODE::hb_set_active_low(DB_INPUT_PORT_TYPE type, bool active_low) {
    if (active_low)
        extras().m_active_low_ports.insert(type);
    else if (m_extras != nullptr)
        m_extras->m_active_low_ports.erase(type);
}

void CDB_ATOM_NODE::hb_set_preferred_oterm(CDB_ATOM_OTERM* oterm) {
    // Null is accepted and withdraws the choice, after which get_preferred_oterm falls back to the
    // first used output.
    HB_HOST_CHECK(oterm == nullptr || oterm->get_my_node() == this,
                  "preferred output terminal of another atom");
    m_preferred = oterm;
}

// ---- CDB_ATOM_NETLIST ----------------------------------------------------------------------

CDB_ATOM_NETLIST::CDB_ATOM_NETLIST() = default;

// Atoms lie in the arena, so they too are destroyed by explicit calls. This body runs before the
// members are destroyed, so both arenas still exist while the atoms reach their terminals.
CDB_ATOM_NETLIST::~CDB_ATOM_NETLIST() {
    for (CDB_ATOM_NODE* node : m_nodes) {
        if (node != nullptr)
            node->~CDB_ATOM_NODE();
    }
}

CDB_ATOM_NODE* CDB_ATOM_NETLIST::hb_add_node(int atom_type,
                                             std::initializer_list<HB_ATOM_KIND> kinds) {
    // The counter is unsigned and starts at 1, so it becomes 0 only by wrapping after the largest
    // id was given out. The check stops ids from repeating.
    HB_HOST_CHECK(m_next_id != 0, "node ids exhausted");
    CDB_ATOM_NODE* node = ::new (m_arena.allocate(sizeof(CDB_ATOM_NODE), l_atom_alignment))
        CDB_ATOM_NODE(this, m_next_id, atom_type);
    ++m_next_id;
    for (HB_ATOM_KIND kind : kinds)
        node->hb_set_kind(kind);
    m_nodes.push_back(node);
    return node;
}

// An empty slot takes a list position but no id. Adding an atom, an empty slot and an atom gives
// ids 1 and 2 at positions 0 and 2, so an id cannot serve as a position.
void CDB_ATOM_NETLIST::hb_add_null_slot() {
    m_nodes.push_back(nullptr);
}

// Scans the whole list in the worst case, so repeated lookups over a large netlist are costly.
CDB_ATOM_NODE* CDB_ATOM_NETLIST::hb_find_node(unsigned id) const {
    for (CDB_ATOM_NODE* node : m_nodes) {
        if (node != nullptr && node->get_id() == id)
            return node;
    }
    return nullptr;
}

size_t CDB_ATOM_NETLIST::hb_node_count() const {
    size_t count = 0;
    for (const CDB_ATOM_NODE* node : m_nodes) {
        if (node != nullptr)
            ++count;
    }
    return count;
}

void CDB_ATOM_NETLIST::hb_connect(CDB_ATOM_OTERM* from, CDB_ATOM_ITERM* to) {
    HB_HOST_CHECK(from != nullptr && to != nullptr, "connect of a null terminal");
    // A constant tie also sets m_connected, so a tied input must go through hb_disconnect before
    // it can get a source.
    HB_HOST_CHECK(!to->m_connected, "connect of an input that is connected already");
    HB_HOST_CHECK(from->get_my_node()->hb_get_netlist() == to->get_my_node()->hb_get_netlist(),
                  "connect across netlists");
    to->m_connected = true;
    to->m_source = from;
    to->m_next_fanout = nullptr;
    // A null tail means an empty chain. Connecting a and then b first makes a both head and tail,
    // then links a to b and moves the tail to b, without a walk.
    if (from->m_last_fanout == nullptr)
        from->m_first_fanout = to;
    else
        from->m_last_fanout->m_next_fanout = to;
    from->m_last_fanout = to;
}

void CDB_ATOM_NETLIST::hb_disconnect(CDB_ATOM_ITERM* to) {
    HB_HOST_CHECK(to != nullptr, "disconnect of a null terminal");
    CDB_ATOM_OTERM* from = to->m_source;
    if (from != nullptr) {
        // The chain has no back links, so the walk remembers the input before the current one. A
        // tied or unconnected input has no source and skips this search.
        CDB_ATOM_ITERM* previous = nullptr;
        for (CDB_ATOM_ITERM* at = from->m_first_fanout; at != nullptr; at = at->m_next_fanout) {
            if (at != to) {
                previous = at;
                continue;
            }
            if (previous == nullptr)
                from->m_first_fanout = at->m_next_fanout;
            else
                previous->m_next_fanout = at->m_next_fanout;
            // Removing c from a, b, c makes b the tail. Removing the only input leaves previous
            // null, so head and tail both become null, which hb_connect takes as an empty chain.
            if (from->m_last_fanout == at)
                from->m_last_fanout = previous;
            break;
        }
    }
    // These resets come after the unlinking, which still needs the input's m_next_fanout to join
    // the rest of the chain. They also let the input be connected or tied again.
    to->m_connected = false;
    to->m_source = nullptr;
    to->m_next_fanout = nullptr;
    to->m_inverted = false;
    to->m_gnd = false;
    to->m_vcc = false;
}

void CDB_ATOM_NETLIST::hb_tie_vcc(CDB_ATOM_ITERM* to) {
    HB_HOST_CHECK(to != nullptr, "tie of a null terminal");
    HB_HOST_CHECK(!to->m_connected, "tie of an input that is connected already");
    // m_source stays null, so a tied input is in no fan-out chain and no output counts it.
    to->m_connected = true;
    to->m_vcc = true;
}

void CDB_ATOM_NETLIST::hb_tie_gnd(CDB_ATOM_ITERM* to) {
    HB_HOST_CHECK(to != nullptr, "tie of a null terminal");
    HB_HOST_CHECK(!to->m_connected, "tie of an input that is connected already");
    to->m_connected = true;
    to->m_gnd = true;
    // hb_disconnect clears this inversion together with the tie, so it does not carry over to a
    // later source.
    to->m_inverted = true;
}
