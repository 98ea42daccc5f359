// Private helpers shared by the sources of both libraries (never installed): the module tag of the
// library being built, the allocation tag of a source file and the internal-error check.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_reports/msg.h"

#ifndef VANTE_MODULE_TAG
#error "VANTE_MODULE_TAG is defined by the build of each library"
#endif

// Path of the current source file from the root of the tree, without its extension
// ("power/vante/vante_sa_data"); the build defines it for every source of both libraries.
#ifndef VANTE_SOURCE_PATH
#define VANTE_SOURCE_PATH __FILE__
#endif

// Allocation tag of the current source file.
#define VANTE_MEM_TAG VANTE_SOURCE_PATH

// A broken invariant of the system's own data ends the run with the condition's text.
#define VANTE_INTERNAL_CHECK(cond)                                                                 \
    do {                                                                                           \
        if (!(cond))                                                                               \
            MSG_INTERNAL_ERROR::report(#cond, VANTE_MODULE_TAG, VANTE_SOURCE_PATH, __LINE__);              \
    } while (false)

// An internal error with a text of its own (for conditions that are not one expression).
#define VANTE_INTERNAL_ERROR(text)                                                                 \
    MSG_INTERNAL_ERROR::report(text, VANTE_MODULE_TAG, VANTE_SOURCE_PATH, __LINE__)
