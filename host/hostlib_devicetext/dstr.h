// Texts of device enumerations for users. A family's user text is "FAMILY_<n>" unless the host
// program or a test gives it another; the pointer returned stays valid until that family's text
// is changed or the host is reset.
#pragma once

#include "hostlib_common/host_export.h"
#include "hostlib_device/dev_family.h"

// The family's user text. The family must be valid (1 .. DEV_FAMILY_MAX - 1): the host's
// internal error otherwise.
HOST_API const char* dstr_get_user_string(DEV_FAMILY_ENUM family);

// Test face: replaces a family's user text; null restores "FAMILY_<n>".
HOST_API void hb_dstr_set_user_string(DEV_FAMILY_ENUM family, const char* text);

// Debug texts of element kinds ("ELEMENT_<n>") and physical implementations ("PHYS_IMPL_<n>"),
// unless a test gives a value another text. An element kind must be in 0 .. DEV_ELEMENT_MAX - 1
// and an implementation in 0 .. 570: the host's internal error otherwise.
// The pointer returned stays valid until that value's text is changed or the host is reset.
HOST_API const char* dstr_get_debug_string(DEV_ELEMENT_ENUM element);
HOST_API const char* dstr_get_debug_string(DEV_PHYS_IMPL_ENUM phys_impl);

// Test face: replaces a value's debug text; null restores the default.
HOST_API void hb_dstr_set_debug_string(DEV_ELEMENT_ENUM element, const char* text);
HOST_API void hb_dstr_set_debug_string(DEV_PHYS_IMPL_ENUM phys_impl, const char* text);
