// Text helpers of the host: the legal notice that written files carry at their top.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"

// The legal notice: three fixed lines, each line_prefix + text + "\n" (null prefix: none). The
// texts are those of GEN_LEGAL_TEXT_LINES, in order.
HOST_API MEM_STL_STRING gen_get_legal_text(const char* line_prefix);

// The three lines of the notice without prefix or line end (test face: compare with these).
HOST_API extern const char* const GEN_LEGAL_TEXT_LINES[3];
