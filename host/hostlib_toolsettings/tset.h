// EDA tool settings of the open project: for each tool category (simulation, timing analysis, ...)
// the tool the project names, the type of netlist the suite writes for it, and the tool's enum and
// on/off options by assignment variable. The stand-in keeps the tools of the one open project
// process-wide; a reset leaves every category without a tool. Tests and the reference host set
// them with hb_tset_set_tool. A category or netlist type outside its range, or a null action
// point, is a host internal error (module "HOST").
#pragma once

#include "hostlib_assignments/acf_enums.h"
#include "hostlib_common/host_export.h"

#include <map>
#include <string>

class HDB_CMP_ACTION_PT_INSTANCE;

// Tool categories of the project's EDA tool settings, by number.
enum ETI_EDA_CATEGORY_TYPE : int {
    ETI_EDA_CATEGORY_NONE = 0,            // no category
    ETI_EDA_CATEGORY_DESIGN_ENTRY = 1,    // design entry and synthesis
    ETI_EDA_CATEGORY_SIMULATION = 2,      // simulation
    ETI_EDA_CATEGORY_TIMING_ANALYSIS = 3, // timing analysis
    ETI_EDA_CATEGORY_BOARD_LEVEL = 4,     // board-level tools
    ETI_EDA_CATEGORY_FORMAL = 5,          // formal verification
    ETI_EDA_CATEGORY_MAX = 6
};

// The type of netlist the suite writes for a tool, by number.
enum ETI_EDA_NETLIST_TYPE : int {
    ETI_EDA_NETLIST_NONE = 0,                    // no netlist
    ETI_EDA_NETLIST_GATE_LEVEL = 1,              // a gate-level exchange netlist
    ETI_EDA_NETLIST_CASE_INSENSITIVE = 2,        // a language whose names ignore letter case
    ETI_EDA_NETLIST_CASE_SENSITIVE = 3,          // a language whose names keep letter case
    ETI_EDA_NETLIST_CASE_SENSITIVE_EXTENDED = 4, // the extended form of the case-keeping language
    ETI_EDA_NETLIST_TYPE_MAX = 5
};

// The tool of one category. The "none" record stands for a category without a tool.
class HOST_API TSET_TOOL {
public:
    // A "none" record.
    TSET_TOOL() = default;
    // A tool with a name (not empty), its netlist type and options by variable number.
    TSET_TOOL(const char* name, ETI_EDA_NETLIST_TYPE netlist_type,
              const std::map<int, int>& enum_options, const std::map<int, bool>& bool_options);

    // Whether the category has no tool.
    bool is_none() const { return m_none; }
    // The tool's name; "" for none.
    const char* get_name() const { return m_name.c_str(); }
    // The type of netlist written for the tool; ETI_EDA_NETLIST_NONE for none.
    ETI_EDA_NETLIST_TYPE get_eda_netlist_type() const { return m_netlist_type; }
    // An enum option of the tool (the option's value number); 0 when the tool does not set it.
    int get_enum_value(ACF_VARIABLE_TYPE_ENUM option) const;
    // An on/off option of the tool; false when the tool does not set it.
    bool get_bool_value(ACF_VARIABLE_TYPE_ENUM option) const;

private:
    bool m_none = true;                                         // the category has no tool
    std::string m_name;                                         // tool name
    ETI_EDA_NETLIST_TYPE m_netlist_type = ETI_EDA_NETLIST_NONE; // netlist type written for it
    std::map<int, int> m_enum_options;                          // enum options by variable number
    std::map<int, bool> m_bool_options;                         // on/off options by variable number
};

// The EDA tool settings of a compile.
class HOST_API TSET_UTIL {
public:
    // Settings of the project of the compile's action point (not owned; null is a host
    // internal error).
    explicit TSET_UTIL(const HDB_CMP_ACTION_PT_INSTANCE* cap);

    // The tool of a category; never null (a "none" record when the project names no tool). The
    // record stays valid until the category's tool is set again or the host is reset.
    const TSET_TOOL* get_tool(ETI_EDA_CATEGORY_TYPE category) const;

private:
    const HDB_CMP_ACTION_PT_INSTANCE* m_cap; // the compile's action point, not owned
};

// Test face.
// Names the tool of a category with its netlist type and options (enum and on/off values by
// assignment variable number); replaces an earlier tool of the category. A null or empty name is
// a host internal error.
HOST_API void hb_tset_set_tool(ETI_EDA_CATEGORY_TYPE category, const char* name,
                               ETI_EDA_NETLIST_TYPE netlist_type,
                               const std::map<int, int>& enum_options = {},
                               const std::map<int, bool>& bool_options = {});
// Leaves a category without a tool.
HOST_API void hb_tset_clear_tool(ETI_EDA_CATEGORY_TYPE category);
