// The message catalogue of vante_activity (identifiers 221000 to 221027): one factory per message,
// the library's posting helper and its debug trace. A factory returns a new message, ready to
// post, that the caller owns; a warning or an info that the host's message index suppresses comes
// back as the host's null message, which posts nothing. Every factory returns null only when the
// allocation fails. Placeholder arguments are texts or numbers; no argument is read as a format.
#pragma once

#include <cstddef>

#include "hostlib_reports/msg.h"
#include "power/vante/vante_export.h"
#include "power/vante/vante_msg_common.h"

// First identifier and number of messages of the catalogue.
constexpr unsigned VANTE_ACTIVITY_MSG_FIRST_ID = 221000;
constexpr size_t VANTE_ACTIVITY_MSG_COUNT = 28;

// The catalogue in identifier order (VANTE_ACTIVITY_MSG_COUNT rows); static data, never null.
VANTE_ACTIVITY_API const VANTE_MSG_CATALOG_ENTRY* vante_activity_msg_catalog();

// Sets the report (callers pass null), posts the message and deletes it through its virtual
// destructor. Returns what posting returned; a null pointer posts nothing and gives false.
VANTE_ACTIVITY_API bool post_and_delete_message(MSG_POST* message, MSG_REPORT* report);

// A printf-style debug line at level 2 under the module tag "VANTE_EXTERNAL". The format is always
// a constant of the library; file names, keywords and design names go in as "%s" arguments.
VANTE_ACTIVITY_API void vante_debug_print(const char* format, ...)
    __attribute__((format(printf, 1, 2)));

// 221000 info: reading a Signal Activity File begins.
VANTE_ACTIVITY_API MSG_POST* vante_msg_begin_reading_saf(const char* file_name);
// 221001 info: reading a Signal Activity File ended.
VANTE_ACTIVITY_API MSG_POST* vante_msg_end_reading_saf(const char* file_name);
// 221002 error: a Signal Activity File does not exist.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_not_found(const char* file_name);
// 221003 warning: a Signal Activity File does not exist and the run goes on without it.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_not_found_warning(const char* file_name);
// 221004 error: a Signal Activity File cannot be opened for reading.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_could_not_be_opened_for_read(const char* file_name);
// 221005 error: an expected keyword is missing.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_expected_keyword_not_found(const char* keyword);
// 221006 error: another keyword stands where one was expected.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_unexpected_keyword_found(const char* expected_keyword,
                                                                    const char* found_keyword,
                                                                    int line_number);
// 221007 error: an illegal keyword on a line.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_illegal_keyword_found(const char* keyword,
                                                                 int line_number);
// 221008 error: a line of invalid format.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_illegal_format_found_on_line(int line_number);
// 221009 error: an invalid float value on a line.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_illegal_float_format_found_on_line(int line_number);
// 221010 error: an unsupported file format version on a line.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_illegal_file_format_version(int line_number);
// 221011 error: the file ends where a keyword was expected.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_unexpected_eof(const char* keyword, int line_number);
// 221012 info: a Signal Activity File was written.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_written(const char* file_name);
// 221013 error: a Signal Activity File cannot be opened for writing.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_could_not_be_opened_for_write(const char* file_name);
// 221014 error: a signal flag definition of invalid syntax.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_invalid_syntax_for_flag_definition();
// 221015 error: an unknown signal flag name.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_invalid_flag_name(const char* flag_name);
// 221016 error: a signal flag defined twice.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_duplicate_definition_of_flag(const char* flag_name);
// 221017 error: a flag value that is not a power of two.
VANTE_ACTIVITY_API MSG_POST*
vante_msg_saf_flag_definition_value_not_a_power_of_two(const char* value_text,
                                                       const char* flag_name);
// 221018 error: a signal flag with the value of a flag defined before it.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_multiple_flags_with_same_value(const char* flag_name);
// 221019 error: a flag mask with bits that no flag defines.
VANTE_ACTIVITY_API MSG_POST*
vante_msg_saf_mask_uses_undefined_bits(const char* mask_text, const char* undefined_bits_text);
// 221020 error: a second user assignment to one node.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_multiple_user_assignments_error(const char* quantity);
// 221021 error: a flag mask with more than one source for one quantity.
VANTE_ACTIVITY_API MSG_POST* vante_msg_saf_mask_uses_invalid_flag(const char* mask_text);
// 221022 error: a power input file setting on an entity that does not exist.
VANTE_ACTIVITY_API MSG_POST*
vante_msg_invalid_power_input_file_entity_name(const char* entity_name);
// 221023 error: a power input file setting without a file name.
VANTE_ACTIVITY_API MSG_POST* vante_msg_power_input_file_name_missing();
// 221024 error: VCD start and end time settings on a Signal Activity File.
VANTE_ACTIVITY_API MSG_POST*
vante_msg_saf_file_setting_not_compatible_with_vcd_time_settings(const char* file_name);
// 221025 warning: results of entities below the top level may not match by name.
VANTE_ACTIVITY_API MSG_POST* vante_msg_possible_name_mismatches();
// 221026 warning: the device family cannot filter glitches.
VANTE_ACTIVITY_API MSG_POST*
vante_msg_family_does_not_support_glitch_filtering(const char* family_name);
// 221027 warning: the command line ignores the signal-activity start and end time settings.
VANTE_ACTIVITY_API MSG_POST*
vante_msg_command_line_flow_ignores_signal_activity_start_and_end_time();
