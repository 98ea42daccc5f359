// The one place that decides how a missing input file is reported: a warning after which the run
// goes on while the continue-and-warn-on-failure switch is set, an error that fails the read
// otherwise. The readers of both libraries call it with their own catalogue's two factories.
#include "power/vante/vante_msg_common.h"

#include "power/vante/vante_activity_msg.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_library.h"

bool vante_post_missing_input_file_message(VANTE_FILE_MSG_FACTORY error_factory,
                                           VANTE_FILE_MSG_FACTORY warning_factory,
                                           const char* file_name) {
    VANTE_INTERNAL_CHECK(error_factory != nullptr);
    VANTE_INTERNAL_CHECK(warning_factory != nullptr);
    bool go_on = vante_lib_get_continue_and_warn_on_failure();
    MSG_POST* message = go_on ? warning_factory(file_name) : error_factory(file_name);
    post_and_delete_message(message, nullptr);
    return go_on;
}
