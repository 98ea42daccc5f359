// Atom utilities. Answers come from the atom's own data (its kinds and parameters in the atom
// netlist), from the device's package information and from a fixed table of voltage levels, so
// that a test decides them through the netlist and device builders.
//
// Voltage levels of the stand-in (DEV_VOLTAGE_ENUM -> volts, int voltage in millivolts):
// 9 -> 0.9 V, 10 -> 1.0, 11 -> 1.1, 12 -> 1.2, 15 -> 1.5, 18 -> 1.8, 25 -> 2.5, 30 -> 3.0,
// 33 -> 3.3; every other level (HB_VOLTAGE_LEVEL_WITHOUT_VOLTAGE among them) has no voltage.
#pragma once

#include "hostlib_atomnetlist/db_port_types.h"
#include "hostlib_common/host_export.h"
#include "hostlib_containers/bxt_hash.h"
#include "hostlib_device/dev_enums.h"

#include <cstddef>
#include <vector>

class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;
class CMP_FACADE;
class DEV_DEVICE;
class DEV_PKG_INFO;
class HDB_CMP_ACTION_PT_INSTANCE;
struct MEM_SEGMENT;

// A level that names no voltage (for tests of the failure path).
constexpr DEV_VOLTAGE_ENUM HB_VOLTAGE_LEVEL_WITHOUT_VOLTAGE = static_cast<DEV_VOLTAGE_ENUM>(99);

class HOST_API CUT_CDR_UTIL {
public:
    // Whether the atom is a transceiver differential pin (kind HB_KIND_HSSI_DIFFERENTIAL_PIN).
    // device: the device to judge against, null for the current one (the answer does not depend
    // on it). False for a null atom.
    static bool is_hssi_differential_pin(const CDB_ATOM_NODE* atom, const DEV_DEVICE* device);
};

// One used output clock of a PLL: the port type and index of its output terminal.
struct CUT_PLL_OUTPUT_CLOCK {
    DB_OUTPUT_PORT_TYPE type; // output port type (22 or 350)
    u16 index;                // terminal index
};
typedef std::vector<CUT_PLL_OUTPUT_CLOCK> CUT_PLL_OUTPUT_CLOCK_LIST;

class HOST_API CUT_PLL_UTIL {
public:
    // The PLL's type: its enumerated parameter 35; -1 when it has none. Null atom: host
    // internal error.
    static int get_pll_type(const CDB_ATOM_NODE* pll);
    // Whether the PLL supports the LVDS mode: boolean parameter
    // HB_CGA_BOOL_PLL_LVDS_MODE_SUPPORTED (false when absent).
    static bool is_lvds_mode_supported(const CDB_ATOM_NODE* pll);
    // Replaces `list` with the PLL's used output terminals of port types 22 and 350, in terminal
    // order.
    static void get_used_output_clocks_list(const CDB_ATOM_NODE* pll,
                                            CUT_PLL_OUTPUT_CLOCK_LIST& list);
    // The period (ps) of a PLL output for an input period (cut_clock.cpp): the declared ratio or
    // fixed period; 0x80000001 when the output has no model.
    static int get_real_output_clock_period(const CDB_ATOM_NODE* pll, DB_OUTPUT_PORT_TYPE usage,
                                            unsigned index, int input_period_ps);

    // Test face (cut_clock.cpp): output models and the input periods asked so far.
    // Test face: the model of one output (period = input × divide / multiply, or a fixed
    // answer).
    static void hb_set_output_ratio(const CDB_ATOM_NODE* pll, int usage, unsigned index,
                                    int multiply, int divide);
    static void hb_set_output_period(const CDB_ATOM_NODE* pll, int usage, unsigned index,
                                     int period_ps);
    static const std::vector<int>& hb_input_periods();
};

// Clock utilities of logic cells (cut_clock.cpp): wire LUTs pass one input through.
class HOST_API CUT_LCELL_UTIL {
public:
    // Whether the atom is a wire LUT (declared with hb_set_wire_lut).
    static bool atom_is_wire_lut(const CDB_ATOM_NODE* atom);
    // The one input of a wire LUT; null for other atoms.
    static CDB_ATOM_ITERM* get_wire_lut_iterm(const CDB_ATOM_NODE* atom);

    // Test face: declares the atom a wire LUT passing `input` through.
    // Test face: declares the atom a wire LUT with that input.
    static void hb_set_wire_lut(const CDB_ATOM_NODE* atom, CDB_ATOM_ITERM* input);
};

// IO utilities of a family (cut_clock.cpp, except get_voltage_at_io_bank in cut.cpp). Deleted
// through its destructor; tracked under "HOST".
class HOST_API CUT_ATOM_IO {
public:
    virtual ~CUT_ATOM_IO();
    // Tracked under "HOST".
    static void* operator new(std::size_t size);
    static void operator delete(void* p);

    // Whether the utility exists for the family (false until hb_set_available).
    static bool is_available(DEV_FAMILY_ENUM family);
    // A new utility of the family; null when the family has none or creation is made to fail.
    static CUT_ATOM_IO* create_util(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family, bool flag);

    // The IO atom's companion atom: whether it has one; the companion (null when none).
    bool has_companion_atom(const CDB_ATOM_NODE* atom) const;
    CDB_ATOM_NODE* get_companion_atom(const CDB_ATOM_NODE* atom) const;

