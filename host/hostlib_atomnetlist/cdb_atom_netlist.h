// The atom netlist of a compiled design: atoms (CDB_ATOM_NODE) with their output terminals
// (CDB_ATOM_OTERM) and input terminals (CDB_ATOM_ITERM), the fan-out chains that connect them, and
// the kind tests, bits, declared ports and parameters of each atom. The netlist owns its atoms, an
// atom its terminals. Order is fixed everywhere: node ids are unique and increase in creation
// order, the node list and an atom's terminals keep creation order, a fan-out chain keeps
// connection order. A (node, port type, index) triple names at most one terminal. Builders (hb_)
// are for tests and the reference host; misuse of them is a host internal error (module "HOST").
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_alloc/mem_arena.h"
#include "hostlib_atomnetlist/db_port_types.h"
#include "hostlib_common/host_export.h"
#include "hostlib_device/dev_enums.h"

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CDB_ATOM_ITERM;
class HDB_INSTANCE_NAME;

// Atom type numbers that the host's own builders give their atoms (any other number may be used).
constexpr int HB_ATOM_TYPE_LCELL = 1; // logic cell
constexpr int HB_ATOM_TYPE_FF = 2;    // ordinary flip-flop
constexpr int HB_ATOM_TYPE_IO = 3;    // IO atom
constexpr int HB_ATOM_TYPE_PLL = 4;   // general-purpose PLL

// The kinds an atom may have; each kind test of CDB_ATOM_NODE answers one bit.
enum HB_ATOM_KIND {
    HB_KIND_IO,                    // is_io
    HB_KIND_INPUT_IO,              // is_input_io (implies IO)
    HB_KIND_OUTPUT_IO,             // is_output_io (implies IO)
    HB_KIND_BIDIR_IO,              // is_bidir_io (implies IO)
    HB_KIND_FF,                    // is_ff
    HB_KIND_LCELL,                 // is_lcell
    HB_KIND_LCELL_EXT,             // is_lcell_ext
    HB_KIND_PLL,                   // is_pll
    HB_KIND_MAC_MULT,              // is_mac_mult
    HB_KIND_MAC_OUT,               // is_mac_out
    HB_KIND_RAM,                   // is_ram
    HB_KIND_HSSI_PMA_TX_CGB,       // is_hssi_pma_tx_cgb
    HB_KIND_CLK_VARIANT,           // passes_clk_variant_test
    HB_KIND_EXCLUSION_1,           // is_exclusion_kind_1
    HB_KIND_EXCLUSION_2,           // is_exclusion_kind_2
    HB_KIND_LVDS_RECEIVER,         // is_lvds_receiver
    HB_KIND_LVDS_OTHER,            // is_lvds_other
    HB_KIND_HSSI_QUAD,             // is_hssi_quad
    HB_KIND_HSSI_PMA_TX_SER,       // is_hssi_pma_tx_ser
    HB_KIND_HSSI_PMA_RX_BUF,       // is_hssi_pma_rx_buf
    HB_KIND_HSSI_TX_PCS_PMA_IF,    // is_hssi_tx_pcs_pma_interface
    HB_KIND_HSSI_RX_PCS_PMA_IF,    // is_hssi_rx_pcs_pma_interface
    HB_KIND_CLOCK_CONTROL_1,       // is_clock_control_kind_1
    HB_KIND_CLOCK_CONTROL_2,       // is_clock_control_kind_2
    HB_KIND_WIRE_LUT_CANDIDATE,    // is_wire_lut_candidate
    HB_KIND_PASS_THROUGH_1,        // is_bonding_pass_through_kind_1
    HB_KIND_PASS_THROUGH_2,        // is_bonding_pass_through_kind_2
    HB_KIND_PASS_THROUGH_3,        // is_bonding_pass_through_kind_3
    HB_KIND_HSSI_DIFFERENTIAL_PIN, // CUT_CDR_UTIL::is_hssi_differential_pin
    HB_KIND_MAX
};

