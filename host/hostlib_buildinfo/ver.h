// Build information of the host program: its version text and the source-control header text of
// the build. A customer-release build (HOST_CUSTOMER_RELEASE) carries a header from a release
// branch, one that holds "//orix/rel" after its first character; other builds carry "".
#pragma once

#include "hostlib_common/host_export.h"

// The full version text, "Version <the project's version> (reference host)", e.g.
// "Version 0.1.0 (reference host)". The flag is accepted for compatibility and does not change
// the text.
HOST_API const char* ver_get_full_version(bool with_build);

// The source-control header text of the build: "" normally; in a customer-release build
// "$Header: //orix/rel/1.0/vante $". Never null.
HOST_API const char* ver_get_source_control_header();

// Test face: replaces the header text (null restores the build's own). A reset restores it.
HOST_API void hb_ver_set_source_control_header(const char* text);
