// The message catalogue of vante_models. The table below is the one source of every message's
// identifier, kind, identifier name and text; the start-up registers the identifiers and kinds
// from it, and each factory builds its row's message. Identifier names are the kind letter, the
// module tag, "_VANTE_" and the message's own name (the VCD reader's begin with "VCD_READER_").
#include "power/vante/vante_models_msg.h"

#include <cstdarg>

#include "hostlib_reports/msg.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_msg_builder.h"

namespace {

// One LETTER and one NAME feed both the name field and the tail of the stored text, so the two
// cannot drift apart. Adjacent literals join at compile time, which is why VANTE_MODULE_TAG has to
// be a string literal. For 222005 the name becomes "E", the module tag and
// "_VANTE_VCD_READER_FILE_NOT_FOUND", and the stored text is the message, a slash and that same
// name.
#define L_ENTRY(ID, KIND, LETTER, NAME, TEXT)                                                      \
    {                                                                                              \
        ID, KIND, LETTER VANTE_MODULE_TAG "_VANTE_" #NAME,                                         \
            TEXT "/" LETTER VANTE_MODULE_TAG "_VANTE_" #NAME                                       \
    }
// The three short forms tie each kind to its letter, so a row cannot call itself an error and
// carry a "W" name.
#define L_ERROR(ID, NAME, TEXT) L_ENTRY(ID, MSG_POST_TYPE_ERROR, "E", NAME, TEXT)
#define L_WARNING(ID, NAME, TEXT) L_ENTRY(ID, MSG_POST_TYPE_WARNING, "W", NAME, TEXT)
#define L_INFO(ID, NAME, TEXT) L_ENTRY(ID, MSG_POST_TYPE_INFO, "I", NAME, TEXT)

// A row's position is its identifier minus 222000, so 222013 sits at index 13. A new message goes
// at the end, together with a higher VANTE_MODELS_MSG_COUNT and a factory. Placeholders are
// numbered in the order in which the factory passes its arguments, and the table is constexpr so
// that the checks below can read it while compiling.
constexpr VANTE_MSG_CATALOG_ENTRY l_catalogue[] = {
    L_INFO(222000, VCD_READER_STARTING_VCD_TO_TBL_CONVERSION,
           "Starting conversion of VCD file %1!s! to TBL file %2!s!"),
    L_INFO(222001, VCD_READER_FINISHED_VCD_TO_TBL_CONVERSION,
           "Finished conversion of VCD file %1!s! to TBL file %2!s!"),
    L_INFO(222002, VCD_READER_STARTING_VCD_STATS_COLLECTION,
           "Starting scan of VCD file %1!s! (%2!s! to %3!s!) for signal static probabilities and "
           "transition densities"),
    L_INFO(222003, VCD_READER_FINISHED_VCD_STATS_COLLECTION,
           "Finished scan of VCD file %1!s! (%2!s! to %3!s!) for signal static probabilities and "
           "transition densities"),
    L_ERROR(222004, VCD_READER_INVALID_START_END_TIMESTAMP,
            "VCD Reader start time cannot be greater than end time"),
    L_ERROR(222005, VCD_READER_FILE_NOT_FOUND, "VCD file %1!s! was not found"),
    L_WARNING(222006, VCD_READER_FILE_NOT_FOUND_WARNING,
              "VCD file %1!s! was not found.  No VCD file will be used."),
    L_ERROR(222007, VCD_READER_GENERAL_ERROR, "Parse error in VCD file %1!s! near line %2!s!"),
    L_ERROR(222008, VCD_READER_INVALID_UPSCOPE_COMMAND,
            "VCD file %1!s! has an invalid upscope command on line %2!s!"),
    L_ERROR(222009, VCD_READER_VCD_TO_EVCD_CONSISTENCY_ERROR,
            "VCD file \"%1!s!\" has an invalid EVCD command on line %2!s!"),
    L_ERROR(222010, VCD_READER_EVCD_TO_VCD_CONSISTENCY_ERROR,
            "EVCD file \"%1!s!\" has an invalid VCD command on line %2!s!"),
    L_ERROR(222011, VCD_READER_FAILED_FILE_PARSING, "Can't parse VCD file \"%1!s!\""),
    L_ERROR(222012, VCD_READER_NON_POSITIVE_ELAPSED_TIME,
            "VCD file timestamps are not in sequential order on line %1!s!"),
    L_WARNING(222013, NO_CLK_DOMAINS_FOUND,
              "Relative toggle rates could not be calculated because no clock domain could be "
              "identified for some nodes"),
    L_WARNING(222014, MULTIPLE_CLK_DOMAINS_FOUND_MAX_FREQ,
              "Relative toggle rates were calculated using fastest clock for nodes in multiple "
              "clock domains"),
    L_WARNING(222015, MULTIPLE_OTERM_CLK_DOMAINS_FOUND_MAX_FREQ,
              "Using fastest of multiple clock domains found for node \"%1!s!\""),
    L_WARNING(222016, MULTIPLE_CLK_DOMAINS_FOUND_MIN_FREQ,
              "Relative toggle rates were calculated using slowest clock for nodes in multiple "
              "clock domains"),
    L_WARNING(222017, MULTIPLE_OTERM_CLK_DOMAINS_FOUND_MIN_FREQ,
              "Using slowest of multiple clock domains found for node \"%1!s!\""),
    L_WARNING(222018, MULTIPLE_CLK_DOMAINS_FOUND_NO_FREQ,
              "Relative toggle rates could not be calculated because no unique clock domain could "
              "be identified for some nodes"),
    L_WARNING(222019, MULTIPLE_REG_CLK_DOMAINS_FOUND_NO_FREQ,
              "Relative toggle rates could not be calculated because no unique register clock "
              "domain could be identified for some nodes"),
};

#undef L_INFO
#undef L_WARNING
#undef L_ERROR
#undef L_ENTRY

// The start-up code copies VANTE_MODELS_MSG_COUNT rows by index. A shorter table would be read
// past its end there, and the surplus rows of a longer one would never be registered.
static_assert(sizeof(l_catalogue) / sizeof(l_catalogue[0]) == VANTE_MODELS_MSG_COUNT,
              "one row per identifier");
// The index arithmetic in l_build relies on this order. If the rows of 222005 and 222006 changed
// places, the error factory would build the warning, so such a swap has to stop the build.
static_assert(l_catalogue_is_well_formed(l_catalogue, VANTE_MODELS_MSG_FIRST_ID),
              "rows in identifier order, names of the rows' kinds");

// Builds the message with identifier ID from its row.
template <unsigned ID, class... ARGS> MSG_POST* l_build(ARGS... args) {
    // The lower bound is tested as well because the subtraction is unsigned and would wrap for a
    // smaller identifier. 222019 gives 19 and passes, 222020 gives 20 and does not compile.
    static_assert(ID >= VANTE_MODELS_MSG_FIRST_ID &&
                      ID - VANTE_MODELS_MSG_FIRST_ID < VANTE_MODELS_MSG_COUNT,
                  "identifier of this catalogue");
    // The arguments reach the placeholders in call order. Nothing here compares their number with
    // the row's text, so a factory's parameters must be changed together with its placeholders.
    return l_build_catalogued_message(l_catalogue[ID - VANTE_MODELS_MSG_FIRST_ID], VANTE_MODULE_TAG,
                                      VANTE_MEM_TAG, args...);
}

} // namespace