    // The voltage level of a supply at an IO bank, from the package information
    // (DEV_PKG_INFO::hb_set_voltage_at_io_bank); DEV_VOLTAGE_NONE when not set. A null package
    // information is a host internal error; the action point is not used.
    DEV_VOLTAGE_ENUM get_voltage_at_io_bank(int io_bank, DEV_POWER_SUPPLY_ENUM supply,
                                            const DEV_PKG_INFO* pkg_info,
                                            const HDB_CMP_ACTION_PT_INSTANCE* cap) const;

    // Test face.
    // Test face: families with the utility, an injected create failure, companions, and the
    // number of live utilities.
    static void hb_set_available(DEV_FAMILY_ENUM family, bool available);
    static void hb_fail_create(bool fail);
    static void hb_set_companion(const CDB_ATOM_NODE* atom, CDB_ATOM_NODE* companion);
    static int hb_live_count();
};

class HOST_API CUT_VOLTAGE_UTIL {
public:
    // Volts of a level: true and *voltage set, or false (untouched) for a level without one.
    static bool get_real_voltage_from_dev_enum(DEV_VOLTAGE_ENUM level, double* voltage);
    // The int voltage (millivolts, e.g. 900) of a level, by the same rule.
    static bool get_int_voltage_from_dev_enum(DEV_VOLTAGE_ENUM level, int* voltage);
    // The level of an int voltage; DEV_VOLTAGE_NONE when no level has it.
    static DEV_VOLTAGE_ENUM get_voltage_enum(int voltage);

    // The power region of a supply at an element's global id; 0 ("no answer") unless a test set
    // one (hb_set_power_region_of_element).
    static DEV_POWER_REGION_ENUM get_power_region_of_element(unsigned gid,
                                                             DEV_POWER_SUPPLY_ENUM supply);
    // The supplies that feed an element's global id, in the order they were set; empty unless a
    // test set them (hb_set_power_supplies_of_element).
    static std::vector<DEV_POWER_SUPPLY_ENUM> get_power_supplies_of_element(unsigned gid);

    // The project's voltage options / voltage assignments into *out (entries added, earlier ones
    // replaced): true when the project has them (a non-null facade, unless a test made them
    // unreadable).
    static bool read_voltage_options_from_acf(
        CMP_FACADE* facade, BXT_HASH<DEV_VOLTAGE_OPTION_TYPE_ENUM, DEV_VOLTAGE_OPTION_ENUM>* out);
    static bool read_voltages_from_acf(CMP_FACADE* facade,
                                       BXT_HASH<DEV_POWER_TYPE_NAME_ENUM, DEV_VOLTAGE_ENUM>* out);
    // The int voltage of a supply in a region and IO bank for the project; 0 unless a test set one.
    static int get_voltage(CMP_FACADE* facade, DEV_POWER_SUPPLY_ENUM supply,
                           DEV_POWER_REGION_ENUM region, unsigned io_bank);
    // Test face of the three above (forgotten at a host reset).
    static void hb_set_voltage_option(DEV_VOLTAGE_OPTION_TYPE_ENUM type,
                                      DEV_VOLTAGE_OPTION_ENUM option);
    static void hb_set_acf_voltage(DEV_POWER_TYPE_NAME_ENUM name, DEV_VOLTAGE_ENUM level);
    static void hb_set_acf_readable(bool readable);
    static void hb_set_voltage(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                               unsigned io_bank, int voltage);

    // Test face (forgotten at a host reset).
    static void hb_set_power_region_of_element(unsigned gid, DEV_POWER_SUPPLY_ENUM supply,
                                               DEV_POWER_REGION_ENUM region);
    static void hb_set_power_supplies_of_element(unsigned gid,
                                                 std::vector<DEV_POWER_SUPPLY_ENUM> supplies);
};

// Core-clock legality utility of the Tolvan V transceiver PCS: the channel's serializer of a TX
// PCS atom, the buffer of a serializer atom, and the RTC-assignment test of a TX buffer atom. The
// stand-in answers from links and marks that tests declare.
class HOST_API CUT_TOLVANV_HSSI_PCS_CORECLK_LEGALITY {
public:
    // The serializer atom of the TX PCS atom's channel; null when none was declared.
    static CDB_ATOM_NODE* get_tx_ser_via_tx_pcs(CDB_ATOM_NODE* tx_pcs);
    // The TX buffer atom a serializer atom drives; null when none was declared.
    static CDB_ATOM_NODE* get_tx_buf_via_tx_ser(CDB_ATOM_NODE* tx_ser);
    // Whether the TX buffer atom carries an RTC assignment; false for null or undeclared atoms.
    static bool check_rtc_assignment(CDB_ATOM_NODE* tx_buf);

    // Test face (forgotten at a host reset).
    static void hb_set_tx_ser_of_tx_pcs(const CDB_ATOM_NODE* tx_pcs, CDB_ATOM_NODE* tx_ser);
    static void hb_set_tx_buf_of_tx_ser(const CDB_ATOM_NODE* tx_ser, CDB_ATOM_NODE* tx_buf);
    static void hb_set_rtc_assignment(const CDB_ATOM_NODE* tx_buf, bool assigned);
};
