// The design loader in two passes. The first pass reads the chosen module into plain records and
// checks everything the build relies on (bit references, pin directions, one driver per net bit,
// the pins of flip-flops), so that a bad file fails before any host object exists. The second pass
// builds the host design and cannot fail: pads first in port order, then the cells in file order,
// then the fan-out. Output terminals take the best free name among the nets of the bit they drive;
// an index of the names made here keeps the build linear for large flat designs. The JSON text is
// read into a tree that keeps the file's order (json_tree.h) and is dropped before the build.
#include "design_loader/yosys_json_loader.h"

#include "design_loader/json_tree.h"
#include "hostlib_files/fio.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The largest netlist file read; it only stops a device or a growing file from being read on.
constexpr size_t l_max_netlist_bytes = size_t{4} << 30;

// Keeps the file's order of keys: pins are taken in the order the file lists them.
typedef JSON_TREE_VALUE L_JSON;

// Deepest nesting of lists and objects a netlist file may have; a netlist needs seven.
constexpr size_t l_max_depth = 32;
// Deepest nesting of module instances that flattening follows.
constexpr size_t l_max_instance_depth = 64;

// Number of data-input port types of a logic cell (DATAA..DATAD); further inputs reuse them with
// higher indexes.
constexpr size_t l_data_port_types = 4;
// Terminal indexes are 16-bit.
constexpr size_t l_index_limit = 0x10000;

enum L_BIT_KIND { L_BIT_NET, L_BIT_ZERO, L_BIT_ONE, L_BIT_OPEN };

struct L_BIT {
    L_BIT_KIND kind = L_BIT_OPEN; // net or constant ("x" and "z" are open)
    uint64_t net = 0;             // net number when kind is L_BIT_NET
};

// A port or net: a name with bits, least significant first.
struct L_WIRE {
    std::string name;             // name as the file gives it (or as flattening made it)
    bool hidden = false;          // private name (hide_name 1)
    std::vector<std::string> hdl; // instance path and name (attribute hdlname), or empty
    std::vector<L_BIT> bits;      // bits in order
    long long offset = 0;         // index of the first bit
    bool upto = false;            // declared with an ascending range
};

enum L_PORT_DIR { L_DIR_INPUT, L_DIR_OUTPUT, L_DIR_INOUT };

struct L_PORT {
    L_WIRE wire;                  // name and bits
    L_PORT_DIR dir = L_DIR_INPUT; // direction
};

struct L_PIN {
    std::string name;        // pin name
    bool output = false;     // an output pin, else an input pin
    std::vector<L_BIT> bits; // bits in pin order
};

enum L_CELL_ROLE { L_ROLE_SKIP, L_ROLE_TRI_BUFFER, L_ROLE_FLIP_FLOP, L_ROLE_LOGIC };

// One input pin of a flip-flop with the port type it takes on the atom.
struct L_FF_PIN {
    size_t pin = 0;                            // index into L_CELL::pins
    DB_INPUT_PORT_TYPE type = HB_IPORT_DATAIN; // port type of its terminal
    bool active_low = false;                   // the pin acts on 0 (or a falling edge)
};

struct L_CELL {
    std::string name;                 // cell name
    bool hidden = false;              // private name (hide_name 1)
    std::vector<std::string> hdl;     // instance path and name (attribute hdlname), or empty
    std::string type;                 // cell type
    std::vector<L_PIN> pins;          // pins in file order
    std::set<std::string> low_params; // parameters named *_POLARITY whose value is 0
    L_CELL_ROLE role = L_ROLE_SKIP;   // what the cell becomes
    size_t output_bits = 0;           // output bits of all output pins
    size_t q_pin = 0;                 // flip-flop: index of the pin Q
    std::vector<L_FF_PIN> ff_pins;    // flip-flop: its input pins
};

enum L_CORE_KIND { L_CORE_NONE, L_CORE_TRI_BUFFER, L_CORE_CELL };

// One IO atom: one bit of a top-level port.
struct L_PAD {
    size_t port = 0;                // index into the ports
    size_t bit = 0;                 // position of the bit in the port
    L_CORE_KIND core = L_CORE_NONE; // inout: what drives the pin from the core
    size_t core_cell = 0;           // inout: index of that cell
    L_BIT tri_data;                 // inout, driven by a tri-state buffer: its data
    L_BIT tri_enable;               // inout, driven by a tri-state buffer: its enable
};

// The one driver of a net bit: a pad's core-side output or an output of a cell.
struct L_DRIVER {
    bool is_pad = false; // a pad, else a cell
    size_t index = 0;    // index of the pad or cell
};

// Gate-level flip-flop families, told by the prefix of their type. letters lists the pins that
// the polarity letters after the prefix describe, in order; "R?" is a reset pin that is present
// only when a reset value (0 or 1) follows it among the letters.
struct L_FF_FAMILY {
    const char* prefix;               // type prefix
    bool latch;                       // the enable pin is a latch gate
    std::vector<std::string> letters; // pins described by the polarity letters
};

const std::vector<L_FF_FAMILY>& l_gate_ff_families() {
    static const std::vector<L_FF_FAMILY> families = {
        {"$_FF_", false, {}},
        {"$_DFF_", false, {"C", "R?"}},
        {"$_DFFE_", false, {"C", "R?", "E"}},
        {"$_DFFSR_", false, {"C", "S", "R"}},
        {"$_DFFSRE_", false, {"C", "S", "R", "E"}},
        {"$_SDFF_", false, {"C", "R"}},
        {"$_SDFFE_", false, {"C", "R", "E"}},
        {"$_SDFFCE_", false, {"C", "R", "E"}},
        {"$_ALDFF_", false, {"C", "L"}},
        {"$_ALDFFE_", false, {"C", "L", "E"}},
        {"$_DLATCH_", true, {"E", "R?"}},
        {"$_DLATCHSR_", true, {"E", "S", "R"}},
        {"$_SR_", false, {"S", "R"}},
    };
    return families;
}

// Word-level flip-flop types; their polarities are parameters <pin>_POLARITY.
bool l_is_word_ff(const std::string& type, bool* latch) {
    static const char* const flip_flops[] = {"$ff",    "$dff",    "$dffe",   "$adff",  "$adffe",
                                             "$sdff",  "$sdffe",  "$sdffce", "$dffsr", "$dffsre",
                                             "$aldff", "$aldffe", "$sr"};
    static const char* const latches[] = {"$dlatch", "$adlatch", "$dlatchsr"};
    for (const char* name : flip_flops) {
        if (type == name) {
            *latch = false;
            return true;
        }
    }
    for (const char* name : latches) {
        if (type == name) {
            *latch = true;
            return true;
        }
    }
    return false;
}

// The port type of a flip-flop pin; false for a pin no flip-flop has.
bool l_ff_pin_type(const std::string& pin, bool latch, DB_INPUT_PORT_TYPE* type) {
    if (pin == "D")
        *type = HB_IPORT_DATAIN;
    else if (pin == "C" || pin == "CLK")
        *type = HB_IPORT_CLK;
    else if (pin == "E" || pin == "EN")
        *type = latch ? HB_IPORT_CLK : HB_IPORT_ENA; // a latch's gate is its clock
    else if (pin == "R" || pin == "ARST" || pin == "SRST" || pin == "CLR")
        *type = HB_IPORT_RESET;
    else if (pin == "S" || pin == "SET")
        *type = HB_IPORT_SET;
    else if (pin == "L" || pin == "ALOAD")
        *type = HB_IPORT_ALOAD;
    else if (pin == "AD")
        *type = HB_IPORT_ADATA;
    else
        return false;
    return true;
}

// The pins of a gate-level flip-flop whose polarity letter is N.
std::set<std::string> l_gate_ff_low_pins(const L_FF_FAMILY& family, const std::string& type) {
    std::set<std::string> low;
    std::string letters = type.substr(std::string(family.prefix).size());
    if (!letters.empty() && letters.back() == '_')
        letters.pop_back();
    const bool has_value = letters.find_first_of("01") != std::string::npos;
    std::vector<std::string> pins;
    for (const std::string& pin : family.letters) {
        if (pin == "R?") {
            if (has_value)
                pins.push_back("R");
        } else {
            pins.push_back(pin);
        }
    }
    size_t next = 0;
    for (char letter : letters) {
        if (letter == '0' || letter == '1')
            continue;
        if (next >= pins.size())
            return {}; // a spelling this table does not know: every pin stays active high
        if (letter == 'N')
            low.insert(pins[next]);
        ++next;
    }
    return low;
}

