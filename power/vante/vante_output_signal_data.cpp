// The activity record of one output signal. The flag vector lives on the tracked allocator under
// this library's module and this file's tag; a record never shares it. Range tests are written as
// the ranges a value must lie in, so a NaN fails them instead of slipping through.
#include "power/vante/vante_output_signal_data.h"

#include <cmath>

#include "hostlib_containers/bxt_bool_vector.h"
#include "power/vante/vante_internal.h"

namespace {

// Flags of each quantity, in order of precedence for the sources.
constexpr VANTE_OUTPUT_SIGNAL_FLAG_ENUM l_toggle_rate_sources[] = {
    TOGGLE_RATE_FROM_SIMULATION, TOGGLE_RATE_FROM_USER, TOGGLE_RATE_FROM_USER_DEFAULT,
    TOGGLE_RATE_FROM_VECTORLESS_ESTIMATION, TOGGLE_RATE_ASSUMED_ZERO};
// The order of this list decides which source l_first_set reports. The clear, copy and count loops
// walk the same list, so a source flag added to the enum but not here would be skipped by all of
// them.
constexpr VANTE_OUTPUT_SIGNAL_FLAG_ENUM l_static_probability_sources[] = {
    STATIC_PROBABILITY_FROM_SIMULATION, STATIC_PROBABILITY_FROM_USER,
    STATIC_PROBABILITY_FROM_USER_DEFAULT, STATIC_PROBABILITY_FROM_VECTORLESS_ESTIMATION};
// Holds the sources that the two is_trusted tests do not accept. The order has no effect, since
// the list is only walked to clear flags.
constexpr VANTE_OUTPUT_SIGNAL_FLAG_ENUM l_soft_sources[] = {
    TOGGLE_RATE_FROM_USER_DEFAULT, STATIC_PROBABILITY_FROM_USER_DEFAULT,
    TOGGLE_RATE_FROM_VECTORLESS_ESTIMATION, STATIC_PROBABILITY_FROM_VECTORLESS_ESTIMATION,
    TOGGLE_RATE_ASSUMED_ZERO};

// A new vector of one bit per flag, all clear; internal error when it cannot be made.
BXT_BOOL_VECTOR* l_new_flag_vec() {
    // The end value of the enum, 10, is the number of bits, so flags 0 to 9 serve directly as bit
    // positions.
    BXT_BOOL_VECTOR* flag_vec = new (VANTE_MODULE_TAG, VANTE_MEM_TAG)
        BXT_BOOL_VECTOR(static_cast<size_t>(VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX));
    // Tested once at creation because l_get and l_set use the pointer without a null test.
    if (flag_vec == nullptr)
        VANTE_INTERNAL_ERROR("m_flag_vec != NULL");
    return flag_vec;
}

// Does no range test of its own. A flag that comes from a caller goes through l_check_flag first;
// the loops in this file pass only listed or counted flags.
bool l_get(const BXT_BOOL_VECTOR* flag_vec, VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag) {
    return flag_vec->get_bit(static_cast<size_t>(flag));
}

void l_set(BXT_BOOL_VECTOR* flag_vec, VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag, bool value) {
    flag_vec->set_bit(static_cast<size_t>(flag), value);
}

// The first set flag of a precedence list; VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX when none is set.
template <size_t N>
VANTE_OUTPUT_SIGNAL_FLAG_ENUM l_first_set(const BXT_BOOL_VECTOR* flag_vec,
                                          const VANTE_OUTPUT_SIGNAL_FLAG_ENUM (&flags)[N]) {
    // The order of the list decides, not the number of the flag: with TOGGLE_RATE_FROM_USER and
    // TOGGLE_RATE_FROM_VECTORLESS_ESTIMATION both set, the user flag is returned.
    for (VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag : flags)
        if (l_get(flag_vec, flag))
            return flag;
    return VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX;
}

template <size_t N>
int l_count_set(const BXT_BOOL_VECTOR* flag_vec, const VANTE_OUTPUT_SIGNAL_FLAG_ENUM (&flags)[N]) {
    // Counts the whole list instead of stopping at the first hit, so two sources set at once give
    // 2 and fail l_sources_match.
    int count = 0;
    for (VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag : flags)
        if (l_get(flag_vec, flag))
            ++count;
    return count;
}

// A set value needs exactly one source, a value that is not set none.
bool l_sources_match(float value, int source_count) {
    // POWER_FLOAT_OPEN is stored unchanged, so the exact comparison holds. A rate of 0 counts as
    // set and needs a source, for example TOGGLE_RATE_ASSUMED_ZERO.
    return value == POWER_FLOAT_OPEN ? source_count == 0 : source_count == 1;
}

void l_check_flag(VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag) {
    // As unsigned, a negative flag becomes a huge number, so one comparison covers both ends. The
    // value 10, which the data source queries return for no source, is refused too.
    if (static_cast<unsigned>(flag) >= static_cast<unsigned>(VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX))
        VANTE_INTERNAL_ERROR("(flag >= 0) && (flag < VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX)");
}

} // namespace

float VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate = 3.0e10f;

VANTE_OUTPUT_SIGNAL_DATA::VANTE_OUTPUT_SIGNAL_DATA()
    : m_toggle_rate(POWER_FLOAT_OPEN), m_static_probability(POWER_FLOAT_OPEN),
      m_flag_vec(l_new_flag_vec()), m_sp_file_set_id(0), m_tr_file_set_id(0) {
}

// Delegating to the default constructor gives this record its own vector before the assignment
// writes flags into it.
VANTE_OUTPUT_SIGNAL_DATA::VANTE_OUTPUT_SIGNAL_DATA(const VANTE_OUTPUT_SIGNAL_DATA& other)
    : VANTE_OUTPUT_SIGNAL_DATA() {
    *this = other;
}

VANTE_OUTPUT_SIGNAL_DATA&
VANTE_OUTPUT_SIGNAL_DATA::operator=(const VANTE_OUTPUT_SIGNAL_DATA& other) {
    if (this == &other)
        return *this;
    // The values are copied directly, not through the setters, so a running sum above the clipping
    // bound or above 1 arrives unchanged.
    m_toggle_rate = other.m_toggle_rate;
    m_static_probability = other.m_static_probability;
    // Copies bit by bit because each destructor deletes its own vector; sharing the pointer would
    // free it twice. Clear flags are written as well, so no old flag survives in the target.
    for (int flag = 0; flag < VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX; ++flag) {
        VANTE_OUTPUT_SIGNAL_FLAG_ENUM f = static_cast<VANTE_OUTPUT_SIGNAL_FLAG_ENUM>(flag);
        l_set(m_flag_vec, f, l_get(other.m_flag_vec, f));
    }
    m_sp_file_set_id = other.m_sp_file_set_id;
    m_tr_file_set_id = other.m_tr_file_set_id;
    return *this;
}

VANTE_OUTPUT_SIGNAL_DATA::~VANTE_OUTPUT_SIGNAL_DATA() {
    if (m_flag_vec == nullptr)
        VANTE_INTERNAL_ERROR("m_flag_vec != NULL");
    delete m_flag_vec;
    m_flag_vec = nullptr;
}

void VANTE_OUTPUT_SIGNAL_DATA::set_toggle_rate(float toggle_rate) {
    if (!((toggle_rate == POWER_FLOAT_OPEN) || (toggle_rate >= 0.0f)))
        VANTE_INTERNAL_ERROR("(toggle_rate == POWER_FLOAT_OPEN) || (toggle_rate >= 0.0)");
    // With the bound at 3.0e10, a rate of 4.0e10 is stored as 3.0e10 and marked as clipped;
    // infinity is treated the same way. POWER_FLOAT_OPEN is negative and takes the other branch.
    if (toggle_rate > s_max_toggle_rate) {
        m_toggle_rate = s_max_toggle_rate;
        l_set(m_flag_vec, TOGGLE_RATE_CLIPPED_TO_MAX, true);
    } else {
        m_toggle_rate = toggle_rate;
    }
}

void VANTE_OUTPUT_SIGNAL_DATA::set_static_probability(float static_probability) {
    // Unlike a toggle rate, a value above 1 is not clipped but is an internal error.
    if (!((static_probability == POWER_FLOAT_OPEN) ||
          ((static_probability >= 0.0f) && (static_probability <= 1.0f))))
        VANTE_INTERNAL_ERROR("(static_probability == POWER_FLOAT_OPEN) || ((static_probability >= "
                             "0.0) && (static_probability <= 1.0))");
    m_static_probability = static_probability;
}

