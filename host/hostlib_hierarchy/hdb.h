// The design hierarchy: instance names (HDB_INSTANCE_NAME) in trees owned by a name manager
// (HDB_NAME_MGR), the action point of a compile (HDB_ACTION_PT_INSTANCE and its compile form
// HDB_CMP_ACTION_PT_INSTANCE) and its string options. Texts: a name's name text and unit name are
// its own (leaf) text; the full text is "|top|u1|q", the short path (format 0) "top|u1|q". Texts of
// any length and content are kept as given. Children keep creation order; instance-name ids are
// dense from 0 in creation order within one manager. Builders (hb_) are for tests and the
// reference host; misuse is a host internal error (module "HOST").
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_alloc/mem_arena.h"
#include "hostlib_common/host_export.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CDB_ATOM_OTERM;
class HDB_NAME_MGR;

// Project assignment variables (defined in full by the assignments library; fixed int base).
enum ACF_VARIABLE_TYPE_ENUM : int;

// Flag that every instance name carries unless a builder clears it.
constexpr unsigned HDB_DEFAULT_INSTANCE_FLAGS = 256;

class HOST_API HDB_IDENTIFIER {
public:
    explicit HDB_IDENTIFIER(const char* text) : m_text(text) {}
    // The identifier's text; valid while the identifier lives.
    const char* get_string() const { return m_text.c_str(); }
    const MEM_STL_STRING& hb_text() const { return m_text; }

private:
    MEM_STL_STRING m_text; // the text
};

class HOST_API HDB_INSTANCE_NAME {
public:
    typedef std::vector<HDB_INSTANCE_NAME*>::const_iterator CHILD_ITER;

    HDB_INSTANCE_NAME(const HDB_INSTANCE_NAME&) = delete;
    HDB_INSTANCE_NAME& operator=(const HDB_INSTANCE_NAME&) = delete;

    // Children in creation order; "has children" is begin_child() != end_child().
    CHILD_ITER begin_child() const { return m_children.begin(); }
    CHILD_ITER end_child() const { return m_children.end(); }
    // The unit name: the instance's own (leaf) text.
    const HDB_IDENTIFIER* get_unit_name() const { return &m_unit; }
    // The parent; null for a root.
    HDB_INSTANCE_NAME* get_parent() const { return m_parent; }
    // The name text: the instance's own (leaf) text, the text find_in_children finds it by.
    const MEM_STL_STRING& get_name_text() const { return m_unit.hb_text(); }
    // The full text: "|" before each unit name from the root down, e.g. "|top|u1|q".
    MEM_STL_STRING get_full_name_text() const;
    // The short hierarchical path: unit names from the root down joined by "|", e.g. "top|u1|q".
    // Every format gives this text.
    MEM_STL_STRING get_short_hpath(int format) const;
    // The first child whose name text equals text; null when none (or text is null).
    HDB_INSTANCE_NAME* find_in_children(const char* text) const;
    // Whether a name lies strictly below this one: a text holding '|' is a path below this name
    // (child first, e.g. "u1|q", a leading '|' ignored); any other text is a name text. With
    // all_levels false only children are searched, else every descendant (depth first, creation
    // order). Returns the first match or null.
    HDB_INSTANCE_NAME* find_in_descendants(const char* text, bool all_levels) const;
    // Whether the instance is a macrofunction (an entity instance); roots are.
    bool is_macrofunction() const { return m_macrofunction; }
    // Whether every bit of flag is set in the instance's flags (default 256).
    bool check_flag(unsigned flag) const { return (m_flags & flag) == flag; }
    // The instance-name id, dense from 0 in creation order within the manager. The flag has no
    // effect.
    unsigned get_iname_id(bool flag) const;
    // The output terminal linked to this name; null when none. Not owned.
    CDB_ATOM_OTERM* get_oterm_link() const { return m_oterm_link; }
    void set_oterm_link(CDB_ATOM_OTERM* oterm);
    // The number of names of this name's manager that hold a terminal link: 0 means that no name
    // of the manager is linked, so a pass that clears links has nothing to do.
    size_t get_linked_name_count() const;
    // The manager that owns the name.
    HDB_NAME_MGR* hb_get_name_mgr() const { return m_mgr; }