// The table is a compile-time constant, so it is already filled when the start-up code of another
// translation unit calls this during its own static construction.
const VANTE_MSG_CATALOG_ENTRY* vante_models_msg_catalog() {
    return l_catalogue;
}

bool post_and_delete_message(MSG_POST* message, MSG_REPORT* report) {
    // A factory gives null when its allocation fails, so callers can pass a factory's result
    // straight in without a test of their own.
    if (message == nullptr)
        return false;
    // The report is attached before posting, because the message no longer exists once this
    // function returns.
    message->set_report(report);
    bool posted = message->post();
    // Ownership ends here and the caller's pointer is dead afterwards. The result of posting was
    // saved first because it cannot be asked for after the delete.
    delete message;
    return posted;
}

void vante_debug_print(const char* format, ...) {
    va_list args;
    // The argument list is opened and closed in this same function, as the language requires. The
    // call in between only borrows it.
    va_start(args, format);
    msg_local_vdebug(VANTE_MODULE_TAG, 2, format, args);
    va_end(args);
}

// As in all the factories below, the template argument picks the row at compile time and the
// parameters become %1, %2 and so on in the order written.
MSG_POST* vante_msg_starting_vcd_to_tbl_conversion(const char* vcd_file_name,
                                                   const char* tbl_file_name) {
    return l_build<222000>(vcd_file_name, tbl_file_name);
}

