// Dumps written by real simulators (tests/data/vcd_real, remade by its regenerate.sh) read by the
// activity scan of the VCD reader: Icarus Verilog (RTL with a real, ascending and negative vectors,
// named and unnamed generate blocks; SystemVerilog variables as it writes them), Verilator, Yosys's
// own simulator (vectors declared by their size alone), GHDL (VHDL "to" vectors, femtoseconds),
// and a hand-written file of the SystemVerilog kinds none of them writes. Every value is worked out
// by hand from the designs in src/ (each file's comments give the waveforms).
#include "power/vante/vante_vcd_reader.h"

#include <string>
#include <vector>

#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

namespace {

class VcdRealDumpsTest : public HostTest {
protected:
    void TearDown() override {
        vante_lib_set_cmp_facade(nullptr);
        HostTest::TearDown();
    }
};

// The activity a signal of a dump must get.
struct SIGNAL {
    const char* path; // the design name it is matched to
    double sp;        // static probability
    double tr;        // toggle rate, transitions per second
};

struct DUMP {
    const char* file;            // in tests/data/vcd_real
    std::vector<SIGNAL> signals; // each a terminal of the design made for the dump
};

TEST_F(VcdRealDumpsTest, EveryDumpGivesTheValuesWorkedOutByHand) {
    // Runs of 100 ns unless said otherwise; one change in 100 ns is 1e7 transitions a second.
    const std::vector<DUMP> dumps = {
        {"forms_icarus.vcd",
         {{"forms|asc[0]", 0.4, 1e7},   // the first digit of [0:3]: 1000, then 0001
          {"forms|asc[3]", 0.6, 1e7},
          {"forms|asc[1]", 0, 0},
          {"forms|neg[-4]", 0.6, 1e7},  // the last digit of [3:-4]: 0x01, then 0x80
          {"forms|neg[3]", 0.4, 1e7},
          {"forms|data[0]", 1, 0},      // 0xA5
          {"forms|data[1]", 0, 0},
          {"forms|g_lane[0].q", 0.8, 1e7}, // named generate blocks, as named blocks
          {"forms|g_lane[1].q", 0.4, 1e7},
          {"forms|genblk2.u", 0.7, 1e7}}}, // the unnamed one, numbered by the simulator
        // Verilator names the generate blocks as modules, which a flattened design does not
        // have; the rest reads as from Icarus, below its TOP scope.
        {"forms_verilator.vcd",
         {{"forms|asc[0]", 0.4, 1e7},
          {"forms|asc[3]", 0.6, 1e7},
          {"forms|neg[-4]", 0.6, 1e7},
          {"forms|neg[3]", 0.4, 1e7},
          {"forms|data[0]", 1, 0}}},
        {"forms_sv_icarus.vcd",
         {{"forms_sv|l[0]", 0.5, 1e7}, // logic [3:0]: 0011, then 1100 at 50 ns
          {"forms_sv|l[3]", 0.5, 1e7},
          {"forms_sv|b", 0.75, 1e7},   // bit: 1 from 25 ns
          {"forms_sv|n[0]", 1, 0},     // int 1
          {"forms_sv|n[1]", 0, 0},
          {"forms_sv|y[3]", 1, 0},     // byte 0x0F
          {"forms_sv|y[4]", 0, 0},
          {"forms_sv|s[0]", 1, 0},     // shortint 1
          {"forms_sv|w[0]", 1, 0},     // longint 1
          {"forms_sv|w[63]", 0, 0}}},
        // 82 ns: the clock is unknown for 5 ns, then 0 and 1 by turns of 5 ns from 5 ns (15
        // changes, 37 ns at 1 in its 77 known ns); q counts once per clock from 10 ns.
        {"counter_yosys.vcd",
         {{"counter|q[0]", 40.0 / 82, 8 / 82e-9},
          {"counter|q[3]", 2.0 / 82, 1 / 82e-9},
          {"counter|flag", 52.0 / 82, 1 / 82e-9},
          {"counter|clk", 37.0 / 77, 15 / 77e-9}}},
        {"ascending_ghdl.vcd",
         {{"ascending|cnt[0]", 0.4, 1e7}, // the first digit of 0 to 7: 10000000, then 00000001
          {"ascending|cnt[7]", 0.6, 1e7},
          {"ascending|cnt[3]", 0, 0},
          {"ascending|flag", 0.75, 1e7}}},
        {"sv_types_hand.vcd",
         {{"top|bus|data[0]", 0.4, 1e7}, // an interface moves the walk: 0101, then 1010
          {"top|bus|data[1]", 0.6, 1e7},
          {"top|bus|valid", 0.6, 1e7},
          {"top|pkt.id[0]", 1, 0},       // a struct names a part of its scope
          {"top|pkt.kind[1]", 1, 0},
          {"top|u.raw[7]", 1, 0},        // a byte of a union, sized without range: 10000001
          {"top|u.raw[1]", 0, 0},
          {"top|prg|step[0]", 0.6, 1e7}, // a program moves the walk
          {"top|cls|big[0]", 1, 0}}},    // so does a class
    };
    for (const DUMP& dump : dumps) {
        SCOPED_TRACE(dump.file);
        reset_host();
        HB_DESIGN design;
        std::vector<CDB_ATOM_OTERM*> terminals;
        for (const SIGNAL& signal : dump.signals)
            terminals.push_back(design.add_ff(signal.path).q);
        vante_lib_set_cmp_facade(design.facade());
        VANTE_SA_DATA store(design.chip_entry(), design.cap());
        VANTE_INPUT_FILE_MANAGER* manager = vante_create_vante_input_file_manager(design.facade());
        MEM_STL_VECTOR<MEM_STL_STRING> names;
        names.emplace_back((std::string(VANTE_TEST_DATA_DIR) + "/vcd_real/" + dump.file).c_str());
        const bool glitch_filtering = false;
        ASSERT_TRUE(manager->set_input_files_from_command_line(true, names, &glitch_filtering));
        store.set_input_file_manager(manager);
        VANTE_VCD_READER* reader = vante_create_vante_vcd_reader(design.facade());
        EXPECT_TRUE(reader->scan_vcd_files_for_activity(&store));
        delete reader;
        EXPECT_MSG_IDS({222002, 222003});
        for (size_t i = 0; i < dump.signals.size(); ++i) {
            const SIGNAL& signal = dump.signals[i];
            SCOPED_TRACE(signal.path);
            const VANTE_OUTPUT_SIGNAL_DATA* data = store.get_output_signal_data(terminals[i]);
            ASSERT_NE(nullptr, data);
            EXPECT_TRUE(data->get_flag_value(STATIC_PROBABILITY_FROM_SIMULATION));
            EXPECT_NEAR(signal.sp, data->get_static_probability(), 1e-6);
            EXPECT_NEAR(signal.tr, data->get_toggle_rate(), signal.tr * 1e-6 + 1e-3);
        }
        vante_lib_set_cmp_facade(nullptr);
    }
}

} // namespace
