// A scan of VCD texts into an activity store on a small design, shared by the tests of the VCD
// road and the fuzz target of the collector's accountings: everything the scan leaves that a user
// or a later step sees (every record's sums and state after the parse, the result of the parse
// and the store, each file record's percentages, every store record's values, flags
// and file sets before and after the averaging over file sets, the posted messages with their
// lines) as text, numbers in hexadecimal floating point so that equal texts mean equal bits.
#pragma once

#include "hostlib_estimator/tim_estimator.h"
#include "hostlib_reports/msg.h"
#include "hostlib_widetime/big_time.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_vcd_lexer.h"
#include "power/vante/vante_vcd_parser.h"
#include "power/vante/vante_vcd_parser_event_handler_stats_collector.h"
#include "testsupport/hb_design.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace vcd_scan_check {

typedef VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR COLLECTOR;

// The design of the generated files: scalars a, b and c (c drives a cell through two delays,
// for glitch filtering), the bits of v[3:0] and of w[0:2], all flip-flops; output pads o and
// d[0] and bidirectional pads p and d[1], whose output enables the flip-flop en drives; and below
// the instance e the flip-flops a, v[3:0] and u|q again, for a file that also serves the entity
// e.
struct ROAD_DESIGN {
    ROAD_DESIGN() {
        for (const char* name :
             {"a", "b", "c", "v[0]", "v[1]", "v[2]", "v[3]", "w[0]", "w[1]", "w[2]", "u|q", "en",
              "e|a", "e|v[0]", "e|v[1]", "e|v[2]", "e|v[3]", "e|u|q"})
            add(name, design.add_ff(name).q);
        HB_LCELL sink = design.add_lcell("sink", 2);
        design.connect(outputs[2], sink.in[0]);
        design.connect(outputs[2], sink.in[1]);
        TIM_ADVANCED_ESTIMATOR::hb_set_delay_ps(sink.in[0], 3000);
        TIM_ADVANCED_ESTIMATOR::hb_set_delay_ps(sink.in[1], 2000);
        add("sink", sink.out);
        for (const auto& pad :
             {std::make_pair("o", HB_IO_OUTPUT), std::make_pair("p", HB_IO_BIDIR),
              std::make_pair("d[0]", HB_IO_OUTPUT), std::make_pair("d[1]", HB_IO_BIDIR)}) {
            const HB_IO io = design.add_io(pad.first, pad.second);
            design.connect(outputs[11], io.oe);
            add(pad.first, io.padio);
            if (pad.second == HB_IO_BIDIR)
                bidir_pads.push_back(outputs.size() - 1);
        }
    }
    void add(const char* name, CDB_ATOM_OTERM* oterm) {
        names.push_back(name);
        outputs.push_back(oterm);
    }
    HB_DESIGN design;
    std::vector<CDB_ATOM_OTERM*> outputs; // every terminal a file can name, in this order
    std::vector<std::string> names;       // their names
    std::vector<std::size_t> bidir_pads;  // outputs with output-enable records of their own
};

struct READ_OPTIONS {
    bool glitch_filtering = false;
    const char* start = nullptr; // window bounds of the first file, none when null
    const char* end = nullptr;
    bool entity_e = false; // every file also serves the entity e: a second record of the file
};

// The collector with its records in view.
class RECORD_VIEW_COLLECTOR : public COLLECTOR {
public:
    using COLLECTOR::COLLECTOR;
    // Every record's sums and state once the changes read so far are accounted.
    void write_records(std::ostream& out) {
        flush_pending_changes();
        for (const oterm_signal_info& r : m_oterm_signal_infos)
            out << "sums " << r.transitions << " " << r.output_enabled_transitions << " "
                << r.weighted_high_time << " " << r.known_time << " " << r.unknown_time << " "
                << r.last_change_time << " state " << r.value << r.previous_value << r.value_unknown
                << r.previous_value_unknown << "\n";
    }
};

// How a scan reads its value changes.
struct ROAD {
    bool fast_road; // the fast road of the value-change section
    bool lean;      // the collector's lean accounting
};