// Whether a parameter or attribute value is zero: a number 0, or a text of binary digits (as the
// writer stores bit vectors) without a 1.
bool l_value_is_zero(const L_JSON& value) {
    if (value.is_integer())
        return value.integer() == 0 && value.unsigned_value() == 0;
    if (value.kind() == L_JSON::REAL)
        return value.real() == 0.0;
    if (!value.is_string())
        return false;
    const std::string& text = value.text();
    const size_t end = text.find_last_not_of(' ');
    if (end == std::string::npos)
        return true;
    for (size_t i = 0; i <= end; ++i) {
        if (text[i] != '0' && text[i] != 'x' && text[i] != 'z')
            return false;
    }
    return true;
}

// The levels of a public name without an instance path of its own: it splits at a '.' outside
// brackets where the part before it is a known instance (of instances, the path of unit names
// joined by '\n'); other dots (those of generate blocks) stay inside their level.
std::vector<std::string> l_split_at_instances(const std::string& name,
                                              const std::unordered_set<std::string>& instances) {
    std::vector<std::string> levels;
    std::string path; // levels so far, joined by '\n'
    std::string level;
    int depth = 0;
    for (char c : name) {
        if (c == '[')
            ++depth;
        else if (c == ']' && depth > 0)
            --depth;
        if (c == '.' && depth == 0 && !level.empty() && !instances.empty()) {
            const std::string candidate = path.empty() ? level : path + '\n' + level;
            if (instances.count(candidate) != 0) {
                levels.push_back(level);
                path = candidate;
                level.clear();
                continue;
            }
        }
        level.push_back(c);
    }
    if (level.empty())
        return {name};
    levels.push_back(level);
    return levels;
}

// The levels of a hdlname attribute: its parts between blanks; empty when a part is empty.
std::vector<std::string> l_hdl_levels(const std::string& text) {
    std::vector<std::string> levels(1);
    for (char c : text) {
        if (c == ' ')
            levels.emplace_back();
        else
            levels.back().push_back(c);
    }
    for (const std::string& level : levels) {
        if (level.empty())
            return {};
    }
    return levels;
}

// The index text of bit i of a wire: "[n]" with its declared index, or "" for a single bit
// declared without a range.
std::string l_index_text(const L_WIRE& wire, size_t i) {
    if (wire.bits.size() <= 1 && wire.offset == 0)
        return "";
    const long long position = static_cast<long long>(i);
    const long long last = static_cast<long long>(wire.bits.size()) - 1;
    const long long index = wire.upto ? wire.offset + last - position : wire.offset + position;
    return "[" + std::to_string(index) + "]";
}

// A possible name of a terminal: its scopes below the root and its leaf text.
struct L_NAME {
    std::vector<std::string> scopes; // unit names from below the root down
    std::string leaf;                // the terminal's own unit name
    std::string text;                // whole name with index, for ordering
};

// Name order: fewer levels, then the shorter text, then the smaller text.
bool l_name_before(const L_NAME& a, const L_NAME& b) {
    if (a.scopes.size() != b.scopes.size())
        return a.scopes.size() < b.scopes.size();
    if (a.text.size() != b.text.size())
        return a.text.size() < b.text.size();
    return a.text < b.text;
}

// The name of a port, net or cell: a private name is one level below the root, a public one
// takes the levels of its instance path when it has one, else those of l_split_at_instances.
L_NAME l_make_name(const std::string& name, bool hidden, const std::vector<std::string>& hdl,
                   const std::unordered_set<std::string>& instances, const std::string& index) {
    L_NAME result;
    if (hidden)
        result.scopes = {name};
    else if (!hdl.empty())
        result.scopes = hdl;
    else
        result.scopes = l_split_at_instances(name, instances);
    result.leaf = result.scopes.back() + index;
    result.scopes.pop_back();
    result.text = name + index;
    return result;
}

// A short text of a JSON value for error texts; lists and objects are only named.
std::string l_brief(const L_JSON& value) {
    return value.brief();
}

// A name of the file in quotes, its bytes outside printable ASCII escaped.
std::string l_quoted(const std::string& text) {
    return "\"" + json_tree_escape(text) + "\"";
}

// Where a module is being read: the top module, or an instance inside it.
struct L_SCOPE {
    bool top = true;                // the top module: its nets keep their numbers
    std::vector<std::string> ids;   // identifiers of the instances from the top down
    std::vector<std::string> hdl;   // levels of the instance path
    std::vector<std::string> types; // modules from the top down (a module may not hold itself)
    std::unordered_map<uint64_t, L_BIT> nets; // the module's net -> the design's bit
};

// An instance cell of a module of the file, read in place of the cell.
struct L_PENDING {
    std::string name;               // cell name
    std::string type;               // module name
    const L_JSON* value = nullptr;  // the cell
    const L_JSON* module = nullptr; // the module
};

// Reader of one netlist and builder of its design.
class L_LOADER {
public:
    explicit L_LOADER(const std::string& source) : m_source(source) {}

    // Reads the module to load into the records; false with the error text on a fault.
    bool read(const L_JSON& root, const YOSYS_JSON_LOAD_OPTIONS& options);
    // Decides what every port bit and cell becomes and checks the drivers; false on a fault.
    bool plan();
    // Builds the design of a read and planned netlist; fills the summary.
    std::unique_ptr<HB_HOST_DESIGN> build(YOSYS_JSON_LOAD_SUMMARY* summary);

    const std::string& error() const { return m_error; }

private:
    bool fail(const std::string& text) {
        m_error = m_source + ": " + text;
        return false;
    }
    bool choose_module(const L_JSON& modules, const YOSYS_JSON_LOAD_OPTIONS& options,
                       const L_JSON** module);
    bool read_bits(const L_JSON& value, const std::string& where, std::vector<L_BIT>* bits);
    bool read_flag(const L_JSON& object, const char* key, const std::string& where, bool* flag);
    bool check_unique_keys(const L_JSON& object, const std::string& where);
    bool read_hdl(const L_JSON& object, std::vector<std::string>* hdl);
    bool check_module(const L_JSON& module, const std::string& where);
    bool read_body(const L_JSON& module, L_SCOPE* scope, std::vector<L_PENDING>* pending);
    bool read_instance(const L_PENDING& instance, L_SCOPE* outer);
    const L_JSON* instance_module(const std::string& type) const;
    L_BIT map_bit(L_SCOPE* scope, const L_BIT& bit);
    void map_bits(L_SCOPE* scope, std::vector<L_BIT>* bits);
    L_BIT joined(L_BIT bit) const;
    void join(const L_BIT& a, const L_BIT& b);
    void rename(const L_SCOPE& scope, std::string* name, bool hidden,
                std::vector<std::string>* hdl) const;
    bool read_wire(const std::string& name, const L_JSON& value, const std::string& where,
                   L_WIRE* wire);
    bool read_cell(const std::string& name, const L_JSON& value, L_CELL* cell);
    bool claim_driver(uint64_t net, const L_DRIVER& driver);
    bool claim_pad_core(size_t pad, size_t cell);
    bool plan_flip_flop(L_CELL* cell, const std::set<std::string>& low_pins, bool latch);
    std::string describe(const L_DRIVER& driver) const;

    // Building.
    HDB_INSTANCE_NAME* find_child(HDB_INSTANCE_NAME* parent, const std::string& unit) const;
    HDB_INSTANCE_NAME* make_child(HDB_INSTANCE_NAME* parent, const std::string& unit);
    HDB_INSTANCE_NAME* try_claim(const std::vector<std::string>& scopes, const std::string& leaf);
    HDB_INSTANCE_NAME* claim_name(const std::vector<L_NAME>& ranked);
    std::vector<L_NAME> ranked_names(const L_BIT& bit, const L_CELL& cell, size_t position);
    void add_simulation_names(CDB_ATOM_OTERM* oterm, const L_BIT& bit, const L_CELL* cell,
                              size_t position);
    void build_pad(size_t index);
    void build_cell(size_t index);
    CDB_ATOM_ITERM* add_reader(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE type, size_t index,
                               const L_BIT& bit);
    void record_output(const L_BIT& bit, CDB_ATOM_OTERM* oterm);
    // Connects an input to the driver of its bit, or ties it to its constant.
    void connect(CDB_ATOM_ITERM* iterm, const L_BIT& bit);

