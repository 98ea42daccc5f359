// The message catalogue of vante_activity. The table below is the one source of every message's
// identifier, kind, identifier name and text; the start-up registers the identifiers and kinds
// from it, and each factory builds its row's message. Identifier names are the kind letter, the
// module tag, "_VANTE_" and the message's own name; texts keep their double spaces.
#include "power/vante/vante_activity_msg.h"

#include <cstdarg>

#include "hostlib_reports/msg.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_msg_builder.h"

namespace {

// Adjacent string literals are joined by the compiler, so LETTER and VANTE_MODULE_TAG must both
// expand to literals, not variables. NAME is turned into text as it is written in the row. The
// identifier name is also appended to the message text after a "/", so the text of 221012 ends in
// "!/I", the module tag and "_VANTE_SAF_WRITTEN". Renaming a row therefore changes its text as
// well.
#define L_ENTRY(ID, KIND, LETTER, NAME, TEXT)                                                      \
    {                                                                                              \
        ID, KIND, LETTER VANTE_MODULE_TAG "_VANTE_" #NAME,                                         \
            TEXT "/" LETTER VANTE_MODULE_TAG "_VANTE_" #NAME                                       \
    }
// These three wrappers fix the kind and its letter together, so a row cannot pair an error kind
// with the "W" or "I" prefix. Rows go through them and not through L_ENTRY directly.
#define L_ERROR(ID, NAME, TEXT) L_ENTRY(ID, MSG_POST_TYPE_ERROR, "E", NAME, TEXT)
#define L_WARNING(ID, NAME, TEXT) L_ENTRY(ID, MSG_POST_TYPE_WARNING, "W", NAME, TEXT)
#define L_INFO(ID, NAME, TEXT) L_ENTRY(ID, MSG_POST_TYPE_INFO, "I", NAME, TEXT)

// A row's position is its identifier minus the first one: 221006 sits at index 6. The placeholders
// carry the argument's position and type, so a factory must pass its arguments in that order and
// with those types: 221006 takes two strings (%1!s!, %2!s!) and then an integer (%3!d!). Being
// constexpr, the table can be checked by the assertions below and needs no start-up code before it
// is read.
constexpr VANTE_MSG_CATALOG_ENTRY l_catalogue[] = {
    L_INFO(221000, BEGIN_READING_SAF, "Started reading Signal Activity File %1!s!"),
    L_INFO(221001, END_READING_SAF, "Finished reading Signal Activity File %1!s!"),
    L_ERROR(221002, SAF_NOT_FOUND,
            "Signal Activity File %1!s! is specified, but the file was not found"),
    L_WARNING(221003, SAF_NOT_FOUND_WARNING,
              "Signal Activity File %1!s! is specified but was not found.  No signal activity will "
              "be used."),
    L_ERROR(221004, SAF_COULD_NOT_BE_OPENED_FOR_READ,
            "Attempting to read Signal Activity File %1!s!, but the file could not be opened"),
    L_ERROR(221005, SAF_EXPECTED_KEYWORD_NOT_FOUND, "Expected keyword %1!s! was not found"),
    L_ERROR(221006, SAF_UNEXPECTED_KEYWORD_FOUND,
            "Expected keyword %1!s!, but instead found keyword %2!s! on line number %3!d!"),
    L_ERROR(221007, SAF_ILLEGAL_KEYWORD_FOUND, "Illegal keyword %1!s! found on line number %2!d!"),
    L_ERROR(221008, SAF_ILLEGAL_FORMAT_FOUND_ON_LINE, "Invalid format found on line %1!d!"),
    L_ERROR(221009, SAF_ILLEGAL_FLOAT_FORMAT_FOUND_ON_LINE,
            "Invalid float value found on line %1!d!"),
    L_ERROR(221010, SAF_ILLEGAL_FILE_FORMAT_VERSION,
            "Unsupported file format version found on line %1!d!"),
    L_ERROR(221011, SAF_UNEXPECTED_EOF,
            "Expected to find keyword %1!s!, but instead found end of file at line %2!d!"),
    L_INFO(221012, SAF_WRITTEN, "Created Signal Activity File %1!s!"),
    L_ERROR(221013, SAF_COULD_NOT_BE_OPENED_FOR_WRITE,
            "Attempting to write to Signal Activity File %1!s!, but the file could not be opened"),
    L_ERROR(221014, SAF_INVALID_SYNTAX_FOR_FLAG_DEFINITION, "Invalid signal flag definition"),
    L_ERROR(221015, SAF_INVALID_FLAG_NAME, "Invalid signal flag name \"%1!s!\""),
    L_ERROR(221016, SAF_DUPLICATE_DEFINITION_OF_FLAG,
            "Duplicate definition for signal flag \"%1!s!\""),
    L_ERROR(221017, SAF_FLAG_DEFINITION_VALUE_NOT_A_POWER_OF_TWO,
            "Integer value \"%1!s!\" assigned to flag name \"%2!s!\" is not a power of two"),
    L_ERROR(221018, SAF_MULTIPLE_FLAGS_WITH_SAME_VALUE,
            "Signal Activity File defines signal flag \"%1!s!\" with the same value as a "
            "previously defined signal flag"),
    L_ERROR(
        221019, SAF_MASK_USES_UNDEFINED_BITS,
        "Signal Activity File contains invalid flag mask \"%1!s!\" with undefined bits \"%2!s!\""),
    L_ERROR(221020, SAF_MULTIPLE_USER_ASSIGNMENTS_ERROR,
            "Signal Activity File contains a %1!s! user assignment to a node, but the node has "
            "already been assigned by the user."),
    L_ERROR(221021, SAF_MASK_USES_INVALID_FLAG,
            "Signal Activity File contains invalid flag mask \"%1!s!\".  This mask contains "
            "multiple sources for either static probability or toggle rate."),
    L_ERROR(221022, INVALID_POWER_INPUT_FILE_ENTITY_NAME,
            "Power input file setting is applied to invalid entity name \"%1!s!\""),
    L_ERROR(221023, POWER_INPUT_FILE_NAME_MISSING,
            "Power input file setting is missing a VCD or signal activity file name"),
    L_ERROR(221024, SAF_FILE_SETTING_NOT_COMPATIBLE_WITH_VCD_TIME_SETTINGS,
            "Cannot apply VCD File Start and End Time Settings to Signal Activity File \"%1!s!\""),
    L_WARNING(221025, POSSIBLE_NAME_MISMATCHES,
              "Importing gate level simulation results for entities other than the top level may "
              "result in name mismatches if incremental compilation was not used"),
    L_WARNING(221026, FAMILY_DOES_NOT_SUPPORT_GLITCH_FILTERING,
              "VCD File parser will not perform glitch filtering because device family %1!s! does "
              "not support it"),
    L_WARNING(
        221027, COMMAND_LINE_FLOW_IGNORES_SIGNAL_ACTIVITY_START_AND_END_TIME,
        "The POWER_SIGNAL_ACTIVITY_START_TIME and POWER_SIGNAL_ACTIVITY_END_TIME settings are no "
        "longer supported when invoking the Lumetra Power Analyzer from the command line"),
};

#undef L_INFO
#undef L_WARNING
#undef L_ERROR
#undef L_ENTRY

// The count is declared apart from the table, so adding a row means raising it too; with the 28
// rows 221000 to 221027 it has to be 28.
static_assert(sizeof(l_catalogue) / sizeof(l_catalogue[0]) == VANTE_ACTIVITY_MSG_COUNT,
              "one row per identifier");
// l_build finds a row by subtraction and does not compare the row's own identifier, so two swapped
// rows would give each factory the other's kind and text. This check stops such a table at compile
// time.
static_assert(l_catalogue_is_well_formed(l_catalogue, VANTE_ACTIVITY_MSG_FIRST_ID),
              "rows in identifier order, names of the rows' kinds");

// Builds the message with identifier ID from its row.
template <unsigned ID, class... ARGS> MSG_POST* l_build(ARGS... args) {
    // An identifier outside the table fails to compile instead of reading past its end. With first
    // identifier 221000 and 28 rows, 221027 gives index 27 and is accepted, while 221028 gives 28
    // and is refused.
    static_assert(ID >= VANTE_ACTIVITY_MSG_FIRST_ID &&
                      ID - VANTE_ACTIVITY_MSG_FIRST_ID < VANTE_ACTIVITY_MSG_COUNT,
                  "identifier of this catalogue");
    // The arguments are passed by value, so for a string only the pointer is copied at this step.
    return l_build_catalogued_message(l_catalogue[ID - VANTE_ACTIVITY_MSG_FIRST_ID],
                                      VANTE_MODULE_TAG, VANTE_MEM_TAG, args...);
}

} // namespace

