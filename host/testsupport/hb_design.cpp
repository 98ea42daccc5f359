// Builders of small compiled designs for tests.
#include "testsupport/hb_design.h"

#include "hostlib_devicemgr/dmgr.h"
#include "hostlib_reports/msg.h"

#include <string>

namespace {

// String option of the top-level entity name.
constexpr int l_top_level_entity_option = 311;

void l_require(bool valid, const char* text, int line) {
    if (!valid)
        MSG_INTERNAL_ERROR::report(text, "HOST", __FILE__, line);
}

} // namespace

HB_DESIGN::HB_DESIGN(const char* top)
    : m_names(std::make_unique<HDB_NAME_MGR>()), m_root(m_names->hb_create_root(top)),
      m_cap(std::make_unique<HDB_CMP_ACTION_PT_INSTANCE>(m_root)),
      m_netlist(std::make_unique<CDB_ATOM_NETLIST>()),
      m_chip(std::make_unique<CDB_CHIP_DB_ENTRY>()),
      m_hierarchy(std::make_unique<CDB_HIERARCHY_DB_ENTRY>(m_netlist.get(), m_root)),
      m_entries(std::make_unique<CDB_DB_ENTRIES>(m_chip.get(), m_hierarchy.get())),
      m_facade(std::make_unique<CMP_FACADE>()) {
    m_cap->hb_set_string_option(l_top_level_entity_option, top);
    m_cap->hb_set_revision_name(top);
    m_chip->hb_set_atom_netlist(m_netlist.get());
    CDB_CMP_ENTRY::hb_register(m_cap.get(), m_entries.get());
    m_facade->hb_set_cmp_action_pt_instance(m_cap.get());
    m_facade->hb_set_project_name(top);
    m_facade->hb_set_name(top);
    hb_set_current_name_mgr(m_names.get());
}

HB_DESIGN::~HB_DESIGN() {
    if (CDB_CMP_ENTRY::get_db_entries(m_cap.get()) == m_entries.get())
        CDB_CMP_ENTRY::hb_unregister(m_cap.get());
    if (hdb_get_current_name_mgr() == m_names.get())
        hb_set_current_name_mgr(nullptr);
    if (m_device != nullptr && DMGR_UTILITY::get_current_device() == m_device.get())
        DMGR_UTILITY::hb_set_current_device(nullptr);
}

HDB_INSTANCE_NAME* HB_DESIGN::find_name(const char* path) const {
    l_require(path != nullptr, "null path", __LINE__);
    if (path[0] == '|')
        return m_names->hb_find_path(path);
    std::string full = std::string(m_root->get_name_text().c_str()) + "|" + path;
    return m_names->hb_find_path(full.c_str());
}

HDB_INSTANCE_NAME* HB_DESIGN::name(const char* path) {
    l_require(path != nullptr && path[0] != '\0', "empty path", __LINE__);
    const char* at = path;
    if (at[0] == '|') {
        // A rooted path names the root first.
        ++at;
        const size_t length = m_root->get_name_text().size();
        l_require(std::string(at).compare(0, length, m_root->get_name_text().c_str()) == 0 &&
                      (at[length] == '|' || at[length] == '\0'),
                  "rooted path that does not start at the design root", __LINE__);
        at += length;
        if (*at == '\0')
            return m_root;
        ++at;
    }
    HDB_INSTANCE_NAME* current = m_root;
    std::string unit;
    for (;; ++at) {
        if (*at == '|' || *at == '\0') {
            HDB_INSTANCE_NAME* child = current->find_in_children(unit.c_str());
            if (child == nullptr) {
                // A name with names below it is an entity instance.
                current->hb_set_macrofunction(true);
                child = current->hb_add_child(unit.c_str());
            }
            current = child;
            unit.clear();
            if (*at == '\0')
                break;
        } else {
            unit.push_back(*at);
        }
    }
    return current;
}

CDB_ATOM_NODE* HB_DESIGN::add_node(int atom_type, std::initializer_list<HB_ATOM_KIND> kinds) {
    return m_netlist->hb_add_node(atom_type, kinds);
}

CDB_ATOM_OTERM* HB_DESIGN::add_oterm(CDB_ATOM_NODE* node, int type, u16 index,
                                     HDB_INSTANCE_NAME* iname) {
    l_require(node != nullptr, "terminal of a null atom", __LINE__);
    CDB_ATOM_OTERM* oterm = node->hb_add_oterm(static_cast<DB_OUTPUT_PORT_TYPE>(type), index);
    oterm->hb_set_instance_name(iname);
    return oterm;
}

