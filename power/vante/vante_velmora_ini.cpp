// The internal switches of the power analyzer. The implementation record keeps the switches as
// bits of three bytes with the override temperature between the first and the second. Every
// variable is read once, when the object is built; unset or unreadable variables are off (or
// 0.0) and nothing is reported.
#include "power/vante/vante_velmora_ini.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "hostlib_alloc/mem.h"
#include "hostlib_buildinfo/ver.h"
#include "hostlib_containers/bxt_regexp.h"
#include "hostlib_settings/cfg.h"
#include "hostlib_testmode/tmode.h"
#include "power/vante/vante_activity_msg.h"
#include "power/vante/vante_internal.h"

struct VANTE_VELMORA_INI_IMPL {
    MEM_CLASS_OPERATORS(VANTE_MODULE_TAG)

    unsigned char m_first_flags;           // customer release and the pan_ switches
    double m_pan_override_max_temperature; // override temperature; 0.0 when none
    unsigned char m_second_flags;          // pva_ switches, pat_debug and the first pat_ dumps
    unsigned char m_third_flags;           // the other pat_ dumps and models, the patfam_ switches
};

namespace {

// The switches by position: byte number * 8 + bit.
enum VANTE_VELMORA_INI_SWITCH_ENUM {
    VANTE_INI_CUSTOMER_RELEASE = 0,
    VANTE_INI_PAN_DEBUG = 1,
    VANTE_INI_PAN_DISPLAY_LOGIC_CELL_CLOCK_DYNAMIC_POWER_SEPARATELY = 2,
    VANTE_INI_PAN_HAS_POWER_ESTIMATION_SUPPORT = 3,
    VANTE_INI_PAN_SKIP_LOAD_SA_DATA = 4,
    VANTE_INI_PAN_FORCE_MAX = 5,
    VANTE_INI_PAN_MOVE_ALL_STATIC_CURRENT_TO_DYNAMIC = 6,
    VANTE_INI_PAN_DISABLE_MAX_OF_SUM = 7,
    VANTE_INI_PVA_DEBUG = 8,
    VANTE_INI_PVA_USE_DEBUG_PRIMARY_INPUTS = 9,
    VANTE_INI_PVA_USE_DEBUG_ALL_INPUTS = 10,
    VANTE_INI_PAT_DEBUG = 11,
    VANTE_INI_PAT_DUMP_DATA_STORAGE = 12,
    VANTE_INI_PAT_DUMP_POWER_CONSTANT_MATRIX = 13,
    VANTE_INI_PAT_DUMP_FLAT_POWER_CONSTANT_MATRIX = 14,
    VANTE_INI_PAT_DUMP_POWER_NET = 15,
    VANTE_INI_PAT_DUMP_STATS = 16,
    VANTE_INI_PAT_DUMP_LEIMS = 17,
    VANTE_INI_PAT_SKIP_ROUTING_CALCULATOR = 18,
    VANTE_INI_PAT_FORCE_DETAILED_MUX_MODEL = 19,
    VANTE_INI_PAT_FORCE_DETAILED_LEIM_MODEL = 20,
    VANTE_INI_PATFAM_DEBUG = 21,
    VANTE_INI_PATFAM_DEBUG_HSSI = 22,
    VANTE_INI_PATFAM_CALCULATE_HV_W_POWER = 23
};

struct L_NAMED_SWITCH {
    VANTE_VELMORA_INI_SWITCH_ENUM m_switch; // the switch
    const char* m_variable;                 // its INI variable
};

// The debug group of "power_debug".
constexpr L_NAMED_SWITCH l_debug_group[] = {
    {VANTE_INI_PAN_DEBUG, "pan_debug"},
    {VANTE_INI_PVA_DEBUG, "pva_debug"},
    {VANTE_INI_PAT_DEBUG, "pat_debug"},
    {VANTE_INI_PATFAM_DEBUG, "patfam_debug"},
    {VANTE_INI_PATFAM_DEBUG_HSSI, "patfam_debug_hssi"},
};

// The switches of the dump group that "pat_dump_all" turns on (the two-dimensional dump is not).
constexpr VANTE_VELMORA_INI_SWITCH_ENUM l_dump_all_group[] = {
    VANTE_INI_PAT_DUMP_DATA_STORAGE, VANTE_INI_PAT_DUMP_FLAT_POWER_CONSTANT_MATRIX,
    VANTE_INI_PAT_DUMP_POWER_NET, VANTE_INI_PAT_DUMP_STATS, VANTE_INI_PAT_DUMP_LEIMS};

// The dump switches that take their own variable's on/off value when it has a value.
constexpr L_NAMED_SWITCH l_dump_own_variables[] = {
    {VANTE_INI_PAT_DUMP_POWER_NET, "pat_dump_power_net"},
    {VANTE_INI_PAT_DUMP_LEIMS, "pat_dump_leims"},
    {VANTE_INI_PAT_DUMP_STATS, "pat_dump_stats"},
};

constexpr L_NAMED_SWITCH l_model_switches[] = {
    {VANTE_INI_PAT_SKIP_ROUTING_CALCULATOR, "pat_skip_routing_calculator"},
    {VANTE_INI_PAT_FORCE_DETAILED_MUX_MODEL, "pat_force_detailed_mux_model"},
    {VANTE_INI_PAT_FORCE_DETAILED_LEIM_MODEL, "pat_force_detailed_leim_model"},
};

constexpr L_NAMED_SWITCH l_analyzer_switches[] = {
    {VANTE_INI_PAN_DISPLAY_LOGIC_CELL_CLOCK_DYNAMIC_POWER_SEPARATELY,
     "pan_display_logic_cell_clock_dynamic_power_separately"},
    {VANTE_INI_PAN_HAS_POWER_ESTIMATION_SUPPORT, "pan_has_power_estimation_support"},
    {VANTE_INI_PAN_FORCE_MAX, "pan_force_max"},
    {VANTE_INI_PAN_MOVE_ALL_STATIC_CURRENT_TO_DYNAMIC, "pan_move_all_static_current_to_dynamic"},
    {VANTE_INI_PAN_DISABLE_MAX_OF_SUM, "pan_disable_max_of_sum"},
    {VANTE_INI_PAN_SKIP_LOAD_SA_DATA, "pan_skip_load_sa_data"},
    {VANTE_INI_PATFAM_CALCULATE_HV_W_POWER, "patfam_calculate_hv_w_power"},
    {VANTE_INI_PVA_USE_DEBUG_PRIMARY_INPUTS, "pva_use_debug_primary_inputs"},
    {VANTE_INI_PVA_USE_DEBUG_ALL_INPUTS, "pva_use_debug_all_inputs"},
};

// The byte that holds a switch (const or not, as the record).
template <class IMPL> auto& l_byte(IMPL* impl, VANTE_VELMORA_INI_SWITCH_ENUM sw) {
    switch (sw / 8) {
    case 0:
        return impl->m_first_flags;
    case 1:
        return impl->m_second_flags;
    default:
        return impl->m_third_flags;
    }
}

bool l_get(const VANTE_VELMORA_INI_IMPL* impl, VANTE_VELMORA_INI_SWITCH_ENUM sw) {
    return ((l_byte(impl, sw) >> (sw % 8)) & 1u) != 0;
}

void l_set(VANTE_VELMORA_INI_IMPL* impl, VANTE_VELMORA_INI_SWITCH_ENUM sw, bool on) {
    unsigned char& byte = l_byte(impl, sw);
    unsigned mask = 1u << (sw % 8);
    byte = static_cast<unsigned char>(on ? (byte | mask) : (byte & ~mask));
}

// The variable's text; "" when unset.
const char* l_text(const char* variable) {
    const char* text = cfg_get_value(variable);
    return text != nullptr ? text : "";
}

bool l_has_value(const char* variable) {
    return l_text(variable)[0] != '\0';
}

// Customer release: the setting when it has a value; never in regression-test mode; otherwise a
// build whose source-control header names a release branch after its first character.
bool l_get_customer_release() {
    if (l_has_value("power_customer_release"))
        return cfg_is_on("power_customer_release");
    if (tmode_is_regression_test_mode())
        return false;
    const char* header = ver_get_source_control_header();
    if (header == nullptr)
        header = "";
    BXT_REGEXP release_branch("//orix/rel");
    int start = -1;
    bool customer_release = release_branch.search(header, &start) && start > 0;
    vante_debug_print(" cust_rel %3s start %d for %s", customer_release ? "yes" : "no", start,
                      header);
    return customer_release;
}

void l_read_debug_group(VANTE_VELMORA_INI_IMPL* impl) {
    bool power_debug = cfg_is_on("power_debug");
    for (const L_NAMED_SWITCH& row : l_debug_group)
        l_set(impl, row.m_switch, power_debug);
    for (const L_NAMED_SWITCH& row : l_debug_group)
        if (l_has_value(row.m_variable))
            l_set(impl, row.m_switch, cfg_is_on(row.m_variable));
}

void l_read_dump_group(VANTE_VELMORA_INI_IMPL* impl) {
    for (int sw = VANTE_INI_PAT_DUMP_DATA_STORAGE; sw <= VANTE_INI_PAT_DUMP_LEIMS; ++sw)
        l_set(impl, static_cast<VANTE_VELMORA_INI_SWITCH_ENUM>(sw), false);
    if (cfg_is_on("pat_dump_all"))
        for (VANTE_VELMORA_INI_SWITCH_ENUM sw : l_dump_all_group)
            l_set(impl, sw, true);
    if (l_has_value("pat_dump_data_storage"))
        l_set(impl, VANTE_INI_PAT_DUMP_DATA_STORAGE, cfg_is_on("pat_dump_data_storage"));
    const char* matrix = l_text("pat_dump_power_constant_matrix");
    if (matrix[0] != '\0') {
        bool two_dimensional = std::strcmp(matrix, "2d") == 0 || std::strcmp(matrix, "2D") == 0;
        l_set(impl, VANTE_INI_PAT_DUMP_POWER_CONSTANT_MATRIX, two_dimensional);
        l_set(impl, VANTE_INI_PAT_DUMP_FLAT_POWER_CONSTANT_MATRIX,
              !two_dimensional && cfg_is_on("pat_dump_power_constant_matrix"));
    }
    for (const L_NAMED_SWITCH& row : l_dump_own_variables)
        if (l_has_value(row.m_variable))
            l_set(impl, row.m_switch, cfg_is_on(row.m_variable));
}

void l_read_switches(VANTE_VELMORA_INI_IMPL* impl, const L_NAMED_SWITCH* rows, size_t count) {
    for (size_t i = 0; i < count; ++i)
        l_set(impl, rows[i].m_switch, cfg_is_on(rows[i].m_variable));
}

double l_read_override_max_temperature() {
    // A text that is not a number reads as 0.0; "nan" and out-of-range texts do the same.
    double temperature = std::atof(l_text("pan_override_max_temperature"));
    return std::isfinite(temperature) ? temperature : 0.0;
}

// The record of the process's one object. It lives in static storage, not on the tracked
// allocator, since it is freed only when the library unloads, after every user (and every
// accounting of live blocks) is gone.
VANTE_VELMORA_INI_IMPL s_instance_record;

} // namespace

