// The design loader of the reference host: reads a flattened gate-level netlist that Yosys wrote
// with write_json and builds the host's compiled design from it (atoms, terminals, fan-out, the
// instance-name hierarchy, the database entries and the facade). Top-level ports become IO atoms,
// flip-flop cells flip-flop atoms, every other cell with an output a logic-cell atom; output
// terminals are named after the nets they drive. docs/netlist-mapping.md gives every rule. A bad
// file never crashes the loader: the load returns false with a readable text and builds nothing.
#pragma once

#include "hostlib_program/host_design.h"

#include <cstddef>
#include <memory>
#include <string>

// What to load.
struct YOSYS_JSON_LOAD_OPTIONS {
    std::string top; // module to load; empty: the one marked "top", else the only module
};

// What a successful load made.
struct YOSYS_JSON_LOAD_SUMMARY {
    std::string top;                 // name of the loaded module (the design root)
    size_t input_pads = 0;           // IO atoms of input port bits
    size_t output_pads = 0;          // IO atoms of output port bits
    size_t bidir_pads = 0;           // IO atoms of inout port bits
    size_t flip_flops = 0;           // flip-flop atoms (one per register bit)
    size_t logic_cells = 0;          // logic-cell atoms
    size_t absorbed_tri_buffers = 0; // tri-state buffer cells taken into bidirectional pads
    size_t skipped_cells = 0;        // cells without an output net, not made into atoms
    size_t flattened_instances = 0;  // instances of the file's modules read in place
};

// Loads the netlist file at path. On success returns true and *design holds the new design
// (replacing what it held; the new design's name manager is current) and *summary, when non-null,
// what was made. On failure (unreadable file, not JSON, no top module, a bad bit reference or
// another fault of the file) returns false, leaves *design and *summary alone and puts a readable
// text into *error when non-null. A null design returns false.
bool yosys_json_load_file(const std::string& path, const YOSYS_JSON_LOAD_OPTIONS& options,
                          std::unique_ptr<HB_HOST_DESIGN>* design, YOSYS_JSON_LOAD_SUMMARY* summary,
                          std::string* error);

// The same on netlist text held in memory; source names the text in error texts.
bool yosys_json_load_text(const std::string& text, const std::string& source,
                          const YOSYS_JSON_LOAD_OPTIONS& options,
                          std::unique_ptr<HB_HOST_DESIGN>* design, YOSYS_JSON_LOAD_SUMMARY* summary,
                          std::string* error);
