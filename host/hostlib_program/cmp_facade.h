// The compiler facade of the running tool, as the host program gives it to the system: the
// compile's action point, the project path and name, the compile's name, the device family, the
// progress bar and the report of the tool. Progress calls are recorded in order (hb_progress_log)
// and may be drawn by a drawer the host program installs. The facade owns nothing it points to.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"
#include "hostlib_device/dev_enums.h"
#include "hostlib_files/fio.h"

#include <vector>

class HDB_CMP_ACTION_PT_INSTANCE;
class RDB_REPORT;

// One progress call on the facade.
struct HB_PROGRESS_EVENT {
    bool is_range; // true: set_progress_range(a, b); false: set_progress(a)
    int a;         // range start, or the percent
    int b;         // range end; 0 for a percent
};

class HOST_API CMP_FACADE {
public:
    // Draws the overall progress (0 to 100) after each set_progress; context is the drawer's own.
    typedef void (*HB_PROGRESS_DRAWER)(int overall_percent, void* context);

    CMP_FACADE();
    ~CMP_FACADE();
    CMP_FACADE(const CMP_FACADE&) = delete;
    CMP_FACADE& operator=(const CMP_FACADE&) = delete;

    // The compile's action-point instance; null until set. Not owned.
    HDB_CMP_ACTION_PT_INSTANCE* get_cmp_action_pt_instance() const { return m_cap; }
    // The project path (the project's directory); the empty path until set.
    const FIO_PATH& get_project_path() const { return m_project_path; }
    // The project name, the stem of the project's default file names; "" until set.
    const MEM_STL_STRING& get_project_name() const { return m_project_name; }
    // The name of the running compile; "" until set.
    const MEM_STL_STRING& get_name() const { return m_name; }
    // The device family of the compile; DEV_FAMILY_INVALID until set.
    DEV_FAMILY_ENUM get_device_family() const { return m_family; }
    // Sets the slice of the progress bar (overall percentages) that later percents fall into.
    void set_progress_range(int start, int end);
    // Sets the progress within the current range (0 to 100); the overall percent is
    // start + percent * (end - start) / 100.
    void set_progress(int percent);
    // The report of the running tool; null until set. Not owned.
    RDB_REPORT* get_report() const { return m_report; }

    // Builder face.
    void hb_set_cmp_action_pt_instance(HDB_CMP_ACTION_PT_INSTANCE* cap) { m_cap = cap; }
    void hb_set_project_path(const char* path) { m_project_path = FIO_PATH(path); }
    void hb_set_project_name(const char* name) { m_project_name = name; }
    void hb_set_name(const char* name) { m_name = name; }
    void hb_set_device_family(DEV_FAMILY_ENUM family) { m_family = family; }
    void hb_set_report(RDB_REPORT* report) { m_report = report; }
    // Every progress call since construction or the last clear, in order.
    const std::vector<HB_PROGRESS_EVENT>& hb_progress_log() const { return m_progress_log; }
    void hb_clear_progress_log() { m_progress_log.clear(); }
    // The overall percent of the last set_progress; -1 before the first.
    int hb_overall_percent() const { return m_overall_percent; }
    // Installs (or with null removes) the drawer of the overall progress.
    void hb_set_progress_drawer(HB_PROGRESS_DRAWER drawer, void* context);

private:
    HDB_CMP_ACTION_PT_INSTANCE* m_cap = nullptr;   // compile action point, not owned
    FIO_PATH m_project_path;                       // project path
    MEM_STL_STRING m_project_name;                 // project name
    MEM_STL_STRING m_name;                         // name of the running compile
    DEV_FAMILY_ENUM m_family = DEV_FAMILY_INVALID; // device family
    RDB_REPORT* m_report = nullptr;                // report of the tool, not owned
    int m_range_start = 0;                         // current progress range start (percent)
    int m_range_end = 100;                         // current progress range end (percent)
    int m_overall_percent = -1;                    // overall percent of the last set_progress
    std::vector<HB_PROGRESS_EVENT> m_progress_log; // progress calls in order
    HB_PROGRESS_DRAWER m_drawer = nullptr;         // drawer of the overall progress
    void* m_drawer_context = nullptr;              // drawer's context, not owned
};

// The terminal progress drawer of the reference host: redraws one line on standard error,
// "[#####.....]  50%", and ends the line at 100. context must be null.
HOST_API void hb_draw_progress_on_terminal(int overall_percent, void* context);