VANTE_VELMORA_INI* VANTE_VELMORA_INI::instance() {
    static VANTE_VELMORA_INI s_instance(&s_instance_record);
    return &s_instance;
}

VANTE_VELMORA_INI::VANTE_VELMORA_INI()
    : VANTE_VELMORA_INI(new (VANTE_MEM_TAG) VANTE_VELMORA_INI_IMPL()) {
}

VANTE_VELMORA_INI::VANTE_VELMORA_INI(VANTE_VELMORA_INI_IMPL* record) : m_impl(record) {
    if (m_impl == nullptr)
        VANTE_INTERNAL_ERROR("m_impl != NULL");
    // Every switch starts off before its step.
    *m_impl = VANTE_VELMORA_INI_IMPL();
    l_read_debug_group(m_impl);
    l_read_dump_group(m_impl);
    l_read_switches(m_impl, l_model_switches,
                    sizeof(l_model_switches) / sizeof(l_model_switches[0]));
    l_set(m_impl, VANTE_INI_CUSTOMER_RELEASE, l_get_customer_release());
    l_read_switches(m_impl, l_analyzer_switches,
                    sizeof(l_analyzer_switches) / sizeof(l_analyzer_switches[0]));
    m_impl->m_pan_override_max_temperature = l_read_override_max_temperature();
}