    std::string m_source; // name of the netlist in error texts
    std::string m_error;  // text of the first fault

    // Read records.
    std::unordered_map<std::string, const L_JSON*> m_modules; // modules of the file by name
    std::unordered_map<uint64_t, L_BIT> m_joins; // nets made one with another bit by flattening
    uint64_t m_next_net = 0;                     // number of the next net of an instance
    std::unordered_set<std::string> m_instances; // instance paths, levels joined by '\n'
    std::string m_top;                           // name of the loaded module
    std::vector<L_PORT> m_ports;                 // top-level ports in file order
    std::vector<L_CELL> m_cells;                 // cells in file order
    std::vector<L_WIRE> m_nets;                  // nets in file order

    // Plan.
    std::vector<L_PAD> m_pads;                         // one per port bit, in port order
    std::unordered_map<uint64_t, L_DRIVER> m_drivers;  // driver of each driven net bit
    std::unordered_map<uint64_t, size_t> m_inout_pads; // pad of each inout net bit
    YOSYS_JSON_LOAD_SUMMARY m_summary;                 // counts of the plan

    // Build.
    std::unique_ptr<HB_HOST_DESIGN> m_design;                       // design being built
    std::unordered_map<std::string, HDB_INSTANCE_NAME*> m_children; // (parent id, unit) -> name
    std::unordered_set<const HDB_INSTANCE_NAME*> m_taken;           // names given to terminals
    typedef std::vector<std::pair<size_t, size_t>> NET_USES;        // (net, bit position) pairs
    std::unordered_map<uint64_t, NET_USES> m_net_names;             // net bit -> its nets
    std::unordered_map<uint64_t, CDB_ATOM_OTERM*> m_sources;        // net bit -> driving terminal
    std::vector<CDB_ATOM_OTERM*> m_pad_core_sources;                // pad -> core-side driver
    std::vector<std::pair<CDB_ATOM_ITERM*, L_BIT>> m_readers;       // inputs to connect, in order
    std::vector<CDB_ATOM_ITERM*> m_pad_datain;                      // pad -> data input (or null)
    std::vector<CDB_ATOM_ITERM*> m_pad_oe; // pad -> output enable (or null)
};

// ---- reading -------------------------------------------------------------------------------

bool L_LOADER::read_bits(const L_JSON& value, const std::string& where, std::vector<L_BIT>* bits) {
    if (!value.is_array())
        return fail(where + ": bits are not a list");
    bits->clear();
    bits->reserve(value.items().size());
    for (const L_JSON& item : value.items()) {
        L_BIT bit;
        if (item.kind() == L_JSON::UNSIGNED ||
            (item.kind() == L_JSON::INTEGER && item.integer() >= 0)) {
            bit.kind = L_BIT_NET;
            bit.net = item.kind() == L_JSON::UNSIGNED ? item.unsigned_value()
                                                      : static_cast<uint64_t>(item.integer());
        } else if (item.is_text("0")) {
            bit.kind = L_BIT_ZERO;
        } else if (item.is_text("1")) {
            bit.kind = L_BIT_ONE;
        } else if (item.is_text("x") || item.is_text("z")) {
            bit.kind = L_BIT_OPEN;
        } else {
            return fail(where + ": bad bit reference " + l_brief(item));
        }
        bits->push_back(bit);
    }
    return true;
}

bool L_LOADER::read_flag(const L_JSON& object, const char* key, const std::string& where,
                         bool* flag) {
    const L_JSON* value = object.find(key);
    if (value == nullptr)
        return true;
    if (value->is_boolean())
        *flag = value->boolean();
    else if (value->is_integer())
        *flag = value->integer() != 0 || value->unsigned_value() != 0;
    else
        return fail(where + ": \"" + key + "\" is not a number");
    return true;
}

// Every key of an object once: a netlist names each port, cell and net once.
bool L_LOADER::check_unique_keys(const L_JSON& object, const std::string& where) {
    std::unordered_set<std::string> seen;
    seen.reserve(object.members().size());
    for (const L_JSON::MEMBER& member : object.members()) {
        if (!seen.insert(member.first).second)
            return fail(where + " names " + l_quoted(member.first) + " twice");
    }
    return true;
}

bool L_LOADER::read_wire(const std::string& name, const L_JSON& value, const std::string& where,
                         L_WIRE* wire) {
    if (!value.is_object())
        return fail(where + " is not an object");
    wire->name = name;
    wire->hidden = !name.empty() && name[0] == '$';
    if (!read_flag(value, "hide_name", where, &wire->hidden) ||
        !read_flag(value, "upto", where, &wire->upto) || !read_hdl(value, &wire->hdl))
        return false;
    const L_JSON* offset = value.find("offset");
    if (offset != nullptr) {
        if (!offset->is_integer())
            return fail(where + ": \"offset\" is not a whole number");
        wire->offset = offset->integer();
        // Indexes must stay far from the ends of the number range.
        if ((offset->kind() == L_JSON::UNSIGNED && offset->unsigned_value() > (1ULL << 40)) ||
            wire->offset > (1LL << 40) || wire->offset < -(1LL << 40))
            return fail(where + ": \"offset\" is out of range");
    }
    const L_JSON* bits = value.find("bits");
    if (bits == nullptr)
        return fail(where + " has no \"bits\"");
    return read_bits(*bits, where, &wire->bits);
}

bool L_LOADER::read_cell(const std::string& name, const L_JSON& value, L_CELL* cell) {
    const std::string where = "cell " + l_quoted(name);
    if (!value.is_object())
        return fail(where + " is not an object");
    cell->name = name;
    cell->hidden = !name.empty() && name[0] == '$';
    if (!read_flag(value, "hide_name", where, &cell->hidden) || !read_hdl(value, &cell->hdl))
        return false;
    const L_JSON* type = value.find("type");
    if (type == nullptr || !type->is_string())
        return fail(where + " has no type");
    cell->type = type->text();

    const L_JSON* parameters = value.find("parameters");
    if (parameters != nullptr) {
        static const std::string suffix = "_POLARITY";
        for (const L_JSON::MEMBER& parameter : parameters->members()) {
            const std::string& key = parameter.first;
            if (key.size() > suffix.size() &&
                key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                l_value_is_zero(parameter.second))
                cell->low_params.insert(key.substr(0, key.size() - suffix.size()));
        }
    }

    const L_JSON* connections = value.find("connections");
    if (connections == nullptr)
        return true;
    if (!connections->is_object())
        return fail(where + ": \"connections\" is not an object");
    if (!check_unique_keys(*connections, where))
        return false;
    const L_JSON* directions = value.find("port_directions");
    if (directions != nullptr && !directions->is_object())
        return fail(where + ": \"port_directions\" is not an object");
    for (const L_JSON::MEMBER& connection : connections->members()) {
        L_PIN pin;
        pin.name = connection.first;
        const std::string pin_where = where + " pin " + l_quoted(pin.name);
        if (directions == nullptr)
            return fail(pin_where + " has no direction: the netlist gives none for type " +
                        l_quoted(cell->type));
        const L_JSON* direction = directions->find(pin.name);
        if (direction == nullptr)
            return fail(pin_where + " has no direction");
        if (direction->is_text("input"))
            pin.output = false;
        else if (direction->is_text("output"))
            pin.output = true;
        else if (direction->is_text("inout"))
            return fail(pin_where + " is bidirectional; only top-level ports may be");
        else
            return fail(pin_where + " has a bad direction " + l_brief(*direction));
        if (!read_bits(connection.second, pin_where, &pin.bits))
            return false;
        cell->pins.push_back(std::move(pin));
    }
    return true;
}

bool L_LOADER::choose_module(const L_JSON& modules, const YOSYS_JSON_LOAD_OPTIONS& options,
                             const L_JSON** module) {
    if (!options.top.empty()) {
        const L_JSON* found = modules.find(options.top);
        if (found == nullptr)
            return fail("no top module: the netlist has no module " + l_quoted(options.top));
        m_top = options.top;
        *module = found;
        return true;
    }
    std::vector<const L_JSON::MEMBER*> marked;
    for (const L_JSON::MEMBER& candidate : modules.members()) {
        const L_JSON* attributes = candidate.second.find("attributes");
        const L_JSON* top = attributes == nullptr ? nullptr : attributes->find("top");
        if (top != nullptr && !l_value_is_zero(*top))
            marked.push_back(&candidate);
    }
    if (marked.size() > 1)
        return fail("more than one top module: " + l_quoted(marked[0]->first) + " and " +
                    l_quoted(marked[1]->first));
    const size_t count = modules.members().size();
    if (marked.empty() && count != 1) {
        if (count == 0)
            return fail("no top module: the netlist has no modules");
        return fail("no top module: none of the " + std::to_string(count) +
                    " modules is marked \"top\"");
    }
    const L_JSON::MEMBER* chosen = marked.empty() ? &modules.members().front() : marked[0];
    m_top = chosen->first;
    *module = &chosen->second;
    return true;
}

