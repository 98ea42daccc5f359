// Debug names of the transceiver-data keys, built once per kind on first use and never freed.
#include "hostlib_enumtext/astr_hssi.h"

#include "hostlib_enumtext/astr.h"
#include "hostlib_reports/msg.h"

#include <string>
#include <vector>

namespace {

// Turns transceiver-data keys and some of their values into readable texts. Each key overload
// keeps its own table, filled on its first call by l_texts, and passes it to l_text for the range
// check and lookup. The tables do not change after that, so the returned pointers stay valid. The
// value functions write into the caller's string instead, and answer false where the key functions
// would report an error.
struct NAMED_KEY {
    int key;          // key number
    const char* name; // its own name
};

// Texts "DEV_POWER_HSSI_<kind>_<n>" for keys 0 .. end - 1, with the named keys replaced.
const std::vector<std::string>& l_texts(const char* kind, int end,
                                        std::initializer_list<NAMED_KEY> named) {
    auto* texts = new std::vector<std::string>();
    // Each enum starts at 0, so the slot index equals the key: BOOL with end 55 gets the numbers 0
    // to 54.
    for (int n = 0; n < end; ++n)
        texts->push_back(std::string("DEV_POWER_HSSI_") + kind + "_" + std::to_string(n));
    // Runs after the numbered names exist, since it overwrites slots by index; a named key must
    // therefore lie below end. INT key 10 loses its numbered name to
    // DEV_POWER_HSSI_INT_LOCATION_X.
    for (const NAMED_KEY& entry : named)
        (*texts)[static_cast<size_t>(entry.key)] = entry.name;
    return *texts;
}

const char* l_text(const std::vector<std::string>& texts, int key) {
    // The table's size is the enum's _END value, so for DOUBLE keys 0 to 3 pass and 4 is reported.
    if (!(key >= 0 && static_cast<size_t>(key) < texts.size()))
        MSG_INTERNAL_ERROR::report("key >= 0 && key < end", "HOST", __FILE__, __LINE__);
    return texts[static_cast<size_t>(key)].c_str();
}

} // namespace

const char* astr_get_debug_string(DEV_POWER_HSSI_INT_DATA_ENUM key) {
    static const std::vector<std::string>& s_texts =
        l_texts("INT", DEV_POWER_HSSI_INT_DATA_END,
                {{DEV_POWER_HSSI_INT_LOCATION_X, "DEV_POWER_HSSI_INT_LOCATION_X"},
                 {DEV_POWER_HSSI_INT_LOCATION_Y, "DEV_POWER_HSSI_INT_LOCATION_Y"},
                 {DEV_POWER_HSSI_INT_BONDING_INDEX, "DEV_POWER_HSSI_INT_BONDING_INDEX"}});
    return l_text(s_texts, key);
}

const char* astr_get_debug_string(DEV_POWER_HSSI_BOOL_DATA_ENUM key) {
    static const std::vector<std::string>& s_texts =
        l_texts("BOOL", DEV_POWER_HSSI_BOOL_DATA_END,
                {{DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, "DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED"}});
    return l_text(s_texts, key);
}

const char* astr_get_debug_string(DEV_POWER_HSSI_DOUBLE_DATA_ENUM key) {
    static const std::vector<std::string>& s_texts =
        l_texts("DOUBLE", DEV_POWER_HSSI_DOUBLE_DATA_END, {});
    return l_text(s_texts, key);
}

const char* astr_get_debug_string(DEV_POWER_HSSI_ENUM_DATA_ENUM key) {
    static const std::vector<std::string>& s_texts =
        l_texts("ENUM", DEV_POWER_HSSI_ENUM_DATA_END,
                {{DEV_POWER_HSSI_ENUM_VCCEHT_VOLTAGE, "DEV_POWER_HSSI_ENUM_VCCEHT_VOLTAGE"}});
    return l_text(s_texts, key);
}

const char* astr_get_debug_string(DEV_POWER_HSSI_2D_INT_DATA_ENUM key) {
    static const std::vector<std::string>& s_texts =
        l_texts("2D_INT", DEV_POWER_HSSI_2D_INT_DATA_END,
                {{DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES, "DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES"}});
    return l_text(s_texts, key);
}

bool astr_get_enum_data_debug_string(DEV_POWER_HSSI_2D_INT_DATA_ENUM key, int row, int column,
                                     int value, MEM_STL_STRING* text) {
    (void)row;
    if (text == nullptr || !(key >= 0 && key < DEV_POWER_HSSI_2D_INT_DATA_END))
        return false;
    // Column 0 of the supply rows holds a supply, so 24 reads "SUPPLY_24". The value's range is
    // tested here because the name lookup would report an internal error; a number outside it is
    // written as plain digits, like the other columns.
    if (key == DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES && column == 0 && value >= 0 &&
        value < DEV_POWER_SUPPLY_MAX)
        *text = astr_get_debug_string(static_cast<DEV_POWER_SUPPLY_ENUM>(value));
    else
        *text = std::to_string(value).c_str();
    return true;
}

bool astr_get_enum_data_debug_string(DEV_POWER_HSSI_ENUM_DATA_ENUM key, int value,
                                     MEM_STL_STRING* text) {
    // Only the key and the pointer are checked; the value is written as digits whatever it is.
    if (text == nullptr || !(key >= 0 && key < DEV_POWER_HSSI_ENUM_DATA_END))
        return false;
    *text = std::to_string(value).c_str();
    return true;
}