void VANTE_OUTPUT_SIGNAL_DATA::add_toggle_rate(float toggle_rate) {
    // A NaN differs from POWER_FLOAT_OPEN and passes this test, which is why it has its own check
    // below.
    if (!(toggle_rate != POWER_FLOAT_OPEN && m_toggle_rate != POWER_FLOAT_OPEN))
        VANTE_INTERNAL_ERROR(
            "toggle_rate != POWER_FLOAT_OPEN && m_toggle_rate != POWER_FLOAT_OPEN");
    // A NaN would stay in the sum unnoticed until the store averages or reads it.
    VANTE_INTERNAL_CHECK(!std::isnan(toggle_rate));
    // The sum is not compared with the bound: 2.0e10 plus 2.0e10 stores 4.0e10 and leaves the
    // clipped flag alone.
    m_toggle_rate += toggle_rate;
}

void VANTE_OUTPUT_SIGNAL_DATA::add_static_probability(float static_probability) {
    if (!(static_probability != POWER_FLOAT_OPEN && m_static_probability != POWER_FLOAT_OPEN))
        VANTE_INTERNAL_ERROR("static_probability != POWER_FLOAT_OPEN && m_static_probability != "
                             "POWER_FLOAT_OPEN");
    VANTE_INTERNAL_CHECK(!std::isnan(static_probability));
    // For example, 0.75 plus 0.5 stores 1.25, which set_static_probability would refuse.
    m_static_probability += static_probability;
}

bool VANTE_OUTPUT_SIGNAL_DATA::is_valid_toggle_rate(float toggle_rate) {
    // Stricter than set_toggle_rate: POWER_FLOAT_OPEN and infinity are refused. A finite rate
    // above the bound passes, since the setter clips it.
    return std::isfinite(toggle_rate) && toggle_rate >= 0.0f;
}

bool VANTE_OUTPUT_SIGNAL_DATA::is_valid_static_probability(float static_probability) {
    return std::isfinite(static_probability) && static_probability >= 0.0f &&
           static_probability <= 1.0f;
}

bool VANTE_OUTPUT_SIGNAL_DATA::set_max_toggle_rate(float max_toggle_rate) {
    // A bound that is negative, zero or not finite would clip every rate to a value no record may
    // hold, or clip nothing at all.
    if (!(std::isfinite(max_toggle_rate) && max_toggle_rate > 0.0f))
        return false;
    // Affects later calls of set_toggle_rate only; rates already stored are not clipped again.
    s_max_toggle_rate = max_toggle_rate;
    return true;
}

bool VANTE_OUTPUT_SIGNAL_DATA::get_flag_value(VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag) const {
    l_check_flag(flag);
    return l_get(m_flag_vec, flag);
}

unsigned VANTE_OUTPUT_SIGNAL_DATA::get_flag_mask() const {
    static_assert(VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX <= 32, "the flags fit in the mask");
    // The mask keeps the low ten bits, 1023. The shift is done in 64 bits so that it stays defined
    // even at the 32 flags the assertion allows. Flags 0 and 9 together give 513.
    return static_cast<unsigned>(m_flag_vec->get_low_bits() &
                                 ((uint64_t{1} << VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX) - 1u));
}

void VANTE_OUTPUT_SIGNAL_DATA::set_flag_value(VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag, bool value) {
    l_check_flag(flag);
    l_set(m_flag_vec, flag, value);
}

// The values stay, so a record with a set value fails check_flag_values until a source is set
// again.
void VANTE_OUTPUT_SIGNAL_DATA::clear_flag_values() {
    for (int flag = 0; flag < VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX; ++flag)
        l_set(m_flag_vec, static_cast<VANTE_OUTPUT_SIGNAL_FLAG_ENUM>(flag), false);
}

void VANTE_OUTPUT_SIGNAL_DATA::clear_static_probability_flag_values() {
    for (VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag : l_static_probability_sources)
        l_set(m_flag_vec, flag, false);
}

void VANTE_OUTPUT_SIGNAL_DATA::clear_transition_density_flag_values() {
    for (VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag : l_toggle_rate_sources)
        l_set(m_flag_vec, flag, false);
    // Cleared separately because the clipped flag describes the rate but is not in the source
    // list.
    l_set(m_flag_vec, TOGGLE_RATE_CLIPPED_TO_MAX, false);
}

VANTE_OUTPUT_SIGNAL_FLAG_ENUM VANTE_OUTPUT_SIGNAL_DATA::get_toggle_rate_data_source() const {
    return l_first_set(m_flag_vec, l_toggle_rate_sources);
}