// ---- flattening ----------------------------------------------------------------------------

// The identifier of a name as the synthesis tool keeps it: a public name starts with '\'.
std::string l_identifier(const std::string& name) {
    return !name.empty() && name[0] == '$' ? name : "\\" + name;
}

// The name that flattening gives an object of a module inside the instance of identifier
// instance: "<instance>.<name>" for a public name, "$flatten<instance>.<name>" for a private one
// (a name of an earlier flattening losing its own "$flatten").
std::string l_flattened_identifier(const std::string& instance, const std::string& object) {
    if (!object.empty() && object[0] == '\\')
        return instance + "." + object.substr(1);
    std::string rest = object;
    if (rest.compare(0, 8, "$flatten") == 0)
        rest.erase(0, 8);
    return "$flatten" + instance + "." + rest;
}

// The bit that one bit of a module stands for in the design being read.
L_BIT L_LOADER::map_bit(L_SCOPE* scope, const L_BIT& bit) {
    if (scope->top || bit.kind != L_BIT_NET)
        return bit;
    const std::pair<std::unordered_map<uint64_t, L_BIT>::iterator, bool> done =
        scope->nets.emplace(bit.net, L_BIT());
    if (done.second) {
        done.first->second.kind = L_BIT_NET;
        done.first->second.net = m_next_net++;
    }
    return done.first->second;
}

void L_LOADER::map_bits(L_SCOPE* scope, std::vector<L_BIT>* bits) {
    for (L_BIT& bit : *bits)
        bit = map_bit(scope, bit);
}

// The bit a net stands for after the joins of flattening.
L_BIT L_LOADER::joined(L_BIT bit) const {
    while (bit.kind == L_BIT_NET) {
        const std::unordered_map<uint64_t, L_BIT>::const_iterator next = m_joins.find(bit.net);
        if (next == m_joins.end())
            break;
        bit = next->second;
    }
    return bit;
}

// Makes two bits one (a port of an instance bound to a net that is already bound, or to a
// constant). A net joins a constant; two constants stay apart.
void L_LOADER::join(const L_BIT& a, const L_BIT& b) {
    const L_BIT ra = joined(a);
    const L_BIT rb = joined(b);
    if (ra.kind == L_BIT_NET && rb.kind == L_BIT_NET && ra.net == rb.net)
        return;
    if (ra.kind == L_BIT_NET)
        m_joins[ra.net] = rb;
    else if (rb.kind == L_BIT_NET)
        m_joins[rb.net] = ra;
}

// The name, privacy and instance path of an object of a module read inside scope.
void L_LOADER::rename(const L_SCOPE& scope, std::string* name, bool hidden,
                      std::vector<std::string>* hdl) const {
    if (scope.top)
        return;
    if (!hidden) {
        std::vector<std::string> own = hdl->empty() ? std::vector<std::string>{*name} : *hdl;
        *hdl = scope.hdl;
        hdl->insert(hdl->end(), own.begin(), own.end());
    }
    std::string id = hidden ? *name : l_identifier(*name);
    for (size_t k = scope.ids.size(); k-- > 0;)
        id = l_flattened_identifier(scope.ids[k], id);
    *name = id[0] == '\\' ? id.substr(1) : id;
}

// The module of a cell type when the cell is an instance to flatten (a module of the file that
// is not a black box), else null.
const L_JSON* L_LOADER::instance_module(const std::string& type) const {
    const std::unordered_map<std::string, const L_JSON*>::const_iterator found =
        m_modules.find(type);
    if (found == m_modules.end() || !found->second->is_object())
        return nullptr;
    const L_JSON* attributes = found->second->find("attributes");
    const L_JSON* blackbox = attributes == nullptr ? nullptr : attributes->find("blackbox");
    if (blackbox != nullptr && !l_value_is_zero(*blackbox))
        return nullptr;
    return found->second;
}

bool L_LOADER::check_module(const L_JSON& module, const std::string& where) {
    if (!module.is_object())
        return fail(where + " is not an object");
    const char* const sections[] = {"ports", "cells", "netnames"};
    for (const char* section : sections) {
        const L_JSON* it = module.find(section);
        if (it != nullptr && !it->is_object())
            return fail(where + ": " + l_quoted(section) + " is not an object");
        if (it != nullptr && !check_unique_keys(*it, where + " " + section))
            return false;
    }
    return true;
}

// Reads the cells and nets of a module into the records, in the scope of its instance; an
// instance of another module is read in its place, recursively.
bool L_LOADER::read_body(const L_JSON& module, L_SCOPE* scope, std::vector<L_PENDING>* pending) {
    static const L_JSON s_empty;
    const L_JSON* cells = module.find("cells");
    for (const L_JSON::MEMBER& member : (cells == nullptr ? s_empty : *cells).members()) {
        const L_JSON* type = member.second.is_object() ? member.second.find("type") : nullptr;
        const L_JSON* submodule =
            type != nullptr && type->is_string() ? instance_module(type->text()) : nullptr;
        if (submodule != nullptr) {
            L_PENDING instance;
            instance.name = member.first;
            instance.type = type->text();
            instance.value = &member.second;
            instance.module = submodule;
            if (scope->top) {
                pending->push_back(instance); // read once the top's net numbers are known
            } else if (!read_instance(instance, scope)) {
                return false;
            }
            continue;
        }
        L_CELL cell;
        if (!read_cell(member.first, member.second, &cell))
            return false;
        for (L_PIN& pin : cell.pins)
            map_bits(scope, &pin.bits);
        rename(*scope, &cell.name, cell.hidden, &cell.hdl);
        m_cells.push_back(std::move(cell));
    }
    const L_JSON* nets = module.find("netnames");
    for (const L_JSON::MEMBER& member : (nets == nullptr ? s_empty : *nets).members()) {
        L_WIRE net;
        if (!read_wire(member.first, member.second, "net " + l_quoted(member.first), &net))
            return false;
        map_bits(scope, &net.bits);
        rename(*scope, &net.name, net.hidden, &net.hdl);
        m_nets.push_back(std::move(net));
    }
    return true;
}

