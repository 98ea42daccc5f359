// The writing facade: a name-only store whose records are indexed by instance-name ids, filled
// through set_output_signal_data and written by VANTE_SAF_WRITER. Body and store live on the
// tracked allocator under this file's tag.
#include "power/vante/vante_saf_api.h"

#include "hostlib_files/fio.h"
#include "hostlib_hierarchy/hdb.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_saf_writer.h"

// Every public call goes through this body to the one store it holds: rates and probabilities land
// in records indexed by instance-name id, percentages in the store itself. Writing only reads what
// has gathered there, so values must be set before the write call, and more can be added before
// another.
struct VANTE_SAF_API_IMPL {
    MEM_CLASS_OPERATORS(VANTE_MODULE_TAG)

    VANTE_SA_DATA* m_vante_sa_data = nullptr; // owned name-only store
};

VANTE_SAF_API::VANTE_SAF_API(HDB_ACTION_PT_INSTANCE* hdb_action_pt_inst) : m_impl(nullptr) {
    if (hdb_action_pt_inst == nullptr)
        VANTE_INTERNAL_ERROR("hdb_action_pt_inst != NULL");
    m_impl = new (VANTE_MEM_TAG) VANTE_SAF_API_IMPL();
    if (m_impl == nullptr)
        VANTE_INTERNAL_ERROR("m_impl != NULL");
    m_impl->m_vante_sa_data = new (VANTE_MEM_TAG) VANTE_SA_DATA(hdb_action_pt_inst);
    if (m_impl->m_vante_sa_data == nullptr) {
        // A constructor left by an exception never runs its destructor, so the body is freed
        // before the error is raised.
        delete m_impl;
        m_impl = nullptr;
        VANTE_INTERNAL_ERROR("m_vante_sa_data != NULL");
    }
}

VANTE_SAF_API::~VANTE_SAF_API() {
    if (m_impl == nullptr)
        return;
    // The body has no destructor that frees the store, so the store must go first, while its
    // pointer can still be reached.
    delete m_impl->m_vante_sa_data;
    delete m_impl;
    m_impl = nullptr;
}

void VANTE_SAF_API::set_output_signal_data(HDB_INSTANCE_NAME* iname, float toggle_rate,
                                           float static_probability) {
    if (iname == nullptr)
        VANTE_INTERNAL_ERROR("iname != NULL");
    unsigned iname_id = iname->get_iname_id(true);
    // Ids index the store's slots, so the bound is exclusive: with a next id of 5, id 4 passes and
    // 5 is refused.
    if (iname_id >= ::hdb_get_current_name_mgr()->get_next_iname_id())
        VANTE_INTERNAL_ERROR("iname_id < ::hdb_get_current_name_mgr()->get_next_iname_id()");
    // Passing true fills an empty slot and lets the store grow for names made after it, so null
    // here is a failure.
    VANTE_OUTPUT_SIGNAL_DATA* output_signal_data =
        m_impl->m_vante_sa_data->get_output_signal_data(iname_id, true);
    if (output_signal_data == nullptr)
        VANTE_INTERNAL_ERROR("output_signal_data != NULL");
    output_signal_data->set_toggle_rate(toggle_rate);
    // Set whatever the value, so a rate of POWER_FLOAT_OPEN is marked as simulated too.
    output_signal_data->set_flag_value(TOGGLE_RATE_FROM_SIMULATION, true);
    output_signal_data->set_static_probability(static_probability);
    output_signal_data->set_flag_value(STATIC_PROBABILITY_FROM_SIMULATION, true);
}

void VANTE_SAF_API::set_toggle_percentage(float toggle_percentage) {
    m_impl->m_vante_sa_data->set_toggle_percentage(toggle_percentage);
}

void VANTE_SAF_API::set_percentage_of_time_signals_spent_in_unknown_state(float percentage) {
    m_impl->m_vante_sa_data->set_percentage_of_time_signals_spent_in_unknown_state(percentage);
}

bool VANTE_SAF_API::write_out_signal_activity_file(FIO_PATH* fio_path, bool glitch_filtering) {
    VANTE_SAF_WRITER writer(m_impl->m_vante_sa_data, fio_path);
    return writer.write_out_signal_activity_file(true, glitch_filtering);
}