// The pointer carries no length: readers must stop after VANTE_ACTIVITY_MSG_COUNT rows. The table
// has static storage, so the pointer stays valid for the life of the process and is not to be
// freed.
const VANTE_MSG_CATALOG_ENTRY* vante_activity_msg_catalog() {
    return l_catalogue;
}

// Takes ownership of message: it is deleted whether or not posting succeeds, so the caller must
// not touch it afterwards. A null message returns false, the same result as a failed post.
bool post_and_delete_message(MSG_POST* message, MSG_REPORT* report) {
    if (message == nullptr)
        return false;
    // The report has to be set before post() runs, as the message no longer exists once this
    // function returns.
    message->set_report(report);
    // The result is kept in a local because the message is deleted before the return.
    bool posted = message->post();
    delete message;
    return posted;
}

// Debug text bypasses the catalogue: it has no identifier and no row, and format is handed on with
// its arguments as a va_list.
void vante_debug_print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    msg_local_vdebug(VANTE_MODULE_TAG, 2, format, args);
    // The callee may have consumed args, so nothing may read them after the call; va_end must
    // close them in the function that started them.
    va_end(args);
}

// Like the factories below, this only builds the message and posts nothing. The result can be
// handed to post_and_delete_message, which also frees it.
MSG_POST* vante_msg_begin_reading_saf(const char* file_name) {
    return l_build<221000>(file_name);
}