// Reads an instance of a module of the file in the scope of the module that holds it: its ports
// take the nets of the instance's pins, everything else gets nets of its own.
bool L_LOADER::read_instance(const L_PENDING& instance, L_SCOPE* outer) {
    std::string where = "cell " + l_quoted(instance.name);
    if (outer->ids.size() + 1 > l_max_instance_depth)
        return fail(where + ": instances nest deeper than " + std::to_string(l_max_instance_depth) +
                    " levels");
    for (const std::string& type : outer->types) {
        if (type == instance.type)
            return fail(where + ": module " + l_quoted(instance.type) + " holds itself");
    }
    if (!check_module(*instance.module, "module " + l_quoted(instance.type)))
        return false;
    L_SCOPE scope;
    scope.top = false;
    scope.ids = outer->ids;
    scope.ids.push_back(l_identifier(instance.name));
    scope.types = outer->types;
    scope.types.push_back(instance.type);
    bool hidden = !instance.name.empty() && instance.name[0] == '$';
    std::vector<std::string> hdl;
    if (!read_flag(*instance.value, "hide_name", where, &hidden) ||
        !read_hdl(*instance.value, &hdl))
        return false;
    scope.hdl = outer->hdl;
    if (hdl.empty())
        scope.hdl.push_back(instance.name);
    else
        scope.hdl.insert(scope.hdl.end(), hdl.begin(), hdl.end());
    std::string path;
    for (const std::string& level : scope.hdl)
        path += (path.empty() ? "" : "\n") + level;
    m_instances.insert(path);

    // Ports: the pins of the instance, mapped to the nets of the outer scope.
    const L_JSON* connections = instance.value->find("connections");
    if (connections != nullptr && !connections->is_object())
        return fail(where + ": \"connections\" is not an object");
    if (connections != nullptr && !check_unique_keys(*connections, where))
        return false;
    static const L_JSON s_empty;
    const L_JSON* ports = instance.module->find("ports");
    for (const L_JSON::MEMBER& port : (ports == nullptr ? s_empty : *ports).members()) {
        L_WIRE wire;
        const std::string port_where =
            "module " + l_quoted(instance.type) + " port " + l_quoted(port.first);
        if (!read_wire(port.first, port.second, port_where, &wire))
            return false;
        const L_JSON* pin = connections == nullptr ? nullptr : connections->find(port.first);
        if (pin == nullptr)
            continue; // not connected: the port's nets are the instance's own
        std::vector<L_BIT> bits;
        if (!read_bits(*pin, where + " pin " + l_quoted(port.first), &bits))
            return false;
        if (bits.size() != wire.bits.size())
            return fail(where + " pin " + l_quoted(port.first) + " has " +
                        std::to_string(bits.size()) + " bits where its module's port has " +
                        std::to_string(wire.bits.size()));
        for (size_t i = 0; i < bits.size(); ++i) {
            const L_BIT outside = map_bit(outer, bits[i]);
            const L_BIT& inside = wire.bits[i];
            if (inside.kind != L_BIT_NET) {
                join(outside, inside);
                continue;
            }
            const std::pair<std::unordered_map<uint64_t, L_BIT>::iterator, bool> bound =
                scope.nets.emplace(inside.net, outside);
            if (!bound.second)
                join(bound.first->second, outside); // one net on two ports
        }
    }
    ++m_summary.flattened_instances;
    return read_body(*instance.module, &scope, nullptr);
}

bool L_LOADER::read_hdl(const L_JSON& object, std::vector<std::string>* hdl) {
    const L_JSON* attributes = object.find("attributes");
    const L_JSON* name = attributes == nullptr ? nullptr : attributes->find("hdlname");
    if (name != nullptr && name->is_string())
        *hdl = l_hdl_levels(name->text());
    return true;
}

bool L_LOADER::read(const L_JSON& root, const YOSYS_JSON_LOAD_OPTIONS& options) {
    if (!root.is_object())
        return fail("not a netlist: the JSON text is not an object");
    const L_JSON* modules = root.find("modules");
    if (modules == nullptr || !modules->is_object())
        return fail("not a netlist: no \"modules\" object");
    if (!check_unique_keys(*modules, "the netlist"))
        return false;
    const L_JSON* module = nullptr;
    if (!choose_module(*modules, options, &module))
        return false;
    if (m_top.empty() || m_top.find('\0') != std::string::npos)
        return fail("the top module has no usable name");
    if (!check_module(*module, "module " + l_quoted(m_top)))
        return false;
    m_modules.reserve(modules->members().size());
    for (const L_JSON::MEMBER& member : modules->members())
        m_modules.emplace(member.first, &member.second);

    static const L_JSON s_empty;
    const L_JSON* ports = module->find("ports");
    for (const L_JSON::MEMBER& member : (ports == nullptr ? s_empty : *ports).members()) {
        L_PORT port;
        const std::string port_where = "port " + l_quoted(member.first);
        if (!read_wire(member.first, member.second, port_where, &port.wire))
            return false;
        port.wire.hidden = false;
        const L_JSON* direction = member.second.find("direction");
        if (direction == nullptr)
            return fail(port_where + " has no direction");
        if (direction->is_text("input"))
            port.dir = L_DIR_INPUT;
        else if (direction->is_text("output"))
            port.dir = L_DIR_OUTPUT;
        else if (direction->is_text("inout"))
            port.dir = L_DIR_INOUT;
        else
            return fail(port_where + " has a bad direction " + l_brief(*direction));
        m_ports.push_back(std::move(port));
    }
    L_SCOPE top;
    top.types.push_back(m_top);
    std::vector<L_PENDING> pending;
    if (!read_body(*module, &top, &pending))
        return false;

    if (!pending.empty()) {
        // Nets of instances are numbered after every net of the top module.
        uint64_t last = 0;
        auto note = [&last](const std::vector<L_BIT>& bits) {
            for (const L_BIT& bit : bits)
                last = bit.kind == L_BIT_NET && bit.net > last ? bit.net : last;
        };
        for (const L_PORT& port : m_ports)
            note(port.wire.bits);
        for (const L_CELL& cell : m_cells)
            for (const L_PIN& pin : cell.pins)
                note(pin.bits);
        for (const L_WIRE& net : m_nets)
            note(net.bits);
        for (const L_PENDING& instance : pending) {
            const L_JSON* connections = instance.value->find("connections");
            if (connections == nullptr)
                continue;
            for (const L_JSON::MEMBER& pin : connections->members())
                for (const L_JSON& item : pin.second.items())
                    last = item.kind() == L_JSON::UNSIGNED && item.unsigned_value() > last
                               ? item.unsigned_value()
                               : last;
        }
        if (last >= UINT64_MAX / 2)
            return fail("net bit numbers too large to flatten the design");
        m_next_net = last + 1;
        for (const L_PENDING& instance : pending) {
            if (!read_instance(instance, &top))
                return false;
        }
    }
    if (!m_joins.empty()) {
        for (L_PORT& port : m_ports)
            for (L_BIT& bit : port.wire.bits)
                bit = joined(bit);
        for (L_CELL& cell : m_cells)
            for (L_PIN& pin : cell.pins)
                for (L_BIT& bit : pin.bits)
                    bit = joined(bit);
        for (L_WIRE& net : m_nets)
            for (L_BIT& bit : net.bits)
                bit = joined(bit);
    }
    // The instances that the names' own paths show.
    auto add_paths = [this](const std::vector<std::string>& hdl) {
        std::string path;
        for (size_t i = 0; i + 1 < hdl.size(); ++i) {
            path += (i == 0 ? "" : "\n") + hdl[i];
            m_instances.insert(path);
        }
    };
    for (const L_CELL& cell : m_cells)
        add_paths(cell.hdl);
    for (const L_WIRE& net : m_nets)
        add_paths(net.hdl);
    return true;
}

// ---- planning ------------------------------------------------------------------------------

std::string L_LOADER::describe(const L_DRIVER& driver) const {
    if (!driver.is_pad)
        return "cell " + l_quoted(m_cells[driver.index].name);
    const L_PORT& port = m_ports[m_pads[driver.index].port];
    return (port.dir == L_DIR_INOUT ? "inout port " : "input port ") + l_quoted(port.wire.name);
}

bool L_LOADER::claim_driver(uint64_t net, const L_DRIVER& driver) {
    const std::pair<std::unordered_map<uint64_t, L_DRIVER>::iterator, bool> done =
        m_drivers.emplace(net, driver);
    if (done.second)
        return true;
    return fail("net bit " + std::to_string(net) + " is driven by both " +
                describe(done.first->second) + " and " + describe(driver));
}

bool L_LOADER::claim_pad_core(size_t pad, size_t cell) {
    L_PAD& target = m_pads[pad];
    if (target.core == L_CORE_NONE)
        return true;
    const L_PORT& port = m_ports[target.port];
    return fail("inout port " + l_quoted(port.wire.name + l_index_text(port.wire, target.bit)) +
                " is driven by both cell " + l_quoted(m_cells[target.core_cell].name) +
                " and cell " + l_quoted(m_cells[cell].name));
}

