// The name-matching report files of the VCD statistics collector: written only with the setting
// vante_output_vcd_name_matching_info, into the current directory, once per VCD file (a later
// file's reports replace an earlier one's). Whole files compare with
// tests/data/vcd_stats/<case>.<file>.golden (run with VANTE_UPDATE_GOLDEN=1 to rewrite them, then
// review the diff).
#include "hostlib_settings/cfg.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_vcd_lexer.h"
#include "power/vante/vante_vcd_parser.h"
#include "power/vante/vante_vcd_parser_event_handler_stats_collector.h"
#include "testsupport/hb_design.h"
#include "testsupport/hb_temp_cwd.h"
#include "testsupport/hb_golden.h"
#include "testsupport/host_test.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

typedef VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR COLLECTOR;

const char* const l_report_files[3] = {"vante_vcd_unmatched_names_list.txt",
                                       "vante_vcd_no_data_list.txt",
                                       "vante_vcd_unmatched_names_summary.txt"};

std::string l_data_path(const std::string& name) {
    return std::string(VANTE_TEST_DATA_DIR) + "/vcd_stats/" + name;
}

// Compares the three report files in the current directory with the golden files of a case, or
// rewrites the golden files when VANTE_UPDATE_GOLDEN is 1.
void l_expect_reports(const std::string& golden_case) {
    const char* update = std::getenv("VANTE_UPDATE_GOLDEN");
    for (const char* file : l_report_files) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(std::filesystem::exists(file));
        const std::string text = hb_read_file(file);
        const std::string golden = l_data_path(golden_case + "." + file + ".golden");
        if (update != nullptr && std::string(update) == "1")
            std::ofstream(golden, std::ios::binary) << text;
        EXPECT_EQ(hb_read_file(golden), text) << "differs from " << golden;
    }
}

// A design with every class of terminal the reports tell apart.
struct DESIGN_OF_EVERY_CLASS {
    HB_DESIGN design;

    DESIGN_OF_EVERY_CLASS() {
        design.add_io("out_pin", HB_IO_OUTPUT);  // pad-io output of an output pad: pin
        design.add_io("in_pin", HB_IO_INPUT);    // core-side output of an input pad: pin
        design.add_io("bidir_pin", HB_IO_BIDIR); // pad-io output: pin; core side: none
        design.add_ff("u1|ff_q");                // registered logic cell (flip-flop)
        design.add_ff("u1|ff_quiet");            // matched, unknown the whole file
        add_registered("u1|mult_q", {HB_KIND_MAC_MULT});
        add_registered("u1|mac_q", {HB_KIND_MAC_OUT});
        add_registered("u1|ram_q", {HB_KIND_RAM});
        add_registered("u1|lcell_q", {HB_KIND_LCELL_EXT});
        add_registered("u1|odd_q", {});    // registered, of no known kind
        design.add_lcell("u1|comb");       // combinational, not matched
        design.add_lcell("u1|comb_quiet"); // combinational, matched, no data
        // A registered pad output is listed under both rules.
        HB_IO registered_pin = design.add_io("reg_pin", HB_IO_OUTPUT);
        registered_pin.padio->hb_set_registered(true);
    }

    void add_registered(const char* path, std::initializer_list<HB_ATOM_KIND> kinds) {
        CDB_ATOM_NODE* node = design.add_node(9, kinds);
        design.add_oterm(node, HB_OPORT_REGOUT, 0, design.name(path))->hb_set_registered(true);
    }
};

// The VCD inputs of the cases: some terminals matched (some of them without data), and all.
std::string l_some_matched() {
    return hb_read_file(l_data_path("some_matched.vcd"));
}
std::string l_all_matched() {
    return hb_read_file(l_data_path("all_matched.vcd"));
}

// Reads the texts in order as files of one scan, each applied to the design root.
void l_scan(HB_DESIGN& design, const std::vector<std::string>& texts) {
    std::unique_ptr<VANTE_SA_DATA> store(new VANTE_SA_DATA(design.chip_entry(), design.cap()));
    VANTE_INPUT_FILE_MANAGER* manager = vante_create_vante_input_file_manager(design.facade());
    MEM_STL_VECTOR<MEM_STL_STRING> names;
    for (size_t i = 0; i < texts.size(); ++i)
        names.push_back(("f" + std::to_string(i) + ".vcd").c_str());
    const bool glitch_filtering = false;
    ASSERT_TRUE(manager->set_input_files_from_command_line(true, names, &glitch_filtering));
    store->set_input_file_manager(manager);
    vante_lib_set_cmp_facade(design.facade());
    COLLECTOR* collector = nullptr;
    for (size_t i = 0; i < texts.size(); ++i) {
        VANTE_INPUT_FILE_DATA* file = manager->get_input_file_data(static_cast<u16>(i));
        std::istringstream in(texts[i]);
        vante_vcd_lexer_yyFlexLexer lexer(&in);
        if (collector == nullptr)
            collector = new (__FILE__) COLLECTOR(file, file->get_file_name().c_str(), 0, &lexer,
                                                 design.facade(), store.get(), false);
        else
            collector->restart_for_next_file(file, file->get_file_name(), 0, &lexer);
        EXPECT_TRUE(vante_vcd_parse(&lexer, collector));
        EXPECT_TRUE(collector->store_signal_activity());
        collector->process_end_of_dump();
    }
    delete collector;
    vante_lib_set_cmp_facade(nullptr);
}

class NameMatchingTest : public HostTest {};

// Unmatched pins and registers by kind, matched terminals without data, and the summary.
TEST_F(NameMatchingTest, ReportsEveryClassOfTerminal) {
    HB_TEMP_CWD cwd;
    hb_cfg_set("vante_output_vcd_name_matching_info", "on");
    DESIGN_OF_EVERY_CLASS d;
    l_scan(d.design, {l_some_matched()});
    l_expect_reports("some_matched");
}

// A design whose pins and registers are all matched and active: empty lists, no unmatched count.
TEST_F(NameMatchingTest, AllMatchedGivesEmptyLists) {
    HB_TEMP_CWD cwd;
    hb_cfg_set("vante_output_vcd_name_matching_info", "on");
    DESIGN_OF_EVERY_CLASS d;
    l_scan(d.design, {l_all_matched()});
    EXPECT_EQ("", hb_read_file(l_report_files[0]));
    EXPECT_EQ("", hb_read_file(l_report_files[1]));
    l_expect_reports("all_matched");
}

// Two files of one scan leave the reports of the second; without the setting nothing is written.
TEST_F(NameMatchingTest, LaterFileReplacesReportsAndSettingGatesThem) {
    HB_TEMP_CWD cwd;
    {
        DESIGN_OF_EVERY_CLASS d;
        l_scan(d.design, {l_some_matched()});
        for (const char* file : l_report_files)
            EXPECT_FALSE(std::filesystem::exists(file)) << file;
    }
    hb_cfg_set("vante_output_vcd_name_matching_info", "on");
    DESIGN_OF_EVERY_CLASS d;
    l_scan(d.design, {l_some_matched(), l_all_matched()});
    l_expect_reports("all_matched");
}

} // namespace
