// The block-configuration grid: one slot per (x, y) position of the die's place graph, holding
// the block-configuration content of the first atom placed there that has one. Built once from
// the compile's atom netlist when the host creates the process-wide instance, and not refreshed;
// the host destroys it explicitly. The host's objects it points to are not owned.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_atomaccess/cga.h"
#include "power/vante/vante_export.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CMP_FACADE;
class DEV_BASIC_INFO;
class DEV_DEVICE;
class DEV_DIE_INFO;
class U2B_BCM_CONTENT;
class U2B_BCM_NETLIST;

class VANTE_ACTIVITY_API VANTE_BCM_MANAGER {
public:
    MEM_CLASS_OPERATORS("VANTE_EXTERNAL")

    // Builds the instance over the compile of the facade and fills its grid. Internal error when
    // an instance exists already ("Attempt to create second BCM manager"), when it cannot be
    // allocated, and when the host lacks any of the compile's databases, the current device, its
    // information, the atom-parameter interface or the block-configuration netlist; also for a
    // null atom, an unplaced atom or a position outside the place grid.
    static VANTE_BCM_MANAGER* create_instance(CMP_FACADE* cmp_facade);
    // The instance; null when none exists.
    static VANTE_BCM_MANAGER* get_instance();
    // Deletes the instance with its grid, if any; a new one may be created afterwards.
    static void destroy_instance();

    // The content at the atom's (x, y); null when empty. Internal error for a null atom, an
    // unplaced atom or a position outside the grid.
    U2B_BCM_CONTENT* get_bcm(CDB_ATOM_NODE* atom) const;
    U2B_BCM_CONTENT* get_bcm(const CDB_ATOM_NODE* atom) const {
        return get_bcm(const_cast<CDB_ATOM_NODE*>(atom));
    }
    // The content at (x, y); null when empty. Internal error outside 0..nx-1 or 0..ny-1.
    U2B_BCM_CONTENT* get_bcm(int x, int y) const;
    // The one atom of the content at (x, y); null when empty. Internal error when the content
    // lists more than one atom, or none (or a null one).
    CDB_ATOM_NODE* get_bcm_atom(int x, int y) const;
    // The atom's enumerated parameter `id`. Internal error when it cannot be read.
    int get_int_data(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id) const;
    int get_int_data(const CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id) const {
        return get_int_data(const_cast<CDB_ATOM_NODE*>(atom), id);
    }

    // The content queries above for a manager held without const, as its declared interface
    // gives them; each answers as its const form.
    U2B_BCM_CONTENT* get_bcm(CDB_ATOM_NODE* atom);
    U2B_BCM_CONTENT* get_bcm(int x, int y);
    CDB_ATOM_NODE* get_bcm_atom(int x, int y);

    static VANTE_BCM_MANAGER* m_instance; // the one instance; null when none exists

private:
    typedef MEM_STL_VECTOR<U2B_BCM_CONTENT*> VANTE_BCM_COLUMN;
    typedef MEM_STL_VECTOR<VANTE_BCM_COLUMN> VANTE_BCM_GRID;

    explicit VANTE_BCM_MANAGER(CMP_FACADE* cmp_facade);
    ~VANTE_BCM_MANAGER();
    VANTE_BCM_MANAGER(const VANTE_BCM_MANAGER&) = delete;
    VANTE_BCM_MANAGER& operator=(const VANTE_BCM_MANAGER&) = delete;

    // Takes the host's objects and fills the grid from the atom netlist in node-list order.
    void initialize();
    // The (x, y) of a placed atom; internal errors for a null or unplaced atom or a position
    // outside the grid.
    void get_position(const CDB_ATOM_NODE* atom, int& x, int& y, int& sub_position) const;
    // Internal error unless (x, y) lies in the grid.
    void check_position(int x, int y) const;

    CMP_FACADE* m_cmp_facade;         // facade of the compile, not owned
    DEV_DEVICE* m_device;             // current device, not owned
    DEV_BASIC_INFO* m_basic_info;     // its basic information, not owned
    DEV_DIE_INFO* m_die_info;         // its die information, not owned
    CGA_INTERFACE* m_cga_interface;   // atom-parameter interface, not owned
    CDB_ATOM_NETLIST* m_atom_netlist; // the compile's atom netlist, not owned
    U2B_BCM_NETLIST* m_bcm_netlist;   // the compile's block-configuration netlist, not owned
    VANTE_BCM_GRID m_bcm_grid;        // [x][y] contents (null = none), nx columns of ny
};
