// The writer of Signal Activity Files: the activity of a store, arranged along the design hierarchy
// below the action point's root, as a text file that VANTE_SAF_READER reads again. The file opens
// with a commented header, the format version and the ten flag definitions (flag n as mask 1 << n),
// then the output-signal section, one indented line per hierarchy level or signal, then the
// design's percentages. Instance names are linked to terminals only while a file is written. Names
// that the format cannot carry (empty, holding a blank, ";" or a line end, or starting with "#")
// are left out with their subtree, so every file written reads back.
#pragma once

#include "hostlib_alloc/mem.h"
#include "power/vante/vante_export.h"
#include "power/vante/vante_output_signal_data.h"

class FIO_PATH;
class VANTE_SA_DATA;
struct VANTE_SAF_WRITER_BODY;

// The flag name a Signal Activity File uses for a source flag: the enumerator's own name for 0 to
// 9, "OUTPUT_SIGNAL_MAX_FLAG" for VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX. Any other value is the
// internal error "Invalid flag". The text is static.
VANTE_ACTIVITY_API const char* vante_get_user_string_for_enum(VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag);

class VANTE_ACTIVITY_API VANTE_SAF_WRITER {
public:
    // Writers live on the tracked allocator; `new (tag) VANTE_SAF_WRITER(...)` gives null when the
    // allocation fails.
    MEM_CLASS_OPERATORS("VANTE_EXTERNAL")

    // Keeps both pointers (neither owned) for the writer's lifetime. Internal errors
    // "vante_sa_data != NULL", "fio_path != NULL", and "m_body != NULL" when the body cannot be
    // made.
    VANTE_SAF_WRITER(VANTE_SA_DATA* vante_sa_data, FIO_PATH* fio_path);
    // Frees the body; internal error "m_body != NULL" when there is none.
    ~VANTE_SAF_WRITER();
    // A writer owns its body alone.
    VANTE_SAF_WRITER(const VANTE_SAF_WRITER&) = delete;
    VANTE_SAF_WRITER& operator=(const VANTE_SAF_WRITER&) = delete;

    // Writes the whole file at the path's full form, replacing an existing file. `simulator`
    // chooses the simulator's creator line (which tells whether glitch filtering was on) over the
    // power analyzer's. True after info 221012 when the file was written completely; false after
    // error 221013 when it cannot be opened or a write or the close fails. Netlist stores write
    // the record of each linked valid power terminal; name-only stores the record of each
    // childless name. Signals without both values give a commented line, or nothing in a customer
    // release. Internal errors: no design root ("root_name != NULL"), a valid terminal without a
    // record ("output_signal_data != NULL"), a name id beyond the name manager's
    // ("iname_id < ::hdb_get_current_name_mgr()->get_next_iname_id()").
    [[nodiscard]] bool write_out_signal_activity_file(bool simulator, bool glitch_filtering);

private:
    VANTE_SAF_WRITER_BODY* m_body; // owned body: store, path and text buffers
};
