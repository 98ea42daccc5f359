// The timing analysis root and the timing database manager. The stand-in's root only records how
// it was started (the build itself is TDC_ACCESSORIES's); the manager records the release codes
// it was given. A host reset clears both records.
#pragma once

#include <vector>

#include "hostlib_common/host_export.h"

class CMP_FACADE;

// Arguments of the last TAPI_ROOT::start (test face).
struct TAPI_HB_START {
    int invoke_mode = -1;        // first argument
    bool b1 = true;              // second argument
    int timing_model = -1;       // third argument
    bool b2 = true;              // fourth argument
    const void* edge_delays = nullptr; // fifth argument
    bool b3 = true;              // sixth argument
    int count = 0;               // starts since the last reset
};

class HOST_API TAPI_ROOT {
public:
    TAPI_ROOT(CMP_FACADE* facade, bool flag);
    ~TAPI_ROOT();
    TAPI_ROOT(const TAPI_ROOT&) = delete;
    TAPI_ROOT& operator=(const TAPI_ROOT&) = delete;
    // Starts the timing analysis root; always true here.
    bool start(int invoke_mode, bool b1, int timing_model, bool b2, const void* edge_delays,
               bool b3);

    // Test face: the facade of the root, the last start, and how many roots are alive.
    CMP_FACADE* hb_facade() const { return m_facade; }
    static const TAPI_HB_START& hb_last_start();
    static int hb_live_count();

private:
    CMP_FACADE* m_facade; // facade of the root, not owned
};

class HOST_API TAPI_DB_MANAGER {
public:
    // Releases the timing data of the given kind (code 5: everything the calculator built).
    void release_data(int code) { m_release_codes.push_back(code); }

    // Test face.
    const std::vector<int>& hb_release_codes() const { return m_release_codes; }
    void hb_reset() { m_release_codes.clear(); }

private:
    std::vector<int> m_release_codes; // codes of the release calls since the last reset
};

// The process's timing database manager; never null (the argument is unused).
HOST_API TAPI_DB_MANAGER* tapi_get_db_manager(void* context);
