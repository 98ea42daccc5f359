// What each input file gave the design: an input-file manager that stands in front of the
// library's own and passes every call through, noting for each file the output terminals whose
// activity the readers took from it (the readers report every value they store, to ask whether
// the names may have been mismatched). The reference host hands it to the activity store in place
// of the library's manager.
#pragma once

#include "power/vante/vante_input_file_manager.h"

#include <functional>
#include <set>
#include <vector>

class VANTE_RUN_COVERAGE_MANAGER : public VANTE_INPUT_FILE_MANAGER {
public:
    // Takes inner (not null) over: it is deleted with this manager.
    explicit VANTE_RUN_COVERAGE_MANAGER(VANTE_INPUT_FILE_MANAGER* inner) : m_inner(inner) {}
    ~VANTE_RUN_COVERAGE_MANAGER() override;
    VANTE_RUN_COVERAGE_MANAGER(const VANTE_RUN_COVERAGE_MANAGER&) = delete;
    VANTE_RUN_COVERAGE_MANAGER& operator=(const VANTE_RUN_COVERAGE_MANAGER&) = delete;

    // The terminals that took a value from the file; empty for a file that gave none.
    const std::set<const CDB_ATOM_OTERM*>& terminals_of_file(u16 file_id) const;
    // Called whenever a reader asks for the records one read of a file serves, which it does
    // before each file: the moment to pick up what the reader wrote after the file before.
    void set_before_file_hook(std::function<void()> hook) { m_before_file = std::move(hook); }

    bool load_input_file_assignments() override { return m_inner->load_input_file_assignments(); }
    bool set_input_files_from_command_line(bool vcd_files, MEM_STL_VECTOR<MEM_STL_STRING> names,
                                           const bool* glitch_filtering) override {
        return m_inner->set_input_files_from_command_line(vcd_files, names, glitch_filtering);
    }
    u16 get_number_of_files() const override { return m_inner->get_number_of_files(); }
    VANTE_INPUT_FILE_DATA* get_input_file_data(u16 file_id) const override {
        return m_inner->get_input_file_data(file_id);
    }
    void get_input_files_of_type(VANTE_INPUT_FILE_MANAGER_TYPE_ENUM type,
                                 MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*>* list) const override {
        m_inner->get_input_files_of_type(type, list);
    }
    void
    get_all_instances_of_input_file(const VANTE_INPUT_FILE_DATA* data,
                                    MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*>* list) const override {
        if (m_before_file)
            m_before_file();
        m_inner->get_all_instances_of_input_file(data, list);
    }
    bool get_glitch_filtering() const override { return m_inner->get_glitch_filtering(); }
    unsigned update_file_set_id(u16 file_id, u16* file_set_id) override {
        return m_inner->update_file_set_id(file_id, file_set_id);
    }
    void get_file_set_contents(u16 file_set_id, MEM_STL_VECTOR<u16>* contents) const override {
        m_inner->get_file_set_contents(file_set_id, contents);
    }
    u16 get_file_set_size(u16 file_set_id) const override {
        return m_inner->get_file_set_size(file_set_id);
    }
    void check_for_possible_name_mismatches(VANTE_INPUT_FILE_DATA* data,
                                            CDB_ATOM_OTERM* oterm) override;
    RDB_TABLE_OBJECT* create_simulation_files_report_panel() const override {
        return m_inner->create_simulation_files_report_panel();
    }

private:
    VANTE_INPUT_FILE_MANAGER* m_inner;                        // the library's manager, owned
    std::vector<std::set<const CDB_ATOM_OTERM*>> m_terminals; // per file id
    std::function<void()> m_before_file;                      // see set_before_file_hook
};
