// Start-up of vante_models: the statics that loading the library constructs, in this order (one
// translation unit fixes it): the module's registration with the tracked allocator, then the
// registration of the library's message identifiers.
#include "hostlib_alloc/mem.h"
#include "hostlib_reports/msg.h"
#include "power/vante/vante_models_msg.h"

namespace {

// The registrar's identifiers and kinds, taken from the catalogue in identifier order. Plain
// arrays (no constructor of their own), filled just before the registrar is built; they stay
// valid for the life of the library.
unsigned s_msg_ids[VANTE_MODELS_MSG_COUNT];
MSG_POST_TYPE s_msg_kinds[VANTE_MODELS_MSG_COUNT];

const unsigned* l_fill_msg_registration() {
    const VANTE_MSG_CATALOG_ENTRY* catalogue = vante_models_msg_catalog();
    for (size_t i = 0; i < VANTE_MODELS_MSG_COUNT; ++i) {
        s_msg_ids[i] = catalogue[i].m_id;
        s_msg_kinds[i] = catalogue[i].m_kind;
    }
    return s_msg_ids;
}

MEM_INITIALIZER s_mem_initializer("VANTE");
MSG_ID_REGISTRAR s_msg_id_registrar(l_fill_msg_registration(), s_msg_kinds, VANTE_MODELS_MSG_COUNT);

} // namespace
