// The die's place and route graphs. A DYGR_DIE_INFO owns its place, route and route-timing
// information; the place information owns its back-bias region information. Each part can be
// made absent by a test (its getter then returns null) and carries a "data loaded" flag (default
// true). Destroying the route-timing data unloads it and is counted.
#pragma once

#include "hostlib_common/host_export.h"

#include "hostlib_device/dev_enums.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

// The back-bias regions of the die (opaque to the system).
class HOST_API DYGR_BACK_BIAS_REGION_INFO {};

// The place-block hierarchy of the die: each place block's parent, first child and next sibling,
// by global id. Every query answers DEV_ILLEGAL_GLOBAL_ID when there is none.
class HOST_API DYGR_PLACE_BLOCK_HIERARCHY_INFO {
public:
    unsigned get_parent(unsigned gid) const;
    unsigned get_first_child(unsigned gid) const;
    unsigned get_next_sibling(unsigned gid) const;

    // Builder face: makes `child` the last child of `parent` (a block has one parent; adding it
    // under another parent again is a host internal error).
    void hb_add_child(unsigned parent, unsigned child);

private:
    std::map<unsigned, unsigned> m_parents;                // parent by global id
    std::map<unsigned, std::vector<unsigned>> m_children;  // children in order, by global id
};

// One place block of the die: its grid position.
class HOST_API DYGR_PLACE_BLOCK {
public:
    explicit DYGR_PLACE_BLOCK(int x = 0) : m_x(x) {}
    // The block's x coordinate on the place grid.
    int get_x() const { return m_x; }

private:
    int m_x; // x coordinate on the place grid
};

class HOST_API DYGR_PLACE_INFO {
public:
    DYGR_PLACE_INFO();
    ~DYGR_PLACE_INFO();
    DYGR_PLACE_INFO(const DYGR_PLACE_INFO&) = delete;
    DYGR_PLACE_INFO& operator=(const DYGR_PLACE_INFO&) = delete;

    // Whether the place data is loaded.
    bool is_data_loaded() const { return m_loaded; }
    // The back-bias region information; null when absent.
    const DYGR_BACK_BIAS_REGION_INFO* get_back_bias_region_info() const;
    // Width and height of the place grid (0 until set).
    int get_nx() const { return m_nx; }
    int get_ny() const { return m_ny; }
    // Number of places of an element kind.
    int get_num_element(DEV_ELEMENT_ENUM kind) const;
    // Global id of the i-th place of a kind (in the order added); DEV_ILLEGAL_GLOBAL_ID when i
    // is out of range.
    unsigned get_global_id(DEV_ELEMENT_ENUM kind, int i) const;
    // The place-block hierarchy of the die (never null).
    const DYGR_PLACE_BLOCK_HIERARCHY_INFO* get_hierarchy_info() const { return &m_hierarchy; }
    DYGR_PLACE_BLOCK_HIERARCHY_INFO* hb_hierarchy_info() { return &m_hierarchy; }

    // Builder face.
    void hb_set_size(int nx, int ny) {
        m_nx = nx;
        m_ny = ny;
    }
    // Appends a place of a kind with its global id.
    void hb_add_element(DEV_ELEMENT_ENUM kind, unsigned gid) {
        m_elements[static_cast<int>(kind)].push_back(gid);
    }
    void hb_set_data_loaded(bool loaded) { m_loaded = loaded; }
    // The place block at a gid; null when the gid has none.
    const DYGR_PLACE_BLOCK* get_place_block(unsigned gid) const;
    // Builder face: gives gid a place block at x (replacing an earlier one).
    void hb_set_place_block_x(unsigned gid, int x);
    void hb_set_back_bias_region_info_present(bool present) { m_back_bias_present = present; }

private:
    bool m_loaded = true;                                    // place data loaded
    std::unique_ptr<DYGR_BACK_BIAS_REGION_INFO> m_back_bias; // back-bias regions, owned
    bool m_back_bias_present = true;                         // whether the getter answers them
    int m_nx = 0;                                            // place-grid width
    int m_ny = 0;                                            // place-grid height
    std::map<int, std::vector<unsigned>> m_elements;         // global ids of the places by kind
    DYGR_PLACE_BLOCK_HIERARCHY_INFO m_hierarchy;             // place-block hierarchy
    std::map<unsigned, DYGR_PLACE_BLOCK> m_place_blocks;     // place blocks by global id
};

