// The coverage manager of the reference host: a pass-through with a note per stored value.
#include "vante_run/vante_run_coverage.h"

// The inner manager came from the constructor and is owned here, so it must not be deleted
// elsewhere.
VANTE_RUN_COVERAGE_MANAGER::~VANTE_RUN_COVERAGE_MANAGER() {
    delete m_inner;
}

const std::set<const CDB_ATOM_OTERM*>&
VANTE_RUN_COVERAGE_MANAGER::terminals_of_file(u16 file_id) const {
    // A shared empty set gives ids beyond the vector something to refer to.
    static const std::set<const CDB_ATOM_OTERM*> s_none;
    return file_id < m_terminals.size() ? m_terminals[file_id] : s_none;
}

void VANTE_RUN_COVERAGE_MANAGER::check_for_possible_name_mismatches(VANTE_INPUT_FILE_DATA* data,
                                                                    CDB_ATOM_OTERM* oterm) {
    if (data != nullptr && oterm != nullptr) {
        const u16 id = data->get_file_id();
        // With no sets yet, id 5 makes six, 0 to 4 empty. Growing can invalidate references that
        // terminals_of_file returned earlier.
        if (id >= m_terminals.size())
            m_terminals.resize(static_cast<size_t>(id) + 1);
        m_terminals[id].insert(oterm);
    }
    m_inner->check_for_possible_name_mismatches(data, oterm);
}
