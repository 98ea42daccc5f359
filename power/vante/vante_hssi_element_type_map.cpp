// The element-type map: each new kind of the device's table 20 gets two consecutive types (its
// first implementation, then its "any implementation" pair); each further implementation of a
// known kind gets one. The families 48, 9, 8 and 17 add their strip implementations after the
// table's rows.
// The map is part of the transceiver element: its members are static members of
// VANTE_HSSI_ELEMENT, and its internal errors and allocations name the element's source.
#include "hostlib_device/dev_device.h"
#include "hostlib_devicetext/dstr.h"
#include "power/vante/vante_hssi_element.h"
#include "power/vante/vante_internal.h"

#include <cstring>
#include <vector>

DEV_FAMILY_ENUM VANTE_HSSI_ELEMENT::s_user_family = DEV_FAMILY_INVALID;
VANTE_HSSI_ELEMENT::KEY_TO_TYPE VANTE_HSSI_ELEMENT::s_element_phys_impl_to_int_hash;
VANTE_HSSI_ELEMENT::TYPE_TO_KEY VANTE_HSSI_ELEMENT::s_int_to_element_phys_impl_vector;
int VANTE_HSSI_ELEMENT::s_num_element_types = 0;

namespace {

// First and last physical implementation whose debug text is searched for strips.
const int l_first_strip_phys_impl = 2;
const int l_last_strip_phys_impl = VANTE_HSSI_ANY_PHYS_IMPL;

bool l_adds_strip_implementations(DEV_FAMILY_ENUM family) {
    const int number = static_cast<int>(family);
    return number == 48 || number == 9 || number == 8 || number == 17;
}

// Gives the key the next type unless it has one.
void l_add_key(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key, int* next) {
    if (VANTE_HSSI_ELEMENT::s_element_phys_impl_to_int_hash.insert(key, *next).second) {
        VANTE_HSSI_ELEMENT::s_int_to_element_phys_impl_vector.push_back(key);
        ++*next;
    }
}

// The add step of one row: the pair itself, then the kind's "any implementation" pair.
void l_add_row(DEV_ELEMENT_ENUM element, DEV_PHYS_IMPL_ENUM phys_impl, int* next) {
    l_add_key(VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY(element, phys_impl), next);
    l_add_key(VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY(
                  element, static_cast<DEV_PHYS_IMPL_ENUM>(VANTE_HSSI_ANY_PHYS_IMPL)),
              next);
}

} // namespace

void VANTE_HSSI_ELEMENT::create_element_type_map(DEV_DEVICE* device) {
    if (device == nullptr)
        VANTE_INTERNAL_ERROR("device != NULL");
    const DEV_BASIC_INFO* dev_basic_info = device->get_basic_info();
    if (dev_basic_info == nullptr)
        VANTE_INTERNAL_ERROR("dev_basic_info != NULL");
    const DEV_FAMILY_ENUM family = dev_basic_info->get_family_enum();
    if (family == s_user_family)
        return;
    s_user_family = family;
    VANTE_INTERNAL_CHECK(
        dev_basic_info->is_valid_2d_int_enum(DEV_BASIC_INFO_2D_INT_POWER_HSSI_ELEMENTS));

    // Start from scratch; the vector gives its storage back as well.
    TYPE_TO_KEY().swap(s_int_to_element_phys_impl_vector);
    s_element_phys_impl_to_int_hash.clear();
    int next = 0;

    for (const std::vector<int>& row :
         dev_basic_info->get_2d_int_data(DEV_BASIC_INFO_2D_INT_POWER_HSSI_ELEMENTS)) {
        if (row.size() < 2)
            continue;
        l_add_row(static_cast<DEV_ELEMENT_ENUM>(row[0]), static_cast<DEV_PHYS_IMPL_ENUM>(row[1]),
                  &next);
    }

    if (l_adds_strip_implementations(family)) {
        for (int phys_impl = l_first_strip_phys_impl; phys_impl <= l_last_strip_phys_impl;
             ++phys_impl) {
            const char* text = dstr_get_debug_string(static_cast<DEV_PHYS_IMPL_ENUM>(phys_impl));
            if (text != nullptr && std::strstr(text, "HSSI_STRIP") != nullptr)
                l_add_row(DEV_ELEMENT_HSSI_STRIP, static_cast<DEV_PHYS_IMPL_ENUM>(phys_impl),
                          &next);
        }
    }

    s_num_element_types = next;
}

int VANTE_HSSI_ELEMENT::get_hssi_element_type(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key) {
    KEY_TO_TYPE::const_iterator iter = s_element_phys_impl_to_int_hash.find(key);
    VANTE_INTERNAL_CHECK(iter != s_element_phys_impl_to_int_hash.end());
    return iter->second;
}

bool VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key) {
    return s_element_phys_impl_to_int_hash.count(key) != 0;
}

bool VANTE_HSSI_ELEMENT::hssi_element_type_exists(int type) {
    return 0 <= type &&
           type < static_cast<VANTE_HSSI_ELEMENT_TYPE>(s_int_to_element_phys_impl_vector.size());
}

void VANTE_HSSI_ELEMENT::get_element_phys_impl_key(VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& out,
                                                   int element_type) {
    // The condition is the text of the internal error: kept on one line.
    // clang-format off
    VANTE_INTERNAL_CHECK(0 <= element_type && element_type < static_cast<VANTE_HSSI_ELEMENT_TYPE>(s_int_to_element_phys_impl_vector.size()));
    // clang-format on
    out = s_int_to_element_phys_impl_vector[static_cast<size_t>(element_type)];
}

const VANTE_HSSI_ELEMENT::TYPE_TO_KEY& VANTE_HSSI_ELEMENT::get_element_phys_impl_vector() {
    return s_int_to_element_phys_impl_vector;
}

int VANTE_HSSI_ELEMENT::get_num_element_types() {
    return s_num_element_types;
}