MSG_POST* vante_msg_finished_vcd_to_tbl_conversion(const char* vcd_file_name,
                                                   const char* tbl_file_name) {
    return l_build<222001>(vcd_file_name, tbl_file_name);
}

// The file name fills %1, the start time %2 and the end time %3. Swapping the two times would
// still compile, since both are plain text.
MSG_POST* vante_msg_starting_vcd_stats_collection(const char* vcd_file_name,
                                                  const char* start_time_text,
                                                  const char* end_time_text) {
    return l_build<222002>(vcd_file_name, start_time_text, end_time_text);
}

MSG_POST* vante_msg_finished_vcd_stats_collection(const char* vcd_file_name,
                                                  const char* start_time_text,
                                                  const char* end_time_text) {
    return l_build<222003>(vcd_file_name, start_time_text, end_time_text);
}

MSG_POST* vante_msg_invalid_start_end_timestamp() {
    return l_build<222004>();
}

// This factory and the next share the signature of VANTE_FILE_MSG_FACTORY, so the pair can be
// handed to vante_post_missing_input_file_message, which picks one of them.
MSG_POST* vante_msg_file_not_found(const char* vcd_file_name) {
    return l_build<222005>(vcd_file_name);
}

MSG_POST* vante_msg_file_not_found_warning(const char* vcd_file_name) {
    return l_build<222006>(vcd_file_name);
}

MSG_POST* vante_msg_general_error(const char* vcd_file_name, const char* line_text) {
    return l_build<222007>(vcd_file_name, line_text);
}

MSG_POST* vante_msg_invalid_upscope_command(const char* vcd_file_name, const char* line_text) {
    return l_build<222008>(vcd_file_name, line_text);
}

// The file named here is read as plain VCD and holds an EVCD command. The next factory covers the
// reverse case, so the two are easily confused.
MSG_POST* vante_msg_vcd_to_evcd_consistency_error(const char* vcd_file_name,
                                                  const char* line_text) {
    return l_build<222009>(vcd_file_name, line_text);
}

MSG_POST* vante_msg_evcd_to_vcd_consistency_error(const char* vcd_file_name,
                                                  const char* line_text) {
    return l_build<222010>(vcd_file_name, line_text);
}

MSG_POST* vante_msg_failed_file_parsing(const char* vcd_file_name) {
    return l_build<222011>(vcd_file_name);
}

// The only placeholder is the line, so the message does not tell which file it concerns.
MSG_POST* vante_msg_non_positive_elapsed_time(const char* line_text) {
    return l_build<222012>(line_text);
}

MSG_POST* vante_msg_no_clk_domains_found() {
    return l_build<222013>();
}

MSG_POST* vante_msg_multiple_clk_domains_found_max_freq() {
    return l_build<222014>();
}

MSG_POST* vante_msg_multiple_oterm_clk_domains_found_max_freq(const char* node_name) {
    return l_build<222015>(node_name);
}

MSG_POST* vante_msg_multiple_clk_domains_found_min_freq() {
    return l_build<222016>();
}

MSG_POST* vante_msg_multiple_oterm_clk_domains_found_min_freq(const char* node_name) {
    return l_build<222017>(node_name);
}

MSG_POST* vante_msg_multiple_clk_domains_found_no_freq() {
    return l_build<222018>();
}

MSG_POST* vante_msg_multiple_reg_clk_domains_found_no_freq() {
    return l_build<222019>();
}