class HOST_API DYGR_ROUTE_INFO {
public:
    // Whether the route data is loaded.
    bool is_data_loaded() const { return m_loaded; }

    void hb_set_data_loaded(bool loaded) { m_loaded = loaded; }

private:
    bool m_loaded = true; // route data loaded
};

class HOST_API DYGR_ROUTE_TIMING_INFO {
public:
    // Whether the route-timing data is loaded.
    bool is_data_loaded() const { return m_loaded; }
    // Frees the route-timing data: it is no longer loaded.
    void destroy_data() {
        m_loaded = false;
        ++m_destroy_count;
    }

    void hb_set_data_loaded(bool loaded) { m_loaded = loaded; }
    // Number of destroy_data calls.
    int hb_destroy_count() const { return m_destroy_count; }

private:
    bool m_loaded = true;    // route-timing data loaded
    int m_destroy_count = 0; // destroy_data calls
};

class HOST_API DYGR_DIE_INFO {
public:
    DYGR_DIE_INFO();
    ~DYGR_DIE_INFO();
    DYGR_DIE_INFO(const DYGR_DIE_INFO&) = delete;
    DYGR_DIE_INFO& operator=(const DYGR_DIE_INFO&) = delete;

    // The place / route / route-timing information; null when absent.
    DYGR_PLACE_INFO* get_place_info() const;
    DYGR_ROUTE_INFO* get_route_info() const;
    DYGR_ROUTE_TIMING_INFO* get_route_timing_info() const;
    // The graph's boolean / integer datum of a global id: true and value set when the graph has
    // it; false (value untouched) otherwise.
    bool get_bool_datum(unsigned gid, int datum, bool& value) const {
        auto it = m_bool_data.find(std::make_pair(gid, datum));
        if (it == m_bool_data.end())
            return false;
        value = it->second;
        return true;
    }
    bool get_int_datum(unsigned gid, int datum, int& value) const {
        auto it = m_int_data.find(std::make_pair(gid, datum));
        if (it == m_int_data.end())
            return false;
        value = it->second;
        return true;
    }
    // Builder face of the data above.
    void hb_set_bool_datum(unsigned gid, int datum, bool value) {
        m_bool_data[std::make_pair(gid, datum)] = value;
    }
    void hb_set_int_datum(unsigned gid, int datum, int value) {
        m_int_data[std::make_pair(gid, datum)] = value;
    }

    // Builder face: both exist from construction (also while absent).
    void hb_set_place_info_present(bool present) { m_place_present = present; }
    void hb_set_route_info_present(bool present) { m_route_present = present; }
    void hb_set_route_timing_info_present(bool present) { m_route_timing_present = present; }
    DYGR_PLACE_INFO* hb_place_info() const { return m_place.get(); }
    DYGR_ROUTE_INFO* hb_route_info() const { return m_route.get(); }
    DYGR_ROUTE_TIMING_INFO* hb_route_timing_info() const { return m_route_timing.get(); }

private:
    std::unique_ptr<DYGR_PLACE_INFO> m_place;               // place information, owned
    std::unique_ptr<DYGR_ROUTE_INFO> m_route;               // route information, owned
    std::unique_ptr<DYGR_ROUTE_TIMING_INFO> m_route_timing; // route-timing information, owned
    bool m_place_present = true;                            // whether get_place_info answers it
    bool m_route_present = true;                            // whether get_route_info answers it
    bool m_route_timing_present = true; // whether get_route_timing_info answers it
    std::map<std::pair<unsigned, int>, bool> m_bool_data; // boolean data by (gid, datum)
    std::map<std::pair<unsigned, int>, int> m_int_data;   // integer data by (gid, datum)
};