    // Builder face.
    // Creates a child with this unit name after the existing children (texts may repeat).
    HDB_INSTANCE_NAME* hb_add_child(const char* unit, bool is_entity = false);
    void hb_set_flags(unsigned flags) { m_flags = flags; }
    unsigned hb_get_flags() const { return m_flags; }
    void hb_set_macrofunction(bool on) { m_macrofunction = on; }

private:
    friend class HDB_NAME_MGR;
    HDB_INSTANCE_NAME(HDB_NAME_MGR* mgr, HDB_INSTANCE_NAME* parent, const char* unit, unsigned id,
                      bool is_entity);
    ~HDB_INSTANCE_NAME() = default;

    // The manager and the link first: passes that link and unlink names read nothing else.
    HDB_NAME_MGR* m_mgr;                           // owning manager, not owned
    CDB_ATOM_OTERM* m_oterm_link = nullptr;        // linked output terminal, not owned
    HDB_INSTANCE_NAME* m_parent;                   // parent, null for a root, not owned
    HDB_IDENTIFIER m_unit;                         // unit name (leaf text)
    std::vector<HDB_INSTANCE_NAME*> m_children;    // children in creation order, not owned
    unsigned m_id;                                 // instance-name id
    unsigned m_flags = HDB_DEFAULT_INSTANCE_FLAGS; // instance flags
    bool m_macrofunction;                          // entity instance
};

// Owner of instance names; ids are dense from 0 in creation order.
class HOST_API HDB_NAME_MGR {
public:
    HDB_NAME_MGR();
    ~HDB_NAME_MGR(); // deletes every name it made
    HDB_NAME_MGR(const HDB_NAME_MGR&) = delete;
    HDB_NAME_MGR& operator=(const HDB_NAME_MGR&) = delete;

    // The id the next name will get: the number of names made so far.
    unsigned get_next_iname_id() const { return static_cast<unsigned>(m_names.size()); }

    // Builder face.
    // Creates a root name (a macrofunction) with this unit name.
    HDB_INSTANCE_NAME* hb_create_root(const char* unit);
    // The name with this id, or null.
    HDB_INSTANCE_NAME* hb_name_of_id(unsigned id) const;
    // The name of a short path "top|u1|q" (a leading '|' optional) below one of the roots, or null.
    HDB_INSTANCE_NAME* hb_find_path(const char* path) const;
    // The roots in creation order.
    const std::vector<HDB_INSTANCE_NAME*>& hb_roots() const { return m_roots; }
    // Deletes every name; ids start from 0 again.
    void hb_clear();

private:
    friend class HDB_INSTANCE_NAME;
    HDB_INSTANCE_NAME* make_name(HDB_INSTANCE_NAME* parent, const char* unit, bool is_entity);

    std::vector<HDB_INSTANCE_NAME*> m_names; // every name, owned, indexed by id
    MEM_ARENA m_arena;                       // storage of the names, in creation order
    std::vector<HDB_INSTANCE_NAME*> m_roots; // root names in creation order, not owned
    size_t m_linked_names = 0;               // names whose terminal link is set
};

inline void HDB_INSTANCE_NAME::set_oterm_link(CDB_ATOM_OTERM* oterm) {
    if ((m_oterm_link == nullptr) != (oterm == nullptr)) {
        if (oterm != nullptr)
            ++m_mgr->m_linked_names;
        else
            --m_mgr->m_linked_names;
    }
    m_oterm_link = oterm;
}

inline size_t HDB_INSTANCE_NAME::get_linked_name_count() const {
    return m_mgr->m_linked_names;
}

// The current name manager; never null. Without one set it is a process-wide default manager,
// which a host reset empties.
HOST_API HDB_NAME_MGR* hdb_get_current_name_mgr();
// Makes mgr current (not owned); null returns to the default manager.
HOST_API void hb_set_current_name_mgr(HDB_NAME_MGR* mgr);