// Parameters of one atom, read through the atom-parameter interface (hostlib_atomaccess). An
// absent id means the parameter is not present.
struct HB_ATOM_PARAMS {
    std::map<int, int> enums;                     // enumerated parameters by id
    std::map<int, bool> bools;                    // boolean parameters by id
    std::map<int, int> ints;                      // integer parameters by id
    std::map<int, int> int2s;                     // second-integer parameters by id
    std::map<int, std::string> strings;           // string parameters by id
    std::map<int, std::vector<bool>> bit_vectors; // bit-vector parameters by id
};

// Input terminals driven by one output terminal, in connection order; ++ follows get_next_fanout.
class HOST_API CDB_OTERM_DEST_ITER_OF {
public:
    typedef std::input_iterator_tag iterator_category;
    typedef CDB_ATOM_ITERM* value_type;
    typedef std::ptrdiff_t difference_type;
    typedef CDB_ATOM_ITERM* const* pointer;
    typedef CDB_ATOM_ITERM* reference;

    explicit CDB_OTERM_DEST_ITER_OF(CDB_ATOM_ITERM* iterm = nullptr) : m_iterm(iterm) {}
    CDB_ATOM_ITERM* operator*() const { return m_iterm; }
    CDB_OTERM_DEST_ITER_OF& operator++();
    CDB_OTERM_DEST_ITER_OF operator++(int);
    bool operator==(const CDB_OTERM_DEST_ITER_OF& other) const { return m_iterm == other.m_iterm; }
    bool operator!=(const CDB_OTERM_DEST_ITER_OF& other) const { return m_iterm != other.m_iterm; }

private:
    CDB_ATOM_ITERM* m_iterm; // current input terminal; null at the end
};