// Everything a scan leaves that a user or a later step sees, as text; numbers in hexadecimal
// floating point, so that equal texts mean equal bits.
inline std::string scan(ROAD_DESIGN& d, const std::vector<std::string>& texts,
                        const READ_OPTIONS& options, const ROAD& road) {
    hb_msg_clear();
    vante_lib_set_cmp_facade(d.design.facade());
    std::ostringstream out;
    VANTE_SA_DATA store(d.design.chip_entry(), d.design.cap());
    VANTE_INPUT_FILE_MANAGER* manager = vante_create_vante_input_file_manager(d.design.facade());
    // Records of one file are neighbours: the root's, then e's.
    const u16 records_per_file = options.entity_e ? 2 : 1;
    MEM_STL_VECTOR<MEM_STL_STRING> names;
    for (std::size_t i = 0; i < texts.size() * records_per_file; ++i)
        names.push_back(("f" + std::to_string(i / records_per_file) + ".vcd").c_str());
    // The collector is told of glitch filtering directly; the manager's choice needs a device.
    const bool glitch_filtering = options.glitch_filtering;
    const bool manager_glitch_filtering = false;
    if (!manager->set_input_files_from_command_line(true, names, &manager_glitch_filtering))
        out << "files not taken\n";
    store.set_input_file_manager(manager);
    HDB_INSTANCE_NAME* const entity_e = d.design.find_name("e");
    for (u16 r = 0; r < records_per_file; ++r) {
        VANTE_INPUT_FILE_DATA* record = manager->get_input_file_data(r);
        if (options.start != nullptr)
            record->set_start_time(new BIG_TIME(options.start, false));
        if (options.end != nullptr)
            record->set_end_time(new BIG_TIME(options.end, false));
    }
    for (u16 id = 1; options.entity_e && id < manager->get_number_of_files(); id += 2)
        manager->get_input_file_data(id)->set_entity_name(entity_e);

    out << std::hexfloat;
    RECORD_VIEW_COLLECTOR* collector = nullptr;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        VANTE_INPUT_FILE_DATA* file =
            manager->get_input_file_data(static_cast<u16>(i * records_per_file));
        std::istringstream in(texts[i]);
        vante_vcd_lexer_yyFlexLexer lexer(&in);
        const u64 lines = static_cast<u64>(std::count(texts[i].begin(), texts[i].end(), '\n'));
        if (collector == nullptr)
            collector = new (__FILE__)
                RECORD_VIEW_COLLECTOR(file, file->get_file_name().c_str(), lines, &lexer,
                                      d.design.facade(), &store, glitch_filtering);
        else
            collector->restart_for_next_file(file, file->get_file_name(), lines, &lexer);
        collector->set_fast_road(road.fast_road);
        collector->set_lean_accounting(road.lean);
        const bool parsed = vante_vcd_parse(&lexer, collector);
        collector->write_records(out);
        const bool stored = collector->store_signal_activity();
        collector->process_end_of_dump();
        out << "file " << i << (parsed ? " parsed" : " failed") << (stored ? " stored" : "")
            << " line " << vante_vcd_get_line_number() << " percentages";
        for (u16 r = 0; r < records_per_file; ++r) {
            const VANTE_INPUT_FILE_DATA* record =
                manager->get_input_file_data(static_cast<u16>(i * records_per_file + r));
            out << " " << record->get_toggle_percentage() << " "
                << record->get_unknown_percentage();
        }
        out << "\n";
    }
    delete collector;
    vante_lib_set_cmp_facade(nullptr);
    const auto write_store_record = [&out](const std::string& what, const std::string& name,
                                           const VANTE_OUTPUT_SIGNAL_DATA* record) {
        out << what << " " << name << " " << record->get_toggle_rate() << " "
            << record->get_static_probability() << " flags";
        for (int flag = 0; flag < VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX; ++flag)
            out << record->get_flag_value(static_cast<VANTE_OUTPUT_SIGNAL_FLAG_ENUM>(flag));
        out << " sets " << record->get_tr_file_set_id() << " " << record->get_sp_file_set_id()
            << "\n";
    };
    const auto write_store = [&](const std::string& stage) {
        for (std::size_t k = 0; k < d.outputs.size(); ++k)
            write_store_record(stage, d.names[k], store.get_output_signal_data(d.outputs[k]));
        for (const std::size_t k : d.bidir_pads)
            for (const bool oe_high : {false, true})
                write_store_record(stage + (oe_high ? " oe-high" : " oe-low"), d.names[k],
                                   store.get_bidir_padio_output_signal_data(d.outputs[k], oe_high));
    };
    // The store as the scan left it, then averaged over the file sets.
    write_store("record");
    store.average_all_simulation_file_signal_activities();
    write_store("averaged");
    out << "toggle percentage " << store.get_toggle_percentage() << "\n";
    for (const HOST_POSTED_MESSAGE& message : hb_msg_posted()) {
        out << message.id << " " << message.text;
        for (const HOST_POSTED_MESSAGE::LOCATION& location : message.locations)
            out << " @" << location.line;
        out << "\n";
    }
    hb_msg_clear();
    return out.str();
}

// The declarations of the design's variables, in units of 1 ps.
inline const char declarations_text[] =
    "$timescale 1 ps $end\n$scope module top $end\n$var wire 1 ! a $end\n"
    "$var wire 1 \" b $end\n$var wire 1 # c $end\n$var wire 4 $ v [3:0] $end\n"
    "$var wire 3 % w [0:2] $end\n$var real 64 & r $end\n$scope module u $end\n"
    "$var reg 1 ' q $end\n$upscope $end\n$upscope $end\n$enddefinitions $end\n";

// Declarations of the pads and their enable, to go before "$enddefinitions" (see
// with_declarations).
inline const char pad_declarations_text[] =
    "$scope module top $end\n$var wire 1 ( o $end\n$var wire 1 ) p $end\n"
    "$var reg 1 * en $end\n$var wire 2 + d [1:0] $end\n$upscope $end\n";

// text with more declarations put before its "$enddefinitions".
inline std::string with_declarations(std::string text, const std::string& more) {
    return text.insert(text.find("$enddefinitions"), more);
}

} // namespace vcd_scan_check