class HOST_API HDB_OPTION {
public:
    explicit HDB_OPTION(const char* text) : m_value(text) {}
    // The option's text; valid while the option lives.
    const char* get_value_str() const { return m_value.c_str(); }

private:
    std::string m_value; // the text
};

// Holder of a compile's string options.
class HOST_API HDB_OPTION_INTERFACE {
public:
    HDB_OPTION_INTERFACE();
    virtual ~HDB_OPTION_INTERFACE();
    HDB_OPTION_INTERFACE(const HDB_OPTION_INTERFACE&) = delete;
    HDB_OPTION_INTERFACE& operator=(const HDB_OPTION_INTERFACE&) = delete;

    // The string option with this variable number, or null when it is not set.
    const HDB_OPTION* hb_find_string_option(int id) const;
    // Builder face: sets (or replaces) a string option; null text removes it.
    void hb_set_string_option(int id, const char* text);

private:
    std::map<int, std::unique_ptr<HDB_OPTION>> m_string_options; // string options by variable
};

class HOST_API HDB_STRING_OPTION {
public:
    // The string option of the project (e.g. 311: the top-level entity name); null when the
    // project has none. A null interface is a host internal error.
    static const HDB_OPTION* get_string_option(const HDB_OPTION_INTERFACE* options,
                                               ACF_VARIABLE_TYPE_ENUM id);
};

class HDB_ACTION_PT_INSTANCE;

// The action-point tree of a compile (handed to the waveform library).
class HOST_API HDB_ACTION_PT_TREE {
public:
    explicit HDB_ACTION_PT_TREE(HDB_ACTION_PT_INSTANCE* owner) : m_owner(owner) {}
    HDB_ACTION_PT_INSTANCE* hb_get_action_pt() const { return m_owner; }

private:
    HDB_ACTION_PT_INSTANCE* m_owner; // the action point it belongs to, not owned
};

// The hierarchy action point of a compile: the design root of names.
class HOST_API HDB_ACTION_PT_INSTANCE {
public:
    // root: the design root (not owned); null is allowed for tests of a missing root.
    explicit HDB_ACTION_PT_INSTANCE(HDB_INSTANCE_NAME* root);
    virtual ~HDB_ACTION_PT_INSTANCE();
    HDB_ACTION_PT_INSTANCE(const HDB_ACTION_PT_INSTANCE&) = delete;
    HDB_ACTION_PT_INSTANCE& operator=(const HDB_ACTION_PT_INSTANCE&) = delete;

    // The design root.
    HDB_INSTANCE_NAME* get_m_rooted_at() const { return m_root; }
    // The instance of a path of unit names joined by '|', a leading '|' ignored. With full_path
    // true the first unit name must be the root's; with false a path whose first unit name is
    // not the root's is taken below the root. The second flag has no effect. When found and
    // out_text is non-null, *out_text receives the name's full text. Null when not found.
    HDB_INSTANCE_NAME* get_instance_name(const char* path, bool full_path, bool flag,
                                         MEM_STL_STRING* out_text) const;
    // The action-point tree; never null.
    HDB_ACTION_PT_TREE* get_m_action_pt_tree() { return &m_tree; }

    void hb_set_root(HDB_INSTANCE_NAME* root) { m_root = root; }

private:
    HDB_INSTANCE_NAME* m_root; // design root, not owned
    HDB_ACTION_PT_TREE m_tree; // the action-point tree
};

// The compile's action point, also the holder of its string options.
class HOST_API HDB_CMP_ACTION_PT_INSTANCE : public HDB_ACTION_PT_INSTANCE,
                                            public HDB_OPTION_INTERFACE {
public:
    explicit HDB_CMP_ACTION_PT_INSTANCE(HDB_INSTANCE_NAME* root);
    ~HDB_CMP_ACTION_PT_INSTANCE() override;

    // The revision name of the compile; "" until set.
    const char* get_revision_name() const { return m_revision.c_str(); }
    void hb_set_revision_name(const char* name) { m_revision = name; }

private:
    std::string m_revision; // revision name
};
