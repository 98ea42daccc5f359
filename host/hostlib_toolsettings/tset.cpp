// EDA tool settings: one tool record per category in a process-wide table built on first use and
// never destroyed; a reset puts "none" records back.
#include "hostlib_toolsettings/tset.h"

#include "hostlib_common/host_reset.h"
#include "hostlib_reports/msg.h"

#include <array>

// Stores one tool record per category in a fixed table and hands out pointers into it. Setting,
// clearing and resetting assign over the records in place, so a pointer from get_tool keeps its
// address while its contents change. Category numbers pass through l_slot before they index the
// table.
#define HB_TSET_CHECK(cond, text)                                                                  \
    do {                                                                                           \
        if (!(cond))                                                                               \
            MSG_INTERNAL_ERROR::report(text, "HOST", __FILE__, __LINE__);                          \
    } while (0)

namespace {

typedef std::array<TSET_TOOL, ETI_EDA_CATEGORY_MAX> TSET_TOOL_TABLE;

// Created on first use, so it is ready whichever static initializer or caller asks first.
TSET_TOOL_TABLE& l_tools() {
    static TSET_TOOL_TABLE* tools = new TSET_TOOL_TABLE();
    return *tools;
}

void l_reset() {
    l_tools().fill(TSET_TOOL());
}

struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
} s_reset_registration;

// The range is tested on the signed number, before the cast would turn -1 into a huge index. Valid
// slots are 0 to 5, so "no category" has a record too.
size_t l_slot(ETI_EDA_CATEGORY_TYPE category) {
    HB_TSET_CHECK(category >= 0 && category < ETI_EDA_CATEGORY_MAX,
                  "EDA tool category out of range");
    return static_cast<size_t>(category);
}

} // namespace

// A null name is turned into "" first, because a std::string must not be built from a null
// pointer; the check in the body then reports both cases alike.
TSET_TOOL::TSET_TOOL(const char* name, ETI_EDA_NETLIST_TYPE netlist_type,
                     const std::map<int, int>& enum_options,
                     const std::map<int, bool>& bool_options)
    : m_none(false), m_name(name == nullptr ? "" : name), m_netlist_type(netlist_type),
      m_enum_options(enum_options), m_bool_options(bool_options) {
    HB_TSET_CHECK(!m_name.empty(), "a tool needs a name");
    HB_TSET_CHECK(netlist_type >= 0 && netlist_type < ETI_EDA_NETLIST_TYPE_MAX,
                  "EDA netlist type out of range");
}

// An option set to 0 and one that is not set look the same to the caller.
int TSET_TOOL::get_enum_value(ACF_VARIABLE_TYPE_ENUM option) const {
    auto found = m_enum_options.find(static_cast<int>(option));
    return found == m_enum_options.end() ? 0 : found->second;
}

bool TSET_TOOL::get_bool_value(ACF_VARIABLE_TYPE_ENUM option) const {
    auto found = m_bool_options.find(static_cast<int>(option));
    return found != m_bool_options.end() && found->second;
}

// The records come from the shared table, so every TSET_UTIL sees the same tools whatever its
// action point.
TSET_UTIL::TSET_UTIL(const HDB_CMP_ACTION_PT_INSTANCE* cap) : m_cap(cap) {
    HB_TSET_CHECK(cap != nullptr, "tool settings of a null action point");
}

const TSET_TOOL* TSET_UTIL::get_tool(ETI_EDA_CATEGORY_TYPE category) const {
    return &l_tools()[l_slot(category)];
}

void hb_tset_set_tool(ETI_EDA_CATEGORY_TYPE category, const char* name,
                      ETI_EDA_NETLIST_TYPE netlist_type, const std::map<int, int>& enum_options,
                      const std::map<int, bool>& bool_options) {
    // The category is checked before the record is built. The assignment replaces the whole
    // record, so no option of the earlier tool carries over.
    const size_t slot = l_slot(category);
    l_tools()[slot] = TSET_TOOL(name, netlist_type, enum_options, bool_options);
}

void hb_tset_clear_tool(ETI_EDA_CATEGORY_TYPE category) {
    l_tools()[l_slot(category)] = TSET_TOOL();
}