VANTE_VELMORA_INI::~VANTE_VELMORA_INI() {
    if (m_impl != &s_instance_record)
        delete m_impl;
}

bool VANTE_VELMORA_INI::get_customer_release() const {
    return l_get(m_impl, VANTE_INI_CUSTOMER_RELEASE);
}
bool VANTE_VELMORA_INI::get_pan_debug() const {
    return l_get(m_impl, VANTE_INI_PAN_DEBUG);
}
bool VANTE_VELMORA_INI::get_pan_display_logic_cell_clock_dynamic_power_separately() const {
    return l_get(m_impl, VANTE_INI_PAN_DISPLAY_LOGIC_CELL_CLOCK_DYNAMIC_POWER_SEPARATELY);
}
bool VANTE_VELMORA_INI::get_pan_has_power_estimation_support() const {
    return l_get(m_impl, VANTE_INI_PAN_HAS_POWER_ESTIMATION_SUPPORT);
}
bool VANTE_VELMORA_INI::get_pan_skip_load_sa_data() const {
    return l_get(m_impl, VANTE_INI_PAN_SKIP_LOAD_SA_DATA);
}
bool VANTE_VELMORA_INI::get_pan_force_max() const {
    return l_get(m_impl, VANTE_INI_PAN_FORCE_MAX);
}
bool VANTE_VELMORA_INI::get_pan_move_all_static_current_to_dynamic() const {
    return l_get(m_impl, VANTE_INI_PAN_MOVE_ALL_STATIC_CURRENT_TO_DYNAMIC);
}
bool VANTE_VELMORA_INI::get_pan_disable_max_of_sum() const {
    return l_get(m_impl, VANTE_INI_PAN_DISABLE_MAX_OF_SUM);
}
bool VANTE_VELMORA_INI::get_pva_debug() const {
    return l_get(m_impl, VANTE_INI_PVA_DEBUG);
}
bool VANTE_VELMORA_INI::get_pva_use_debug_primary_inputs() const {
    return l_get(m_impl, VANTE_INI_PVA_USE_DEBUG_PRIMARY_INPUTS);
}
bool VANTE_VELMORA_INI::get_pva_use_debug_all_inputs() const {
    return l_get(m_impl, VANTE_INI_PVA_USE_DEBUG_ALL_INPUTS);
}
bool VANTE_VELMORA_INI::get_pat_debug() const {
    return l_get(m_impl, VANTE_INI_PAT_DEBUG);
}
bool VANTE_VELMORA_INI::get_pat_dump_data_storage() const {
    return l_get(m_impl, VANTE_INI_PAT_DUMP_DATA_STORAGE);
}
bool VANTE_VELMORA_INI::get_pat_dump_power_constant_matrix() const {
    return l_get(m_impl, VANTE_INI_PAT_DUMP_POWER_CONSTANT_MATRIX);
}
bool VANTE_VELMORA_INI::get_pat_dump_flat_power_constant_matrix() const {
    return l_get(m_impl, VANTE_INI_PAT_DUMP_FLAT_POWER_CONSTANT_MATRIX);
}
bool VANTE_VELMORA_INI::get_pat_dump_power_net() const {
    return l_get(m_impl, VANTE_INI_PAT_DUMP_POWER_NET);
}
bool VANTE_VELMORA_INI::get_pat_dump_stats() const {
    return l_get(m_impl, VANTE_INI_PAT_DUMP_STATS);
}
bool VANTE_VELMORA_INI::get_pat_dump_leims() const {
    return l_get(m_impl, VANTE_INI_PAT_DUMP_LEIMS);
}
bool VANTE_VELMORA_INI::get_pat_skip_routing_calculator() const {
    return l_get(m_impl, VANTE_INI_PAT_SKIP_ROUTING_CALCULATOR);
}
bool VANTE_VELMORA_INI::get_pat_force_detailed_mux_model() const {
    return l_get(m_impl, VANTE_INI_PAT_FORCE_DETAILED_MUX_MODEL);
}
bool VANTE_VELMORA_INI::get_pat_force_detailed_leim_model() const {
    return l_get(m_impl, VANTE_INI_PAT_FORCE_DETAILED_LEIM_MODEL);
}
bool VANTE_VELMORA_INI::get_patfam_debug() const {
    return l_get(m_impl, VANTE_INI_PATFAM_DEBUG);
}
bool VANTE_VELMORA_INI::get_patfam_hssi_debug() const {
    return l_get(m_impl, VANTE_INI_PATFAM_DEBUG_HSSI);
}
bool VANTE_VELMORA_INI::get_patfam_calculate_hv_w_power() const {
    return l_get(m_impl, VANTE_INI_PATFAM_CALCULATE_HV_W_POWER);
}

double VANTE_VELMORA_INI::get_pan_override_max_temperature() const {
    return m_impl->m_pan_override_max_temperature;
}