MSG_POST* vante_msg_end_reading_saf(const char* file_name) {
    return l_build<221001>(file_name);
}

MSG_POST* vante_msg_saf_not_found(const char* file_name) {
    return l_build<221002>(file_name);
}

// Same condition as 221002 but a warning, whose text says that no signal activity will be used;
// the caller picks the severity by picking the factory.
MSG_POST* vante_msg_saf_not_found_warning(const char* file_name) {
    return l_build<221003>(file_name);
}

MSG_POST* vante_msg_saf_could_not_be_opened_for_read(const char* file_name) {
    return l_build<221004>(file_name);
}

MSG_POST* vante_msg_saf_expected_keyword_not_found(const char* keyword) {
    return l_build<221005>(keyword);
}

// The expected keyword comes first, the found one second. Both are strings, so swapping them still
// compiles and reverses the meaning of the message.
MSG_POST* vante_msg_saf_unexpected_keyword_found(const char* expected_keyword,
                                                 const char* found_keyword, int line_number) {
    return l_build<221006>(expected_keyword, found_keyword, line_number);
}

MSG_POST* vante_msg_saf_illegal_keyword_found(const char* keyword, int line_number) {
    return l_build<221007>(keyword, line_number);
}

MSG_POST* vante_msg_saf_illegal_format_found_on_line(int line_number) {
    return l_build<221008>(line_number);
}

MSG_POST* vante_msg_saf_illegal_float_format_found_on_line(int line_number) {
    return l_build<221009>(line_number);
}

MSG_POST* vante_msg_saf_illegal_file_format_version(int line_number) {
    return l_build<221010>(line_number);
}

MSG_POST* vante_msg_saf_unexpected_eof(const char* keyword, int line_number) {
    return l_build<221011>(keyword, line_number);
}

MSG_POST* vante_msg_saf_written(const char* file_name) {
    return l_build<221012>(file_name);
}

MSG_POST* vante_msg_saf_could_not_be_opened_for_write(const char* file_name) {
    return l_build<221013>(file_name);
}

// The text has no placeholder, so l_build runs with an empty argument pack.
MSG_POST* vante_msg_saf_invalid_syntax_for_flag_definition() {
    return l_build<221014>();
}

MSG_POST* vante_msg_saf_invalid_flag_name(const char* flag_name) {
    return l_build<221015>(flag_name);
}

MSG_POST* vante_msg_saf_duplicate_definition_of_flag(const char* flag_name) {
    return l_build<221016>(flag_name);
}

// The value is passed as text because its placeholder is %1!s!, and it precedes the flag name: "6"
// and "F" give: Integer value "6" assigned to flag name "F" is not a power of two.
MSG_POST* vante_msg_saf_flag_definition_value_not_a_power_of_two(const char* value_text,
                                                                 const char* flag_name) {
    return l_build<221017>(value_text, flag_name);
}

MSG_POST* vante_msg_saf_multiple_flags_with_same_value(const char* flag_name) {
    return l_build<221018>(flag_name);
}

// The whole mask goes first, then just the bits of it that no flag defines.
MSG_POST* vante_msg_saf_mask_uses_undefined_bits(const char* mask_text,
                                                 const char* undefined_bits_text) {
    return l_build<221019>(mask_text, undefined_bits_text);
}

// quantity is inserted into the sentence after "contains a", so it must be a phrase that reads
// well there, such as "toggle rate".
MSG_POST* vante_msg_saf_multiple_user_assignments_error(const char* quantity) {
    return l_build<221020>(quantity);
}

// For a mask that names several sources for one quantity; undefined bits have their own message,
// 221019.
MSG_POST* vante_msg_saf_mask_uses_invalid_flag(const char* mask_text) {
    return l_build<221021>(mask_text);
}

MSG_POST* vante_msg_invalid_power_input_file_entity_name(const char* entity_name) {
    return l_build<221022>(entity_name);
}

MSG_POST* vante_msg_power_input_file_name_missing() {
    return l_build<221023>();
}

MSG_POST* vante_msg_saf_file_setting_not_compatible_with_vcd_time_settings(const char* file_name) {
    return l_build<221024>(file_name);
}

MSG_POST* vante_msg_possible_name_mismatches() {
    return l_build<221025>();
}

MSG_POST* vante_msg_family_does_not_support_glitch_filtering(const char* family_name) {
    return l_build<221026>(family_name);
}

// Uses the last row, index 27. A further message would take 221028, with its row appended at the
// end of the table and the count raised to 29.
MSG_POST* vante_msg_command_line_flow_ignores_signal_activity_start_and_end_time() {
    return l_build<221027>();
}