bool L_LOADER::plan_flip_flop(L_CELL* cell, const std::set<std::string>& low_pins, bool latch) {
    const std::string where =
        "flip-flop cell " + l_quoted(cell->name) + " (type " + l_quoted(cell->type) + ")";
    bool has_q = false;
    for (size_t i = 0; i < cell->pins.size(); ++i) {
        const L_PIN& pin = cell->pins[i];
        if (pin.output && pin.name == "Q") {
            has_q = true;
            cell->q_pin = i;
        } else if (pin.output) {
            return fail(where + " has an unknown output pin " + l_quoted(pin.name));
        }
    }
    if (!has_q)
        return fail(where + " has no pin \"Q\"");
    const size_t width = cell->pins[cell->q_pin].bits.size();
    std::vector<std::string> pin_of_type;
    std::vector<DB_INPUT_PORT_TYPE> types;
    for (size_t i = 0; i < cell->pins.size(); ++i) {
        const L_PIN& pin = cell->pins[i];
        if (pin.output || pin.bits.empty())
            continue;
        L_FF_PIN ff_pin;
        ff_pin.pin = i;
        if (!l_ff_pin_type(pin.name, latch, &ff_pin.type))
            return fail(where + " has an unknown pin " + l_quoted(pin.name));
        if (pin.bits.size() != 1 && pin.bits.size() != width)
            return fail(where + ": pin " + l_quoted(pin.name) + " has " +
                        std::to_string(pin.bits.size()) + " bits where 1 or " +
                        std::to_string(width) + " were expected");
        const std::vector<DB_INPUT_PORT_TYPE>::const_iterator twin =
            std::find(types.begin(), types.end(), ff_pin.type);
        if (twin != types.end())
            return fail(where + " has two pins of one role: " +
                        l_quoted(pin_of_type[static_cast<size_t>(twin - types.begin())]) + " and " +
                        l_quoted(pin.name));
        types.push_back(ff_pin.type);
        pin_of_type.push_back(pin.name);
        ff_pin.active_low = low_pins.count(pin.name) != 0;
        cell->ff_pins.push_back(ff_pin);
    }
    cell->role = L_ROLE_FLIP_FLOP;
    return true;
}

bool L_LOADER::plan() {
    // Pads: one per port bit; inputs and inouts drive their net bits from the core side.
    for (size_t p = 0; p < m_ports.size(); ++p) {
        const L_PORT& port = m_ports[p];
        for (size_t i = 0; i < port.wire.bits.size(); ++i) {
            L_PAD pad;
            pad.port = p;
            pad.bit = i;
            const size_t index = m_pads.size();
            m_pads.push_back(pad);
            const L_BIT& bit = port.wire.bits[i];
            if (port.dir == L_DIR_INPUT)
                ++m_summary.input_pads;
            else if (port.dir == L_DIR_OUTPUT)
                ++m_summary.output_pads;
            else
                ++m_summary.bidir_pads;
            if (port.dir == L_DIR_OUTPUT || bit.kind != L_BIT_NET)
                continue;
            L_DRIVER driver;
            driver.is_pad = true;
            driver.index = index;
            if (!claim_driver(bit.net, driver))
                return false;
            if (port.dir == L_DIR_INOUT)
                m_inout_pads[bit.net] = index;
        }
    }

    for (size_t c = 0; c < m_cells.size(); ++c) {
        L_CELL& cell = m_cells[c];
        size_t net_outputs = 0;
        for (const L_PIN& pin : cell.pins) {
            if (!pin.output)
                continue;
            cell.output_bits += pin.bits.size();
            for (const L_BIT& bit : pin.bits)
                net_outputs += bit.kind == L_BIT_NET ? 1 : 0;
        }
        if (net_outputs == 0) {
            cell.role = L_ROLE_SKIP;
            ++m_summary.skipped_cells;
            continue;
        }

        // A tri-state buffer whose every output is an inout port bit becomes part of its pads.
        const bool gate_buffer = cell.type == "$_TBUF_";
        if (gate_buffer || cell.type == "$tribuf") {
            const L_PIN* data = nullptr;
            const L_PIN* enable = nullptr;
            const L_PIN* out = nullptr;
            for (const L_PIN& pin : cell.pins) {
                if (pin.name == "A" && !pin.output)
                    data = &pin;
                else if (pin.name == (gate_buffer ? "E" : "EN") && !pin.output)
                    enable = &pin;
                else if (pin.name == "Y" && pin.output)
                    out = &pin;
            }
            bool absorbed = data != nullptr && enable != nullptr && out != nullptr &&
                            cell.pins.size() == 3 && data->bits.size() == out->bits.size() &&
                            (enable->bits.size() == 1 || enable->bits.size() == out->bits.size());
            std::set<size_t> pads;
            for (size_t i = 0; absorbed && i < out->bits.size(); ++i) {
                const L_BIT& bit = out->bits[i];
                const std::unordered_map<uint64_t, size_t>::const_iterator pad =
                    bit.kind == L_BIT_NET ? m_inout_pads.find(bit.net) : m_inout_pads.end();
                absorbed = pad != m_inout_pads.end() && pads.insert(pad->second).second;
            }
            if (absorbed) {
                for (size_t i = 0; i < out->bits.size(); ++i) {
                    const size_t pad = m_inout_pads[out->bits[i].net];
                    if (!claim_pad_core(pad, c))
                        return false;
                    m_pads[pad].core = L_CORE_TRI_BUFFER;
                    m_pads[pad].core_cell = c;
                    m_pads[pad].tri_data = data->bits[i];
                    m_pads[pad].tri_enable = enable->bits[enable->bits.size() == 1 ? 0 : i];
                }
                cell.role = L_ROLE_TRI_BUFFER;
                ++m_summary.absorbed_tri_buffers;
                continue;
            }
        }

        bool latch = false;
        const L_FF_FAMILY* family = nullptr;
        for (const L_FF_FAMILY& candidate : l_gate_ff_families()) {
            if (cell.type.compare(0, std::strlen(candidate.prefix), candidate.prefix) == 0) {
                family = &candidate;
                break;
            }
        }
        if (family != nullptr) {
            if (!plan_flip_flop(&cell, l_gate_ff_low_pins(*family, cell.type), family->latch))
                return false;
        } else if (l_is_word_ff(cell.type, &latch)) {
            if (!plan_flip_flop(&cell, cell.low_params, latch))
                return false;
        } else {
            size_t inputs = 0;
            for (const L_PIN& pin : cell.pins)
                inputs += pin.output ? 0 : pin.bits.size();
            if (inputs > l_data_port_types * l_index_limit || cell.output_bits > l_index_limit)
                return fail("cell " + l_quoted(cell.name) + " has too many pins");
            cell.role = L_ROLE_LOGIC;
        }

        for (const L_PIN& pin : cell.pins) {
            if (!pin.output)
                continue;
            for (const L_BIT& bit : pin.bits) {
                if (bit.kind != L_BIT_NET)
                    continue;
                const std::unordered_map<uint64_t, size_t>::const_iterator pad =
                    m_inout_pads.find(bit.net);
                if (pad != m_inout_pads.end()) {
                    // Drives an inout pin from the core: the pad takes it as its data.
                    if (!claim_pad_core(pad->second, c))
                        return false;
                    m_pads[pad->second].core = L_CORE_CELL;
                    m_pads[pad->second].core_cell = c;
                } else {
                    L_DRIVER driver;
                    driver.index = c;
                    if (!claim_driver(bit.net, driver))
                        return false;
                }
            }
        }
        if (cell.role == L_ROLE_FLIP_FLOP)
            m_summary.flip_flops += net_outputs;
        else
            ++m_summary.logic_cells;
    }
    m_summary.top = m_top;
    return true;
}

// ---- building ------------------------------------------------------------------------------

std::string l_child_key(const HDB_INSTANCE_NAME* parent, const std::string& unit) {
    return std::to_string(parent->get_iname_id(false)) + '|' + unit;
}

HDB_INSTANCE_NAME* L_LOADER::find_child(HDB_INSTANCE_NAME* parent, const std::string& unit) const {
    const std::unordered_map<std::string, HDB_INSTANCE_NAME*>::const_iterator it =
        m_children.find(l_child_key(parent, unit));
    return it == m_children.end() ? nullptr : it->second;
}

HDB_INSTANCE_NAME* L_LOADER::make_child(HDB_INSTANCE_NAME* parent, const std::string& unit) {
    HDB_INSTANCE_NAME* child = m_design->add_child_name(parent, unit.c_str());
    m_children.emplace(l_child_key(parent, unit), child);
    return child;
}

// The name of scopes and leaf when no terminal has it yet (made where missing), else null.
HDB_INSTANCE_NAME* L_LOADER::try_claim(const std::vector<std::string>& scopes,
                                       const std::string& leaf) {
    HDB_INSTANCE_NAME* parent = m_design->root();
    for (const std::string& scope : scopes) {
        HDB_INSTANCE_NAME* child = find_child(parent, scope);
        parent = child != nullptr ? child : make_child(parent, scope);
    }
    HDB_INSTANCE_NAME* name = find_child(parent, leaf);
    if (name == nullptr)
        name = make_child(parent, leaf);
    else if (m_taken.count(name) != 0)
        return nullptr;
    m_taken.insert(name);
    return name;
}

