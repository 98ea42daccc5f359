// The simulation-name builder: the names an EDA simulator sees for the design's signals, made
// from the atom netlist for one netlist type. The stand-in's rule is simple and fixed: the name of
// an output terminal is the short path of its instance name below the design root (the root's own
// unit left out), with "|" replaced by the caller's separator ("top|u1|q" -> "u1/q"). When the
// caller asks for escaped names, a name with a unit that is no plain identifier
// ([A-Za-z_][A-Za-z0-9_]*, the last unit may end in "[<digits>]") is written "\<name> ", a bit
// index kept after the blank ("\u1/a~b [3]"). An IO atom is known by its pin name: the unit name
// of the instance name of its preferred output terminal. Letter case is kept for every type. A
// terminal may carry further names (those of the nets it drives, as its builder gave them); they
// are given out apart, never escaped, and their leading parts are scopes too.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"

#include <cstddef>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

class CMP_FACADE;
class CDB_ATOM_HIERARCHY_LIST;
class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;

// Netlist types of the builder, by number.
enum WSC_NETLIST_TYPE : int {
    WSC_NETLIST_CASE_INSENSITIVE = 0,        // names of a language that ignores letter case
    WSC_NETLIST_CASE_SENSITIVE = 3,          // names of a language that keeps letter case
    WSC_NETLIST_CASE_SENSITIVE_EXTENDED = 9, // the extended form of the case-keeping language
    WSC_NETLIST_TYPE_MAX = 10
};

class HOST_API WSC_HIERARCHY_BUILDER {
public:
    // Records the arguments; names are made by build(). facade, netlist and hierarchy_list are
    // not owned and must outlive the builder; name is copied. include_io_pins false gives IO
    // atoms no pin names; keep_unused_terminals true names unused output terminals too. The four
    // tool options are kept for inspection and do not change the stand-in's names.
    WSC_HIERARCHY_BUILDER(CMP_FACADE* facade, const char* name, CDB_ATOM_NETLIST* netlist,
                          CDB_ATOM_HIERARCHY_LIST* hierarchy_list, WSC_NETLIST_TYPE netlist_type,
                          bool include_io_pins, bool tool_option_1, bool tool_option_2,
                          bool tool_option_3, bool tool_option_4, bool keep_unused_terminals);
    ~WSC_HIERARCHY_BUILDER();
    WSC_HIERARCHY_BUILDER(const WSC_HIERARCHY_BUILDER&) = delete;
    WSC_HIERARCHY_BUILDER& operator=(const WSC_HIERARCHY_BUILDER&) = delete;

    // Makes the names of every output terminal whose instance name lies below the design root
    // (the hierarchy list's root, else the top of the terminal's own name tree) and the pin names
    // of the IO atoms. Fails (no names) for a null netlist or while hb_fail_build is set. A second
    // call builds afresh.
    void build();
    // Whether the last build() succeeded; false before the first.
    bool is_built_successfully() const { return m_built; }
    // Whether the builder knows the atom as an IO atom with a pin name.
    bool find_atom_info(const CDB_ATOM_NODE* node) const;
    // The pin name of an IO atom; "" for an atom find_atom_info does not know.
    MEM_STL_STRING get_pin_name(const CDB_ATOM_NODE* node) const;
    // The simulation name of an output terminal with units joined by separator (not null, not
    // empty), escaped as the file opener says when escape_names is set. False (out unchanged)
    // for a terminal without a name.
    bool get_signal_hierarchical_name(const CDB_ATOM_OTERM* oterm, const char* separator,
                                      bool escape_names, MEM_STL_STRING& out) const;
    // The further simulation names of an output terminal (CDB_ATOM_OTERM::hb_simulation_names),
    // units joined by separator, as a simulator writes them once their escape characters are
    // taken off (never escaped); appended to out in the terminal's order. Returns how many.
    size_t get_further_signal_names(const CDB_ATOM_OTERM* oterm, const char* separator,
                                    MEM_STL_VECTOR<MEM_STL_STRING>& out) const;
    // Whether candidate names a scope of the simulation names: one or more units, each followed
    // by separator, that begin some terminal's name and are not all of it ("u1/" for "u1/q").
    bool is_valid_hierarchy_name(const MEM_STL_STRING& candidate, const char* separator) const;

    // Allocation on the tracked allocator: new (module, tag) gives null when it fails; plain new
    // allocates under "HOST".
    static void* operator new(std::size_t size, const char* module, const char* tag) noexcept;
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const char* module, const char* tag) noexcept;

    // Test face: the constructor's arguments.
    CMP_FACADE* hb_facade() const { return m_facade; }
    const std::string& hb_name() const { return m_name; }
    CDB_ATOM_NETLIST* hb_netlist() const { return m_netlist; }
    CDB_ATOM_HIERARCHY_LIST* hb_hierarchy_list() const { return m_hierarchy_list; }
    WSC_NETLIST_TYPE hb_netlist_type() const { return m_netlist_type; }
    bool hb_include_io_pins() const { return m_include_io_pins; }
    // Tool option 1..4 as given to the constructor.
    bool hb_tool_option(int number) const;
    bool hb_keep_unused_terminals() const { return m_keep_unused_terminals; }
    // Number of terminals named by the last build.
    size_t hb_named_terminal_count() const { return m_units_of_oterm.size(); }
    // While set, every build() fails. A reset clears it.
    static void hb_fail_build(bool fail);

private:
    typedef std::vector<std::string> UNITS;

    CMP_FACADE* m_facade;                      // facade of the compile, not owned
    std::string m_name;                        // name of the compile
    CDB_ATOM_NETLIST* m_netlist;               // netlist named, not owned
    CDB_ATOM_HIERARCHY_LIST* m_hierarchy_list; // hierarchy list of the compile, not owned
    WSC_NETLIST_TYPE m_netlist_type;           // netlist type
    bool m_include_io_pins;                    // IO atoms get pin names
    bool m_tool_options[4];                    // the four tool options, kept as given
    bool m_keep_unused_terminals;              // unused output terminals get names too
    bool m_built = false;                      // the last build succeeded
    std::map<const CDB_ATOM_OTERM*, UNITS> m_units_of_oterm; // units below the root per terminal
    std::map<const CDB_ATOM_OTERM*, const std::vector<UNITS>*> m_further_units; // further names
    std::map<const CDB_ATOM_NODE*, std::string> m_pin_names; // pin name per IO atom
    // Every proper leading part of a terminal's units, by the key l_append_scope_key makes.
    std::unordered_set<std::string> m_scopes;
};