VANTE_OUTPUT_SIGNAL_FLAG_ENUM VANTE_OUTPUT_SIGNAL_DATA::get_static_probability_data_source() const {
    return l_first_set(m_flag_vec, l_static_probability_sources);
}

void VANTE_OUTPUT_SIGNAL_DATA::copy_toggle_rate_flag_values(
    VANTE_OUTPUT_SIGNAL_DATA* output_signal_data) {
    if (output_signal_data == nullptr)
        VANTE_INTERNAL_ERROR("output_signal_data != NULL");
    // Writes clear flags as well as set ones, so a source this record had before does not remain
    // beside the copied one.
    for (VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag : l_toggle_rate_sources)
        l_set(m_flag_vec, flag, l_get(output_signal_data->m_flag_vec, flag));
    l_set(m_flag_vec, TOGGLE_RATE_CLIPPED_TO_MAX,
          l_get(output_signal_data->m_flag_vec, TOGGLE_RATE_CLIPPED_TO_MAX));
}

void VANTE_OUTPUT_SIGNAL_DATA::copy_static_probability_flag_values(
    VANTE_OUTPUT_SIGNAL_DATA* output_signal_data) {
    if (output_signal_data == nullptr)
        VANTE_INTERNAL_ERROR("output_signal_data != NULL");
    for (VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag : l_static_probability_sources)
        l_set(m_flag_vec, flag, l_get(output_signal_data->m_flag_vec, flag));
}

bool VANTE_OUTPUT_SIGNAL_DATA::is_trusted_transition_density() const {
    return l_get(m_flag_vec, TOGGLE_RATE_FROM_SIMULATION) ||
           l_get(m_flag_vec, TOGGLE_RATE_FROM_USER);
}

bool VANTE_OUTPUT_SIGNAL_DATA::is_trusted_static_probability() const {
    return l_get(m_flag_vec, STATIC_PROBABILITY_FROM_SIMULATION) ||
           l_get(m_flag_vec, STATIC_PROBABILITY_FROM_USER);
}

bool VANTE_OUTPUT_SIGNAL_DATA::check_flag_values() const {
    // A new record passes, with both values open and no source set. A rate with both a user and a
    // default source fails.
    return l_sources_match(m_toggle_rate, l_count_set(m_flag_vec, l_toggle_rate_sources)) &&
           l_sources_match(m_static_probability,
                           l_count_set(m_flag_vec, l_static_probability_sources));
}

void VANTE_OUTPUT_SIGNAL_DATA::clear_soft_signal_activity_data() {
    // The hard sources are the trusted ones: simulation and user values.
    bool hard_toggle_rate = is_trusted_transition_density();
    bool hard_static_probability = is_trusted_static_probability();
    for (VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag : l_soft_sources)
        l_set(m_flag_vec, flag, false);
    // The value goes together with its soft flags, so no value is left without a source. A rate
    // from vectorless estimation beside a probability of 0.5 from the user ends as
    // POWER_FLOAT_OPEN and 0.5.
    if (!hard_toggle_rate) {
        m_toggle_rate = POWER_FLOAT_OPEN;
        // The clipped flag would otherwise describe a rate that is gone; a hard rate keeps it.
        l_set(m_flag_vec, TOGGLE_RATE_CLIPPED_TO_MAX, false);
    }
    if (!hard_static_probability)
        m_static_probability = POWER_FLOAT_OPEN;
}

VANTE_OUTPUT_SIGNAL_FLAG_ENUM VANTE_OUTPUT_SIGNAL_DATA::get_toggle_rate_data_source() {
    // The cast selects the const overload; without it this method would call itself without end.
    // The three methods below depend on the same cast.
    return static_cast<const VANTE_OUTPUT_SIGNAL_DATA*>(this)->get_toggle_rate_data_source();
}

VANTE_OUTPUT_SIGNAL_FLAG_ENUM VANTE_OUTPUT_SIGNAL_DATA::get_static_probability_data_source() {
    return static_cast<const VANTE_OUTPUT_SIGNAL_DATA*>(this)->get_static_probability_data_source();
}

bool VANTE_OUTPUT_SIGNAL_DATA::is_trusted_transition_density() {
    return static_cast<const VANTE_OUTPUT_SIGNAL_DATA*>(this)->is_trusted_transition_density();
}

bool VANTE_OUTPUT_SIGNAL_DATA::is_trusted_static_probability() {
    return static_cast<const VANTE_OUTPUT_SIGNAL_DATA*>(this)->is_trusted_static_probability();
}
