// Message machinery shared by the catalogues of vante_activity and vante_models: the row of a
// catalogue table and the one place that decides how a missing input file is reported. Each
// catalogue keeps its messages in one table in identifier order; a row's stored text is the
// message text, a slash and the identifier name (kind letter, module tag, "_VANTE_", own name).
#pragma once

#include <cstddef>

#include "hostlib_reports/msg.h"
#include "power/vante/vante_export.h"

// One message of a catalogue.
struct VANTE_MSG_CATALOG_ENTRY {
    unsigned m_id;             // numeric identifier
    MSG_POST_TYPE m_kind;      // error, info or warning
    const char* m_name;        // identifier name, for example "EVANTE_EXTERNAL_VANTE_SAF_NOT_FOUND"
    const char* m_stored_text; // message text with numbered placeholders, "/", identifier name
};

// A catalogue factory whose one argument is a file name.
typedef MSG_POST* (*VANTE_FILE_MSG_FACTORY)(const char* file_name);

// Posts the message for an input file that does not exist: the warning of warning_factory while
// the continue-and-warn-on-failure switch is set, otherwise the error of error_factory, each with
// file_name as its argument. Returns true when the run goes on (the switch is set), false when
// the caller must fail. Both factories must be non-null (internal error otherwise).
[[nodiscard]] VANTE_ACTIVITY_API bool
vante_post_missing_input_file_message(VANTE_FILE_MSG_FACTORY error_factory,
                                      VANTE_FILE_MSG_FACTORY warning_factory,
                                      const char* file_name);