// The first free name of the ranked list; when all are taken, the first with "~2", "~3", ...
// after its leaf.
HDB_INSTANCE_NAME* L_LOADER::claim_name(const std::vector<L_NAME>& ranked) {
    for (const L_NAME& name : ranked) {
        HDB_INSTANCE_NAME* claimed = try_claim(name.scopes, name.leaf);
        if (claimed != nullptr)
            return claimed;
    }
    for (unsigned k = 2;; ++k) {
        HDB_INSTANCE_NAME* claimed =
            try_claim(ranked.front().scopes, ranked.front().leaf + "~" + std::to_string(k));
        if (claimed != nullptr)
            return claimed;
    }
}

// The names a cell's output bit may take, best first: its public nets, then the cell's own name
// (with the pin and bit when the cell has several output bits). A port's name is never free here:
// the pads, built first, hold it.
std::vector<L_NAME> L_LOADER::ranked_names(const L_BIT& bit, const L_CELL& cell, size_t position) {
    std::vector<L_NAME> ranked;
    const std::unordered_map<uint64_t, NET_USES>::const_iterator names = m_net_names.find(bit.net);
    if (names != m_net_names.end()) {
        for (const std::pair<size_t, size_t>& use : names->second) {
            const L_WIRE& net = m_nets[use.first];
            if (net.hidden)
                continue;
            ranked.push_back(
                l_make_name(net.name, false, net.hdl, m_instances, l_index_text(net, use.second)));
        }
        std::sort(ranked.begin(), ranked.end(), l_name_before);
    }
    std::string suffix;
    if (cell.output_bits > 1) {
        size_t at = position;
        for (const L_PIN& pin : cell.pins) {
            if (!pin.output)
                continue;
            if (at < pin.bits.size()) {
                suffix = "~" + pin.name;
                if (pin.bits.size() > 1)
                    suffix += "[" + std::to_string(at) + "]";
                break;
            }
            at -= pin.bits.size();
        }
    }
    L_NAME own = l_make_name(cell.name, cell.hidden, cell.hdl, m_instances, "");
    own.leaf += suffix;
    own.text += suffix;
    ranked.push_back(own);
    return ranked;
}

// The levels of a name with each split again at the dots of generate blocks.
std::vector<std::string> l_split_generate_dots(const std::vector<std::string>& levels) {
    std::vector<std::string> split;
    for (const std::string& level : levels) {
        std::string part;
        int depth = 0;
        for (char c : level) {
            if (c == '[')
                ++depth;
            else if (c == ']' && depth > 0)
                --depth;
            if (c == '.' && depth == 0 && !part.empty()) {
                split.push_back(part);
                part.clear();
            } else {
                part.push_back(c);
            }
        }
        if (part.empty())
            return levels;
        split.push_back(part);
    }
    return split;
}

// The forms of a whole net name in the dump of a gate-level simulation: as it is; with every
// backslash doubled (the simulator escapes them inside escaped identifiers); and a one-bit name
// that ends in a range "[n:n]" with the bit "[n]" (a reader takes the range from the name).
std::vector<std::string> l_simulator_forms(const std::string& name) {
    std::vector<std::string> forms = {name};
    if (name.find('\\') != std::string::npos) {
        std::string doubled;
        for (char c : name) {
            doubled.push_back(c);
            if (c == '\\')
                doubled.push_back(c);
        }
        forms.push_back(doubled);
    }
    const size_t open = name.rfind('[');
    const size_t colon = name.find(':', open == std::string::npos ? name.size() : open);
    if (open != std::string::npos && colon != std::string::npos && name.back() == ']' &&
        name.compare(open + 1, colon - open - 1, name, colon + 1, name.size() - colon - 2) == 0) {
        const size_t count = forms.size();
        for (size_t i = 0; i < count; ++i) {
            const std::string& form = forms[i];
            const size_t cut = form.rfind(':');
            forms.push_back(form.substr(0, cut) + "]");
        }
    }
    return forms;
}

// Gives the terminal that drives a net bit the names a simulation of this netlist may show it
// under: every net of the bit, public or private, as the whole name (a flattened gate-level
// netlist names the net so, in the top module), by its levels (an RTL simulation, one scope per
// instance) and with the dots of generate blocks made scopes too (a simulator that shows a
// generate block as a module scope); and, for a cell's output, the cell's scope with the pin
// (a gate-level simulation of the netlist shows every cell as an instance: "<cell>/Y").
void L_LOADER::add_simulation_names(CDB_ATOM_OTERM* oterm, const L_BIT& bit, const L_CELL* cell,
                                    size_t position) {
    // A few names per terminal: a list with a look for twins is cheaper than a set.
    std::vector<std::vector<std::string>> names;
    auto add = [&names](std::vector<std::string> name) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    };
    const std::unordered_map<uint64_t, NET_USES>::const_iterator uses = m_net_names.find(bit.net);
    if (uses != m_net_names.end()) {
        for (const std::pair<size_t, size_t>& use : uses->second) {
            const L_WIRE& net = m_nets[use.first];
            const std::string index = l_index_text(net, use.second);
            for (const std::string& whole : l_simulator_forms(net.name + index))
                add({whole});
            if (net.hidden)
                continue;
            const L_NAME name = l_make_name(net.name, false, net.hdl, m_instances, index);
            std::vector<std::string> levels = name.scopes;
            levels.push_back(name.leaf);
            add(l_split_generate_dots(levels));
            add(std::move(levels));
        }
    }
    if (cell != nullptr) {
        size_t at = position;
        for (const L_PIN& pin : cell->pins) {
            if (!pin.output)
                continue;
            if (at < pin.bits.size()) {
                const std::string leaf =
                    pin.name + (pin.bits.size() > 1 ? "[" + std::to_string(at) + "]" : "");
                for (const std::string& form : l_simulator_forms(cell->name))
                    add({form, leaf});
                if (!cell->hidden) {
                    const L_NAME name = l_make_name(cell->name, false, cell->hdl, m_instances, "");
                    std::vector<std::string> levels = name.scopes;
                    levels.push_back(name.leaf);
                    levels.push_back(leaf);
                    add(std::move(levels));
                }
                break;
            }
            at -= pin.bits.size();
        }
    }
    for (std::vector<std::string>& name : names)
        oterm->hb_add_simulation_name(std::move(name));
}

CDB_ATOM_ITERM* L_LOADER::add_reader(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE type, size_t index,
                                     const L_BIT& bit) {
    CDB_ATOM_ITERM* iterm = node->hb_add_iterm(type, static_cast<u16>(index));
    m_readers.emplace_back(iterm, bit);
    return iterm;
}

void L_LOADER::record_output(const L_BIT& bit, CDB_ATOM_OTERM* oterm) {
    // The plan made a cell that drives an inout bit the core-side driver of its pad.
    const std::unordered_map<uint64_t, size_t>::const_iterator pad = m_inout_pads.find(bit.net);
    if (pad != m_inout_pads.end())
        m_pad_core_sources[pad->second] = oterm;
    else
        m_sources[bit.net] = oterm;
}

void L_LOADER::connect(CDB_ATOM_ITERM* iterm, const L_BIT& bit) {
    if (bit.kind == L_BIT_ZERO) {
        CDB_ATOM_NETLIST::hb_tie_gnd(iterm);
    } else if (bit.kind == L_BIT_ONE) {
        CDB_ATOM_NETLIST::hb_tie_vcc(iterm);
    } else if (bit.kind == L_BIT_NET) {
        const std::unordered_map<uint64_t, CDB_ATOM_OTERM*>::const_iterator source =
            m_sources.find(bit.net);
        // A net bit that nothing drives leaves the input unconnected.
        if (source != m_sources.end())
            CDB_ATOM_NETLIST::hb_connect(source->second, iterm);
    }
}

