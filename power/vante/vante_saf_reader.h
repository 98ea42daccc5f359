// The reader of Signal Activity Files: reads every SAF among the power input files of the store's
// input-file manager, matches each file's indented names to the design's instance names below each
// entity the file is assigned to, and stores toggle rates, static probabilities and their source
// flags in the records of the matched output terminals, adding simulation values of several files
// through the manager's file sets. Problems of a file post the catalogued message (with the line
// for content errors) and end that file; they never end the run. Instance names are linked to
// terminals only while the files are read.
#pragma once

#include "hostlib_alloc/mem.h"
#include "power/vante/vante_export.h"

class VANTE_SA_DATA;
struct VANTE_SAF_READER_BODY;

class VANTE_ACTIVITY_API VANTE_SAF_READER {
public:
    // Readers live on the tracked allocator; `new (tag) VANTE_SAF_READER(...)` gives null when the
    // allocation fails.
    MEM_CLASS_OPERATORS("VANTE_EXTERNAL")

    // Holds the store (not owned) and its input-file manager for the reader's lifetime. Internal
    // errors "vante_sa_data != NULL", "m_input_file_manager != NULL" (the store has no manager)
    // and "m_body != NULL" (the body cannot be made).
    explicit VANTE_SAF_READER(VANTE_SA_DATA* vante_sa_data);
    // Frees the body; internal error "m_body != NULL" when there is none.
    ~VANTE_SAF_READER();
    // A reader owns its body alone.
    VANTE_SAF_READER(const VANTE_SAF_READER&) = delete;
    VANTE_SAF_READER& operator=(const VANTE_SAF_READER&) = delete;

    // Reads the manager's SAF files in list order, stopping after the first that fails, and moves
    // the progress bar of the input-reading phase from 0 to 100 (a compiler facade must be set
    // unless continue-and-warn-on-failure is on). True when every file was read (a missing file
    // under continue-and-warn counts as read) or there are none. Values stored before a failure
    // stay. Internal errors: a store without atom netlist ("atom_netlist != NULL"), a null file
    // record ("*it"), a file record that is no SAF, an instance without entity ("name").
    [[nodiscard]] bool read_signal_activity_files();

private:
    VANTE_SAF_READER_BODY* m_body; // owned body: flag table, line state, current file
};