// The terminals of one atom in creation order. The first two lie in the list itself, so that an
// atom and the terminals it lists are read together; a longer list moves to the netlist's arena.
template <class TERM> class HB_TERM_LIST {
public:
    typedef TERM* const* const_iterator;

    HB_TERM_LIST() = default;
    HB_TERM_LIST(const HB_TERM_LIST&) = delete;
    HB_TERM_LIST& operator=(const HB_TERM_LIST&) = delete;

    const_iterator begin() const { return m_data; }
    const_iterator end() const { return m_data + m_size; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    TERM* operator[](size_t index) const { return m_data[index]; }

private:
    friend class CDB_ATOM_NODE;
    // Adds a terminal after the others; the room of a longer list comes from arena.
    void push_back(TERM* term, MEM_ARENA* arena) {
        if (m_size == m_capacity) {
            const unsigned capacity = m_capacity * 2;
            TERM** data =
                static_cast<TERM**>(arena->allocate(capacity * sizeof(TERM*), alignof(TERM*)));
            for (unsigned i = 0; i < m_size; ++i)
                data[i] = m_data[i];
            m_data = data;
            m_capacity = capacity;
        }
        m_data[m_size++] = term;
    }

    static constexpr unsigned l_inline = 2;
    TERM** m_data = m_inline;       // the terminals: m_inline or room in the arena
    unsigned m_size = 0;            // number of terminals
    unsigned m_capacity = l_inline; // room at m_data
    TERM* m_inline[l_inline] = {};  // room of a short list
};

// The used terminals of an atom in creation order, skipping unused ones; *it is the terminal.
template <class TERM> class CDB_ATOM_VALID_TERM_ITER {
public:
    typedef std::input_iterator_tag iterator_category;
    typedef TERM* value_type;
    typedef std::ptrdiff_t difference_type;
    typedef TERM* const* pointer;
    typedef TERM* reference;
    typedef TERM* const* BASE;
    CDB_ATOM_VALID_TERM_ITER(BASE at, BASE end) : m_at(at), m_end(end) { skip(); }
    TERM* operator*() const { return *m_at; }
    CDB_ATOM_VALID_TERM_ITER& operator++() {
        ++m_at;
        skip();
        return *this;
    }
    CDB_ATOM_VALID_TERM_ITER operator++(int) {
        CDB_ATOM_VALID_TERM_ITER before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CDB_ATOM_VALID_TERM_ITER& other) const { return m_at == other.m_at; }
    bool operator!=(const CDB_ATOM_VALID_TERM_ITER& other) const { return m_at != other.m_at; }

private:
    void skip() {
        while (m_at != m_end && (*m_at == nullptr || !(*m_at)->is_used()))
            ++m_at;
    }
    BASE m_at;  // current slot
    BASE m_end; // end of the atom's terminal slots
};

typedef CDB_ATOM_VALID_TERM_ITER<CDB_ATOM_OTERM> CDB_ATOM_VALID_OTERM_ITER;
typedef CDB_ATOM_VALID_TERM_ITER<CDB_ATOM_ITERM> CDB_ATOM_VALID_ITERM_ITER;

class HOST_API CDB_ATOM_OTERM {
public:
    CDB_ATOM_OTERM(const CDB_ATOM_OTERM&) = delete;
    CDB_ATOM_OTERM& operator=(const CDB_ATOM_OTERM&) = delete;

    // The atom that owns the terminal; never null.
    CDB_ATOM_NODE* get_my_node() const { return m_node; }
    // The terminal's port type.
    DB_OUTPUT_PORT_TYPE get_any_usage_as() const { return m_type; }
    // The terminal's index within its port type.
    u16 get_index() const { return m_index; }
    // Whether the terminal is in use (unused terminals are skipped by the atom's iteration).
    bool is_used() const { return m_used; }
    // Whether the terminal is in use with this port type.
    bool is_used_as(DB_OUTPUT_PORT_TYPE type) const { return m_used && m_type == type; }
    // Whether the terminal is the output of a register.
    bool is_registered() const { return m_registered; }
    // First and end of the input terminals it drives, in connection order.
    CDB_OTERM_DEST_ITER_OF begin_iterm_fanout() const {
        return CDB_OTERM_DEST_ITER_OF(m_first_fanout);
    }
    CDB_OTERM_DEST_ITER_OF end_iterm_fanout() const { return CDB_OTERM_DEST_ITER_OF(nullptr); }
    // The instance name of the terminal; null only when the builder gave it none.
    HDB_INSTANCE_NAME* get_instance_name() const { return m_iname; }
    // The hierarchical path of the terminal: its instance name's short path (format 0), or
    // "<node id>/<port type>/<index>" when it has no instance name.
    MEM_STL_STRING get_string_hpath() const;

    // Builder face.
    void hb_set_instance_name(HDB_INSTANCE_NAME* iname) { m_iname = iname; }
    void hb_set_used(bool used) { m_used = used; }
    void hb_set_registered(bool registered) { m_registered = registered; }
    // Marks the terminal connected without fan-out (e.g. a pad output driving a pin).
    void hb_set_connected(bool connected) { m_connected_flag = connected; }
    bool hb_connected_flag() const { return m_connected_flag; }
    // Number of input terminals in the fan-out chain.
    size_t hb_fanout_count() const;
    // Further names a simulation of the design may give the terminal besides its instance name
    // (the names of the nets it drives), each as its unit names below the design root; the
    // simulation-name builder (hostlib_netnames) gives them out too.
    void hb_add_simulation_name(std::vector<std::string> units);
    const std::vector<std::vector<std::string>>& hb_simulation_names() const;

private:
    friend class CDB_ATOM_NODE;
    friend class CDB_ATOM_NETLIST;
    CDB_ATOM_OTERM(CDB_ATOM_NODE* node, DB_OUTPUT_PORT_TYPE type, u16 index)
        : m_node(node), m_type(type), m_index(index) {}
    ~CDB_ATOM_OTERM() = default;

    CDB_ATOM_NODE* m_node;                    // owning atom, not owned
    DB_OUTPUT_PORT_TYPE m_type;               // port type
    u16 m_index;                              // index within the port type
    bool m_used = true;                       // in use
    bool m_registered = false;                // output of a register
    bool m_connected_flag = false;            // connected without fan-out
    CDB_ATOM_ITERM* m_first_fanout = nullptr; // head of the fan-out chain, not owned
    CDB_ATOM_ITERM* m_last_fanout = nullptr;  // tail of the fan-out chain, not owned
    HDB_INSTANCE_NAME* m_iname = nullptr;     // instance name, not owned
    std::unique_ptr<std::vector<std::vector<std::string>>> m_simulation_names; // or null
};

// Whether an output terminal is connected: it drives at least one input or was marked connected.
// False for null.
HOST_API bool cdb_is_connected(const CDB_ATOM_OTERM* oterm);

class HOST_API CDB_ATOM_ITERM {
public:
    CDB_ATOM_ITERM(const CDB_ATOM_ITERM&) = delete;
    CDB_ATOM_ITERM& operator=(const CDB_ATOM_ITERM&) = delete;

    // The atom that owns the terminal; never null.
    CDB_ATOM_NODE* get_my_node() const { return m_node; }
    // The terminal's port type.
    DB_INPUT_PORT_TYPE get_any_usage_as() const { return m_type; }
    // The terminal's index within its port type.
    u16 get_index() const { return m_index; }
    // Whether the terminal is in use.
    bool is_used() const { return m_used; }
    // Whether the terminal is in use with this port type.
    bool is_used_as(DB_INPUT_PORT_TYPE type) const { return m_used && m_type == type; }
    // The driving output terminal; null when unconnected or tied to a constant.
    CDB_ATOM_OTERM* get_source() const { return m_source; }
    // The next input terminal driven by the same source; null at the end of the chain.
    CDB_ATOM_ITERM* get_next_fanout() const { return m_next_fanout; }
    // Constant ties. A tie is connected and has no source; a GND tie is also inverted.
    bool is_logical_gnd() const { return m_gnd; }
    bool is_logical_vcc() const { return m_vcc; }
    // Whether the input is connected (to a source or a constant).
    bool is_connected() const { return m_connected; }
    // Whether the input inverts its signal.
    bool is_inverted() const { return m_inverted; }

    // Builder face.
    void hb_set_used(bool used) { m_used = used; }
    void hb_set_inverted(bool inverted) { m_inverted = inverted; }
    // A broken netlist: the input is connected, though to neither a source nor a constant.
    void hb_set_connected_without_source() { m_connected = true; }

private:
    friend class CDB_ATOM_NODE;
    friend class CDB_ATOM_NETLIST;
    CDB_ATOM_ITERM(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE type, u16 index)
        : m_node(node), m_type(type), m_index(index) {}
    ~CDB_ATOM_ITERM() = default;

    CDB_ATOM_NODE* m_node;                   // owning atom, not owned
    DB_INPUT_PORT_TYPE m_type;               // port type
    u16 m_index;                             // index within the port type
    bool m_used = true;                      // in use
    bool m_connected = false;                // connected to a source or a constant
    bool m_inverted = false;                 // inverts its signal
    bool m_gnd = false;                      // tied to logic 0
    bool m_vcc = false;                      // tied to logic 1
    CDB_ATOM_OTERM* m_source = nullptr;      // driving terminal, not owned
    CDB_ATOM_ITERM* m_next_fanout = nullptr; // next input of the same source, not owned
};

// Whether an input terminal is connected (to a source or a constant). False for null.
HOST_API bool cdb_is_connected(const CDB_ATOM_ITERM* iterm);

class HOST_API CDB_ATOM_NODE {
public:
    CDB_ATOM_NODE(const CDB_ATOM_NODE&) = delete;
    CDB_ATOM_NODE& operator=(const CDB_ATOM_NODE&) = delete;

    // The node id: unique in the netlist, increasing in creation order, from 1.
    unsigned get_id() const { return m_id; }
    // The atom type number.
    int get_atom_type() const { return m_atom_type; }
    // The netlist that owns the atom.
    CDB_ATOM_NETLIST* hb_get_netlist() const { return m_netlist; }

    // Used output / input terminals in creation order.
    CDB_ATOM_VALID_OTERM_ITER begin_oterm() const {
        return CDB_ATOM_VALID_OTERM_ITER(m_oterms.begin(), m_oterms.end());
    }
    CDB_ATOM_VALID_OTERM_ITER end_oterm() const {
        return CDB_ATOM_VALID_OTERM_ITER(m_oterms.end(), m_oterms.end());
    }
    CDB_ATOM_VALID_ITERM_ITER begin_iterm() const {
        return CDB_ATOM_VALID_ITERM_ITER(m_iterms.begin(), m_iterms.end());
    }
    CDB_ATOM_VALID_ITERM_ITER end_iterm() const {
        return CDB_ATOM_VALID_ITERM_ITER(m_iterms.end(), m_iterms.end());
    }
    // The terminal of this port type and index, used or not; null when absent.
    CDB_ATOM_OTERM* get_output_term_by_type(DB_OUTPUT_PORT_TYPE type, u16 index) const;
    CDB_ATOM_ITERM* get_input_term_by_type(DB_INPUT_PORT_TYPE type, u16 index) const;

    // Global location id on the device; DEV_ILLEGAL_GLOBAL_ID when unplaced.
    unsigned get_location_index() const { return m_location; }
    // Element kind of the location; DEV_ELEMENT_NONE when unplaced.
    DEV_ELEMENT_ENUM get_location_element() const { return m_location_element; }
    // The preferred output terminal: the one the builder chose, else the first used output
    // terminal, else null.
    CDB_ATOM_OTERM* get_preferred_oterm() const;

    // Whether the bit is legal for this atom; a bit outside 0..CDB_ATOM_BITS_MAX-1 is never legal.
    bool bit_is_legal(CDB_ATOM_BITS_ENUM bit) const;
    // The value of a legal bit. Asking an illegal bit is a host internal error.
    bool test_bit(CDB_ATOM_BITS_ENUM bit) const;
    // Whether the atom has the port type: a terminal of it exists or the builder declared it.
    bool implements(DB_INPUT_PORT_TYPE type) const;
    bool implements(DB_OUTPUT_PORT_TYPE type) const;
    // Whether the input port type is active high (the default) rather than active low.
    bool is_input_port_active_high(DB_INPUT_PORT_TYPE type) const;

    // Kind tests.
    bool is_io() const { return m_kinds.test(HB_KIND_IO); }
    bool is_input_io() const { return m_kinds.test(HB_KIND_INPUT_IO); }
    bool is_output_io() const { return m_kinds.test(HB_KIND_OUTPUT_IO); }
    bool is_bidir_io() const { return m_kinds.test(HB_KIND_BIDIR_IO); }
    bool is_ff() const { return m_kinds.test(HB_KIND_FF); }
    bool is_lcell() const { return m_kinds.test(HB_KIND_LCELL); }
    bool is_lcell_ext() const { return m_kinds.test(HB_KIND_LCELL_EXT); }
    bool is_pll() const { return m_kinds.test(HB_KIND_PLL); }
    bool is_mac_mult() const { return m_kinds.test(HB_KIND_MAC_MULT); }
    bool is_mac_out() const { return m_kinds.test(HB_KIND_MAC_OUT); }
    bool is_ram() const { return m_kinds.test(HB_KIND_RAM); }
    bool is_hssi_pma_tx_cgb() const { return m_kinds.test(HB_KIND_HSSI_PMA_TX_CGB); }
    bool passes_clk_variant_test() const { return m_kinds.test(HB_KIND_CLK_VARIANT); }
    bool is_exclusion_kind_1() const { return m_kinds.test(HB_KIND_EXCLUSION_1); }
    bool is_exclusion_kind_2() const { return m_kinds.test(HB_KIND_EXCLUSION_2); }
    bool is_lvds_receiver() const { return m_kinds.test(HB_KIND_LVDS_RECEIVER); }
    bool is_lvds_other() const { return m_kinds.test(HB_KIND_LVDS_OTHER); }
    bool is_hssi_quad() const { return m_kinds.test(HB_KIND_HSSI_QUAD); }
    bool is_hssi_pma_tx_ser() const { return m_kinds.test(HB_KIND_HSSI_PMA_TX_SER); }
    bool is_hssi_pma_rx_buf() const { return m_kinds.test(HB_KIND_HSSI_PMA_RX_BUF); }
    bool is_hssi_tx_pcs_pma_interface() const { return m_kinds.test(HB_KIND_HSSI_TX_PCS_PMA_IF); }
    bool is_hssi_rx_pcs_pma_interface() const { return m_kinds.test(HB_KIND_HSSI_RX_PCS_PMA_IF); }
    bool is_clock_control_kind_1() const { return m_kinds.test(HB_KIND_CLOCK_CONTROL_1); }
    bool is_clock_control_kind_2() const { return m_kinds.test(HB_KIND_CLOCK_CONTROL_2); }
    bool is_wire_lut_candidate() const { return m_kinds.test(HB_KIND_WIRE_LUT_CANDIDATE); }
    bool is_bonding_pass_through_kind_1() const { return m_kinds.test(HB_KIND_PASS_THROUGH_1); }
    bool is_bonding_pass_through_kind_2() const { return m_kinds.test(HB_KIND_PASS_THROUGH_2); }
    bool is_bonding_pass_through_kind_3() const { return m_kinds.test(HB_KIND_PASS_THROUGH_3); }

    // Builder face.
    // Adds an output / input terminal (in use) after the existing ones. A second terminal with
    // the same port type and index is a host internal error.
    CDB_ATOM_OTERM* hb_add_oterm(DB_OUTPUT_PORT_TYPE type, u16 index);
    CDB_ATOM_ITERM* hb_add_iterm(DB_INPUT_PORT_TYPE type, u16 index);
    // Sets or clears a kind; setting INPUT_IO, OUTPUT_IO or BIDIR_IO also sets IO.
    void hb_set_kind(HB_ATOM_KIND kind, bool on = true);
    bool hb_has_kind(HB_ATOM_KIND kind) const { return m_kinds.test(kind); }
    void hb_set_atom_type(int atom_type) { m_atom_type = atom_type; }
    void hb_set_location(unsigned gid, DEV_ELEMENT_ENUM element);
    // Sets a bit's legality and value; a bit outside 0..CDB_ATOM_BITS_MAX-1 is a host internal
    // error.
    void hb_set_bit(CDB_ATOM_BITS_ENUM bit, bool legal, bool value);
    // Declares a port type the atom implements without a terminal.
    void hb_declare_port(DB_INPUT_PORT_TYPE type);
    void hb_declare_port(DB_OUTPUT_PORT_TYPE type);
    // Makes an input port type active low (or high again).
    void hb_set_active_low(DB_INPUT_PORT_TYPE type, bool active_low = true);
    // Chooses the preferred output terminal; it must belong to this atom (else internal error).
    void hb_set_preferred_oterm(CDB_ATOM_OTERM* oterm);
    // The atom's parameters (read by CGA_INTERFACE).
    HB_ATOM_PARAMS& hb_params() { return extras().m_params; }
    const HB_ATOM_PARAMS& hb_params() const;
    // All output / input terminals in creation order, used or not.
    const HB_TERM_LIST<CDB_ATOM_OTERM>& hb_oterms() const { return m_oterms; }
    const HB_TERM_LIST<CDB_ATOM_ITERM>& hb_iterms() const { return m_iterms; }

private:
    friend class CDB_ATOM_NETLIST;
    CDB_ATOM_NODE(CDB_ATOM_NETLIST* netlist, unsigned id, int atom_type);
    ~CDB_ATOM_NODE();

    // What few atoms have: ports declared without terminals, active-low ports, parameters. Kept
    // apart and made on first use, so that an atom itself stays small.
    struct EXTRAS {
        std::set<int> m_declared_in_ports;  // input port types declared without terminal
        std::set<int> m_declared_out_ports; // output port types declared without terminal
        std::set<int> m_active_low_ports;   // input port types that are active low
        HB_ATOM_PARAMS m_params;            // parameters
    };
    EXTRAS& extras();

    // What a walk over the output terminals reads comes first, in the atom's first cache line.
    CDB_ATOM_NETLIST* m_netlist;                            // owning netlist, not owned
    unsigned m_id;                                          // node id
    int m_atom_type;                                        // atom type number
    std::bitset<HB_KIND_MAX> m_kinds;                       // kinds, one bit per HB_ATOM_KIND
    HB_TERM_LIST<CDB_ATOM_OTERM> m_oterms;                  // output terminals, owned, in order
    unsigned m_location = DEV_ILLEGAL_GLOBAL_ID;            // global location id
    DEV_ELEMENT_ENUM m_location_element = DEV_ELEMENT_NONE; // element kind of the location
    HB_TERM_LIST<CDB_ATOM_ITERM> m_iterms;                  // input terminals, owned, in order
    std::bitset<CDB_ATOM_BITS_MAX> m_legal_bits;            // legal bits
    std::bitset<CDB_ATOM_BITS_MAX> m_bits;                  // bit values
    CDB_ATOM_OTERM* m_preferred = nullptr; // chosen preferred output terminal, not owned
    std::unique_ptr<EXTRAS> m_extras;      // or null while the atom has none of them
};

class HOST_API CDB_ATOM_NETLIST {
public:
    typedef std::vector<CDB_ATOM_NODE*>::const_iterator NODE_ITER;

    CDB_ATOM_NETLIST();
    ~CDB_ATOM_NETLIST(); // deletes every atom with its terminals
    CDB_ATOM_NETLIST(const CDB_ATOM_NETLIST&) = delete;
    CDB_ATOM_NETLIST& operator=(const CDB_ATOM_NETLIST&) = delete;

    // The node list in creation order; null entries (empty slots) occur and are to be skipped.
    NODE_ITER begin_node_list() const { return m_nodes.begin(); }
    NODE_ITER end_node_list() const { return m_nodes.end(); }

    // Builder face.
    // Adds an atom with the next node id at the end of the node list.
    CDB_ATOM_NODE* hb_add_node(int atom_type, std::initializer_list<HB_ATOM_KIND> kinds = {});
    // Adds an empty slot (a null entry) at the end of the node list.
    void hb_add_null_slot();
    // The atom with this node id, or null.
    CDB_ATOM_NODE* hb_find_node(unsigned id) const;
    // Number of atoms (null slots not counted).
    size_t hb_node_count() const;
    // Connects an input to a source: appends it to the end of the source's fan-out chain. Both
    // must be non-null and the input unconnected, else host internal error.
    static void hb_connect(CDB_ATOM_OTERM* from, CDB_ATOM_ITERM* to);
    // Removes an input from its source's fan-out chain (or its constant tie); it becomes
    // unconnected, not inverted.
    static void hb_disconnect(CDB_ATOM_ITERM* to);
    // Ties an unconnected input to a constant: connected without source; GND is also inverted.
    static void hb_tie_vcc(CDB_ATOM_ITERM* to);
    static void hb_tie_gnd(CDB_ATOM_ITERM* to);

private:
    friend class CDB_ATOM_NODE;
    std::vector<CDB_ATOM_NODE*> m_nodes; // node list, owned, null for empty slots
    unsigned m_next_id = 1;              // id of the next atom
    // Atoms each with their output terminals and longer terminal lists in one arena, in creation
    // order; input terminals in another, so that a walk over atoms and outputs reads no input.
    MEM_ARENA m_arena;       // storage of the atoms, their output terminals and terminal lists
    MEM_ARENA m_iterm_arena; // storage of the input terminals
};