void L_LOADER::build_pad(size_t index) {
    const L_PAD& pad = m_pads[index];
    const L_PORT& port = m_ports[pad.port];
    CDB_ATOM_NETLIST* netlist = m_design->netlist();
    CDB_ATOM_NODE* node = netlist->hb_add_node(HB_ATOM_TYPE_IO, {HB_KIND_IO});
    if (port.dir != L_DIR_OUTPUT)
        node->hb_set_kind(HB_KIND_INPUT_IO);
    if (port.dir != L_DIR_INPUT)
        node->hb_set_kind(HB_KIND_OUTPUT_IO);
    if (port.dir == L_DIR_INOUT)
        node->hb_set_kind(HB_KIND_BIDIR_IO);
    const L_BIT& bit = port.wire.bits[pad.bit];
    if (port.dir == L_DIR_OUTPUT) {
        add_reader(node, HB_IPORT_DATAIN, 0, bit);
        // An output pad always drives its pin.
        CDB_ATOM_NETLIST::hb_tie_vcc(node->hb_add_iterm(HB_IPORT_OE, 0));
    } else if (port.dir == L_DIR_INOUT) {
        m_pad_datain[index] = node->hb_add_iterm(HB_IPORT_DATAIN, 0);
        m_pad_oe[index] = node->hb_add_iterm(HB_IPORT_OE, 0);
    }

    const L_NAME name = l_make_name(port.wire.name, false, port.wire.hdl, m_instances,
                                    l_index_text(port.wire, pad.bit));
    HDB_INSTANCE_NAME* pin_name = claim_name({name});
    CDB_ATOM_OTERM* padio = node->hb_add_oterm(HB_OPORT_PADIO, 0);
    padio->hb_set_instance_name(pin_name);
    node->hb_set_preferred_oterm(padio);
    if (port.dir != L_DIR_OUTPUT) {
        // The core-side output carries the pin's value into the design under the pin's own
        // name; the pad-io output is never connected, so the name links to this terminal when
        // the design reads the pin, and activity given for the pin reaches its readers.
        CDB_ATOM_OTERM* combout = node->hb_add_oterm(HB_OPORT_IO_COMBOUT, 0);
        combout->hb_set_instance_name(pin_name);
        add_simulation_names(combout, bit, nullptr, 0);
        if (bit.kind == L_BIT_NET)
            m_sources[bit.net] = combout;
    }
}

void L_LOADER::build_cell(size_t index) {
    const L_CELL& cell = m_cells[index];
    CDB_ATOM_NETLIST* netlist = m_design->netlist();
    if (cell.role == L_ROLE_LOGIC) {
        CDB_ATOM_NODE* node = netlist->hb_add_node(HB_ATOM_TYPE_LCELL, {HB_KIND_LCELL});
        size_t input = 0;
        for (const L_PIN& pin : cell.pins) {
            if (pin.output)
                continue;
            for (const L_BIT& bit : pin.bits) {
                const int type = HB_IPORT_DATAA + static_cast<int>(input % l_data_port_types);
                add_reader(node, static_cast<DB_INPUT_PORT_TYPE>(type), input / l_data_port_types,
                           bit);
                ++input;
            }
        }
        size_t position = 0;
        for (const L_PIN& pin : cell.pins) {
            if (!pin.output)
                continue;
            for (const L_BIT& bit : pin.bits) {
                if (bit.kind == L_BIT_NET) {
                    CDB_ATOM_OTERM* oterm =
                        node->hb_add_oterm(HB_OPORT_COMBOUT, static_cast<u16>(position));
                    oterm->hb_set_instance_name(claim_name(ranked_names(bit, cell, position)));
                    add_simulation_names(oterm, bit, &cell, position);
                    record_output(bit, oterm);
                }
                ++position;
            }
        }
        return;
    }
    if (cell.role != L_ROLE_FLIP_FLOP)
        return;
    // One flip-flop atom per register bit; pins of one bit are shared by all bits.
    const std::vector<L_BIT>& q = cell.pins[cell.q_pin].bits;
    for (size_t w = 0; w < q.size(); ++w) {
        if (q[w].kind != L_BIT_NET)
            continue;
        CDB_ATOM_NODE* node = netlist->hb_add_node(HB_ATOM_TYPE_FF, {HB_KIND_FF});
        for (const L_FF_PIN& ff_pin : cell.ff_pins) {
            const std::vector<L_BIT>& bits = cell.pins[ff_pin.pin].bits;
            add_reader(node, ff_pin.type, 0, bits[bits.size() == 1 ? 0 : w]);
            if (ff_pin.active_low)
                node->hb_set_active_low(ff_pin.type);
        }
        CDB_ATOM_OTERM* oterm = node->hb_add_oterm(HB_OPORT_REGOUT, 0);
        oterm->hb_set_registered(true);
        oterm->hb_set_instance_name(claim_name(ranked_names(q[w], cell, w)));
        add_simulation_names(oterm, q[w], &cell, w);
        record_output(q[w], oterm);
    }
}

std::unique_ptr<HB_HOST_DESIGN> L_LOADER::build(YOSYS_JSON_LOAD_SUMMARY* summary) {
    m_design = std::make_unique<HB_HOST_DESIGN>(m_top.c_str());
    for (size_t n = 0; n < m_nets.size(); ++n) {
        const L_WIRE& net = m_nets[n];
        for (size_t i = 0; i < net.bits.size(); ++i) {
            if (net.bits[i].kind == L_BIT_NET)
                m_net_names[net.bits[i].net].emplace_back(n, i);
        }
    }
    m_pad_core_sources.assign(m_pads.size(), nullptr);
    m_pad_datain.assign(m_pads.size(), nullptr);
    m_pad_oe.assign(m_pads.size(), nullptr);
    for (size_t p = 0; p < m_pads.size(); ++p)
        build_pad(p);
    for (size_t c = 0; c < m_cells.size(); ++c)
        build_cell(c);

    for (const std::pair<CDB_ATOM_ITERM*, L_BIT>& reader : m_readers)
        connect(reader.first, reader.second);
    // Then inout pads take their core-side data and output enable.
    for (size_t p = 0; p < m_pads.size(); ++p) {
        if (m_pad_datain[p] == nullptr)
            continue;
        const L_PAD& pad = m_pads[p];
        if (pad.core == L_CORE_TRI_BUFFER) {
            connect(m_pad_datain[p], pad.tri_data);
            connect(m_pad_oe[p], pad.tri_enable);
        } else if (pad.core == L_CORE_CELL) {
            CDB_ATOM_NETLIST::hb_connect(m_pad_core_sources[p], m_pad_datain[p]);
            CDB_ATOM_NETLIST::hb_tie_vcc(m_pad_oe[p]);
        } else {
            // Nothing in the core drives the pin: it is only read.
            CDB_ATOM_NETLIST::hb_tie_gnd(m_pad_oe[p]);
        }
    }
    if (summary != nullptr)
        *summary = m_summary;
    return std::move(m_design);
}

bool l_load(const std::string& text, const std::string& source,
            const YOSYS_JSON_LOAD_OPTIONS& options, std::unique_ptr<HB_HOST_DESIGN>* design,
            YOSYS_JSON_LOAD_SUMMARY* summary, std::string* error) {
    L_LOADER loader(source);
    {
        // The tree is dropped once its records are read, before the design grows.
        L_JSON root;
        std::string fault;
        if (!json_tree_parse(text, l_max_depth, &root, &fault)) {
            if (error != nullptr)
                *error = source + ": not JSON or not a netlist: " + fault;
            return false;
        }
        if (!loader.read(root, options)) {
            if (error != nullptr)
                *error = loader.error();
            return false;
        }
    }
    if (!loader.plan()) {
        if (error != nullptr)
            *error = loader.error();
        return false;
    }
    *design = loader.build(summary);
    return true;
}

} // namespace

bool yosys_json_load_text(const std::string& text, const std::string& source,
                          const YOSYS_JSON_LOAD_OPTIONS& options,
                          std::unique_ptr<HB_HOST_DESIGN>* design, YOSYS_JSON_LOAD_SUMMARY* summary,
                          std::string* error) {
    if (design == nullptr) {
        if (error != nullptr)
            *error = source + ": no place for the design";
        return false;
    }
    return l_load(text, source, options, design, summary, error);
}

bool yosys_json_load_file(const std::string& path, const YOSYS_JSON_LOAD_OPTIONS& options,
                          std::unique_ptr<HB_HOST_DESIGN>* design, YOSYS_JSON_LOAD_SUMMARY* summary,
                          std::string* error) {
    // A FIFO or a device never makes the load wait or read on without end.
    std::string text;
    std::string reason;
    if (!fio_read_whole_file(path.c_str(), l_max_netlist_bytes, &text, &reason)) {
        if (error != nullptr)
            *error = path +
                     (reason == "no such file" ? ": cannot open the netlist: "
                                               : ": cannot read the netlist: ") +
                     reason;
        return false;
    }
    return yosys_json_load_text(text, path, options, design, summary, error);
}