CDB_ATOM_ITERM* HB_DESIGN::add_iterm(CDB_ATOM_NODE* node, int type, u16 index) {
    l_require(node != nullptr, "terminal of a null atom", __LINE__);
    return node->hb_add_iterm(static_cast<DB_INPUT_PORT_TYPE>(type), index);
}

HB_LCELL HB_DESIGN::add_lcell(const char* path, unsigned inputs) {
    l_require(inputs <= 4, "a logic cell has at most four data inputs", __LINE__);
    HB_LCELL cell{add_node(HB_ATOM_TYPE_LCELL, {HB_KIND_LCELL}), {}, nullptr};
    for (unsigned i = 0; i < inputs; ++i)
        cell.in.push_back(add_iterm(cell.node, HB_IPORT_DATAA + static_cast<int>(i), 0));
    cell.out = add_oterm(cell.node, HB_OPORT_COMBOUT, 0, name(path));
    return cell;
}

HB_FF HB_DESIGN::add_ff(const char* path, int atom_type) {
    HB_FF ff{add_node(atom_type, {HB_KIND_FF}), nullptr, nullptr, nullptr};
    ff.d = add_iterm(ff.node, HB_IPORT_DATAIN, 0);
    ff.clk = add_iterm(ff.node, HB_IPORT_CLK, 0);
    ff.q = add_oterm(ff.node, HB_OPORT_REGOUT, 0, name(path));
    ff.q->hb_set_registered(true);
    return ff;
}

HB_IO HB_DESIGN::add_io(const char* path, HB_IO_DIR dir) {
    HB_IO io{add_node(HB_ATOM_TYPE_IO, {HB_KIND_IO}), nullptr, nullptr, nullptr, nullptr};
    if (dir == HB_IO_INPUT || dir == HB_IO_BIDIR)
        io.node->hb_set_kind(HB_KIND_INPUT_IO);
    if (dir == HB_IO_OUTPUT || dir == HB_IO_BIDIR)
        io.node->hb_set_kind(HB_KIND_OUTPUT_IO);
    if (dir == HB_IO_BIDIR)
        io.node->hb_set_kind(HB_KIND_BIDIR_IO);
    if (dir != HB_IO_INPUT) {
        io.datain = add_iterm(io.node, HB_IPORT_DATAIN, 0);
        io.oe = add_iterm(io.node, HB_IPORT_OE, 0);
    }
    HDB_INSTANCE_NAME* pad_name = name(path);
    io.padio = add_oterm(io.node, HB_OPORT_PADIO, 0, pad_name);
    if (dir != HB_IO_OUTPUT) {
        std::string core = std::string(path) + "~combout";
        io.combout = add_oterm(io.node, HB_OPORT_IO_COMBOUT, 0, name(core.c_str()));
    }
    io.node->hb_set_preferred_oterm(io.padio);
    return io;
}

HB_PLL HB_DESIGN::add_pll(const char* path, unsigned outputs) {
    l_require(outputs <= 0xFFFF, "too many PLL outputs", __LINE__);
    HB_PLL pll{add_node(HB_ATOM_TYPE_PLL, {HB_KIND_PLL}), nullptr, {}};
    pll.refclk = add_iterm(pll.node, HB_IPORT_REFCLK, 0);
    for (unsigned i = 0; i < outputs; ++i) {
        std::string clk = std::string(path) + "|clk" + std::to_string(i);
        pll.clk.push_back(
            add_oterm(pll.node, HB_OPORT_CLK, static_cast<u16>(i), name(clk.c_str())));
    }
    return pll;
}

void HB_DESIGN::connect(CDB_ATOM_OTERM* from, CDB_ATOM_ITERM* to) {
    CDB_ATOM_NETLIST::hb_connect(from, to);
}

void HB_DESIGN::tie_vcc(CDB_ATOM_ITERM* to) {
    CDB_ATOM_NETLIST::hb_tie_vcc(to);
}

void HB_DESIGN::tie_gnd(CDB_ATOM_ITERM* to) {
    CDB_ATOM_NETLIST::hb_tie_gnd(to);
}

DEV_DEVICE* HB_DESIGN::add_device(DEV_FAMILY_ENUM family) {
    if (m_device == nullptr)
        m_device = std::make_unique<DEV_DEVICE>();
    m_device->hb_basic_info()->hb_set_family_enum(family);
    m_facade->hb_set_device_family(family);
    m_chip->hb_set_user_family_enum(family);
    DMGR_UTILITY::hb_set_current_device(m_device.get());
    return m_device.get();
}
