// Start-up of vante_activity: the statics that loading the library constructs, in this order (one
// translation unit fixes it): the module's registration with the tracked allocator, then the
// registration of the library's message identifiers.
#include "hostlib_alloc/mem.h"

namespace {
MEM_INITIALIZER s_mem_initializer("VANTE_EXTERNAL");
} // namespace
