// Message catalogue of vante_activity: every message as the system must have it, the library's
// table and registration, each factory's message and what the sink receives, suppression, the
// posting helper, the missing-file rule and the debug trace.
#include "power/vante/vante_activity_msg.h"

#include <vector>

#include "hostlib_alloc/mem.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_msg_common.h"
#include "testsupport/host_test.h"
#include "tests/support/msg_catalogue_checks.h"

namespace {

// Holds each message of the activity library against a table of expected values, then tries the
// message helpers directly. The table in l_cases feeds three shared checkers, for the catalogue,
// for posting and for suppression. The remaining tests build messages through the factories, hand
// them to the posting helpers and compare the identifiers the host's message sink recorded.
// Suppression flags, the continue-and-warn switch and the list of posted messages lie outside the
// test object, so a test sets or clears what it depends on before it posts.
class ActivityMsgTest : public HostTest {};

// Sample arguments: the three texts of a message are "/proj/a b.saf", "%1!s!" and "%n%x" (the
// last two must come out as they are), the two numbers 42 and -7.
const std::vector<MSG_CATALOGUE_CASE>& l_cases() {
    static const std::vector<MSG_CATALOGUE_CASE> cases = {
        {221000, MSG_POST_TYPE_INFO, "IVANTE_EXTERNAL_VANTE_BEGIN_READING_SAF",
         "Started reading Signal Activity File %1!s!", "s",
         [] { return vante_msg_begin_reading_saf("/proj/a b.saf"); },
         "Started reading Signal Activity File /proj/a b.saf"},
        {221001, MSG_POST_TYPE_INFO, "IVANTE_EXTERNAL_VANTE_END_READING_SAF",
         "Finished reading Signal Activity File %1!s!", "s",
         [] { return vante_msg_end_reading_saf("/proj/a b.saf"); },
         "Finished reading Signal Activity File /proj/a b.saf"},
        {221002, MSG_POST_TYPE_ERROR, "EVANTE_EXTERNAL_VANTE_SAF_NOT_FOUND",
         "Signal Activity File %1!s! is specified, but the file was not found", "s",
         [] { return vante_msg_saf_not_found("/proj/a b.saf"); },
         "Signal Activity File /proj/a b.saf is specified, but the file was not found"},
        {221003, MSG_POST_TYPE_WARNING, "WVANTE_EXTERNAL_VANTE_SAF_NOT_FOUND_WARNING",
         "Signal Activity File %1!s! is specified but was not found.  No signal activity will be "
         "used.",
         "s", [] { return vante_msg_saf_not_found_warning("/proj/a b.saf"); },
         "Signal Activity File /proj/a b.saf is specified but was not found.  No signal activity "
         "will be used."},
        {221004, MSG_POST_TYPE_ERROR, "EVANTE_EXTERNAL_VANTE_SAF_COULD_NOT_BE_OPENED_FOR_READ",
         "Attempting to read Signal Activity File %1!s!, but the file could not be opened", "s",
         [] { return vante_msg_saf_could_not_be_opened_for_read("/proj/a b.saf"); },
         "Attempting to read Signal Activity File /proj/a b.saf, but the file could not be opened"},
        {221005, MSG_POST_TYPE_ERROR, "EVANTE_EXTERNAL_VANTE_SAF_EXPECTED_KEYWORD_NOT_FOUND",
         "Expected keyword %1!s! was not found", "s",
         [] { return vante_msg_saf_expected_keyword_not_found("/proj/a b.saf"); },
         "Expected keyword /proj/a b.saf was not found"},
        {221006, MSG_POST_TYPE_ERROR, "EVANTE_EXTERNAL_VANTE_SAF_UNEXPECTED_KEYWORD_FOUND",
         "Expected keyword %1!s!, but instead found keyword %2!s! on line number %3!d!", "ssd",
         [] {
             // The two keywords differ, so a factory that swapped the expected and the found one
             // would give another text. With the arguments FORMAT_VERSION,
             // BEGIN_OUTPUT_SIGNAL_INFO and 3, the message has to end in "line number 3".
             return vante_msg_saf_unexpected_keyword_found("FORMAT_VERSION",
                                                           "BEGIN_OUTPUT_SIGNAL_INFO", 3);
         },
         "Expected keyword FORMAT_VERSION, but instead found keyword BEGIN_OUTPUT_SIGNAL_INFO on "
         "line number 3"},
        {221007, MSG_POST_TYPE_ERROR, "EVANTE_EXTERNAL_VANTE_SAF_ILLEGAL_KEYWORD_FOUND",
         "Illegal keyword %1!s! found on line number %2!d!", "sd",
         [] { return vante_msg_saf_illegal_keyword_found("/proj/a b.saf", 42); },
         "Illegal keyword /proj/a b.saf found on line number 42"},
        {221008, MSG_POST_TYPE_ERROR, "EVANTE_EXTERNAL_VANTE_SAF_ILLEGAL_FORMAT_FOUND_ON_LINE",
         "Invalid format found on line %1!d!", "d",
         [] { return vante_msg_saf_illegal_format_found_on_line(42); },
         "Invalid format found on line 42"},
        {221009, MSG_POST_TYPE_ERROR,
         "EVANTE_EXTERNAL_VANTE_SAF_ILLEGAL_FLOAT_FORMAT_FOUND_ON_LINE",
         "Invalid float value found on line %1!d!", "d",
         [] { return vante_msg_saf_illegal_float_format_found_on_line(42); },
         "Invalid float value found on line 42"},
        {221010, MSG_POST_TYPE_ERROR, "EVANTE_EXTERNAL_VANTE_SAF_ILLEGAL_FILE_FORMAT_VERSION",
         "Unsupported file format version found on line %1!d!", "d",
         [] { return vante_msg_saf_illegal_file_format_version(42); },
         "Unsupported file format version found on line 42"},
        {221011, MSG_POST_TYPE_ERROR, "EVANTE_EXTERNAL_VANTE_SAF_UNEXPECTED_EOF",
         "Expected to find keyword %1!s!, but instead found end of file at line %2!d!", "sd",
         [] { return vante_msg_saf_unexpected_eof("/proj/a b.saf", 42); },
         "Expected to find keyword /proj/a b.saf, but instead found end of file at line 42"},
        {221012, MSG_POST_TYPE_INFO, "IVANTE_EXTERNAL_VANTE_SAF_WRITTEN",
         "Created Signal Activity File %1!s!", "s",
         [] { return vante_msg_saf_written("/proj/a b.saf"); },
         "Created Signal Activity File /proj/a b.saf"},
        {221013, MSG_POST_TYPE_ERROR, "EVANTE_EXTERNAL_VANTE_SAF_COULD_NOT_BE_OPENED_FOR_WRITE",
         "Attempting to write to Signal Activity File %1!s!, but the file could not be opened", "s",
         [] { return vante_msg_saf_could_not_be_opened_for_write("/proj/a b.saf"); },
         "Attempting to write to Signal Activity File /proj/a b.saf, but the file could not be "
         "opened"},
        {221014, MSG_POST_TYPE_ERROR,
         "EVANTE_EXTERNAL_VANTE_SAF_INVALID_SYNTAX_FOR_FLAG_DEFINITION",
         "Invalid signal flag definition", "",
         [] { return vante_msg_saf_invalid_syntax_for_flag_definition(); },
         "Invalid signal flag definition"},
        {221015, MSG_POST_TYPE_ERROR, "EVANTE_EXTERNAL_VANTE_SAF_INVALID_FLAG_NAME",
         "Invalid signal flag name \"%1!s!\"", "s",
         [] { return vante_msg_saf_invalid_flag_name("/proj/a b.saf"); },
         "Invalid signal flag name \"/proj/a b.saf\""},
        {221016, MSG_POST_TYPE_ERROR, "EVANTE_EXTERNAL_VANTE_SAF_DUPLICATE_DEFINITION_OF_FLAG",
         "Duplicate definition for signal flag \"%1!s!\"", "s",
         [] { return vante_msg_saf_duplicate_definition_of_flag("/proj/a b.saf"); },
         "Duplicate definition for signal flag \"/proj/a b.saf\""},
        {221017, MSG_POST_TYPE_ERROR,
         "EVANTE_EXTERNAL_VANTE_SAF_FLAG_DEFINITION_VALUE_NOT_A_POWER_OF_TWO",
         "Integer value \"%1!s!\" assigned to flag name \"%2!s!\" is not a power of two", "ss",
         [] {
             // The second argument looks like a placeholder itself. It has to appear unchanged in
             // the result: a formatter that scanned its own output again would replace it with the
             // first argument, and the text would then show /proj/a b.saf twice.
             return vante_msg_saf_flag_definition_value_not_a_power_of_two("/proj/a b.saf",
                                                                           "%1!s!");
         },
         "Integer value \"/proj/a b.saf\" assigned to flag name \"%1!s!\" is not a power of two"},
        {221018, MSG_POST_TYPE_ERROR, "EVANTE_EXTERNAL_VANTE_SAF_MULTIPLE_FLAGS_WITH_SAME_VALUE",
         "Signal Activity File defines signal flag \"%1!s!\" with the same value as a previously "
         "defined signal flag",
         "s", [] { return vante_msg_saf_multiple_flags_with_same_value("/proj/a b.saf"); },
         "Signal Activity File defines signal flag \"/proj/a b.saf\" with the same value as a "
         "previously defined signal flag"},
        {221019, MSG_POST_TYPE_ERROR, "EVANTE_EXTERNAL_VANTE_SAF_MASK_USES_UNDEFINED_BITS",
         "Signal Activity File contains invalid flag mask \"%1!s!\" with undefined bits \"%2!s!\"",
         "ss", [] { return vante_msg_saf_mask_uses_undefined_bits("/proj/a b.saf", "%1!s!"); },
         "Signal Activity File contains invalid flag mask \"/proj/a b.saf\" with undefined bits "
         "\"%1!s!\""},
        {221020, MSG_POST_TYPE_ERROR, "EVANTE_EXTERNAL_VANTE_SAF_MULTIPLE_USER_ASSIGNMENTS_ERROR",
         "Signal Activity File contains a %1!s! user assignment to a node, but the node has "
         "already been assigned by the user.",
         "s", [] { return vante_msg_saf_multiple_user_assignments_error("/proj/a b.saf"); },
         "Signal Activity File contains a /proj/a b.saf user assignment to a node, but the node "
         "has already been assigned by the user."},
        {221021, MSG_POST_TYPE_ERROR, "EVANTE_EXTERNAL_VANTE_SAF_MASK_USES_INVALID_FLAG",
         "Signal Activity File contains invalid flag mask \"%1!s!\".  This mask contains multiple "
         "sources for either static probability or toggle rate.",
         "s", [] { return vante_msg_saf_mask_uses_invalid_flag("/proj/a b.saf"); },
         "Signal Activity File contains invalid flag mask \"/proj/a b.saf\".  This mask contains "
         "multiple sources for either static probability or toggle rate."},
        {221022, MSG_POST_TYPE_ERROR, "EVANTE_EXTERNAL_VANTE_INVALID_POWER_INPUT_FILE_ENTITY_NAME",
         "Power input file setting is applied to invalid entity name \"%1!s!\"", "s",
         [] { return vante_msg_invalid_power_input_file_entity_name("/proj/a b.saf"); },
         "Power input file setting is applied to invalid entity name \"/proj/a b.saf\""},
        {221023, MSG_POST_TYPE_ERROR, "EVANTE_EXTERNAL_VANTE_POWER_INPUT_FILE_NAME_MISSING",
         "Power input file setting is missing a VCD or signal activity file name", "",
         [] { return vante_msg_power_input_file_name_missing(); },
         "Power input file setting is missing a VCD or signal activity file name"},
        {221024, MSG_POST_TYPE_ERROR,
         "EVANTE_EXTERNAL_VANTE_SAF_FILE_SETTING_NOT_COMPATIBLE_WITH_VCD_TIME_SETTINGS",
         "Cannot apply VCD File Start and End Time Settings to Signal Activity File \"%1!s!\"", "s",
         [] {
             // The file name is the only argument; the words about start and end time are fixed
             // text, so the factory takes no time values.
             return vante_msg_saf_file_setting_not_compatible_with_vcd_time_settings(
                 "/proj/a b.saf");
         },
         "Cannot apply VCD File Start and End Time Settings to Signal Activity File \"/proj/a "
         "b.saf\""},
        {221025, MSG_POST_TYPE_WARNING, "WVANTE_EXTERNAL_VANTE_POSSIBLE_NAME_MISMATCHES",
         "Importing gate level simulation results for entities other than the top level may result "
         "in name mismatches if incremental compilation was not used",
         "", [] { return vante_msg_possible_name_mismatches(); },
         "Importing gate level simulation results for entities other than the top level may result "
         "in name mismatches if incremental compilation was not used"},
        {221026, MSG_POST_TYPE_WARNING,
         "WVANTE_EXTERNAL_VANTE_FAMILY_DOES_NOT_SUPPORT_GLITCH_FILTERING",
         "VCD File parser will not perform glitch filtering because device family %1!s! does not "
         "support it",
         "s", [] { return vante_msg_family_does_not_support_glitch_filtering("/proj/a b.saf"); },
         "VCD File parser will not perform glitch filtering because device family /proj/a b.saf "
         "does not support it"},
        {221027, MSG_POST_TYPE_WARNING,
         "WVANTE_EXTERNAL_VANTE_COMMAND_LINE_FLOW_IGNORES_SIGNAL_ACTIVITY_START_AND_END_TIME",
         "The POWER_SIGNAL_ACTIVITY_START_TIME and POWER_SIGNAL_ACTIVITY_END_TIME settings are no "
         "longer supported when invoking the Lumetra Power Analyzer from the command line",
         "",
         [] { return vante_msg_command_line_flow_ignores_signal_activity_start_and_end_time(); },
         "The POWER_SIGNAL_ACTIVITY_START_TIME and POWER_SIGNAL_ACTIVITY_END_TIME settings are no "
         "longer supported when invoking the Lumetra Power Analyzer from the command line"},
    };
    // The table is a function-local static, built on the first call and kept until the program
    // ends, so the returned reference stays valid and the three catalogue tests read the same
    // rows.
    return cases;
}

TEST_F(ActivityMsgTest, TableMatchesTheCatalogueAndIsRegistered) {
    // The expected rows are passed together with the library's own table, its count and first
    // identifier, and the module name. A message added to the library or renumbered there needs
    // the matching row in l_cases.
    check_msg_catalogue_table(l_cases(), vante_activity_msg_catalog(), VANTE_ACTIVITY_MSG_COUNT,
                              VANTE_ACTIVITY_MSG_FIRST_ID, "VANTE_EXTERNAL");
}

TEST_F(ActivityMsgTest, EveryFactoryBuildsAndPostsItsMessage) {
    // The posting helper is passed as a function pointer, so the shared checker sends this
    // library's messages through the same helper that the tests below call directly.
    check_msg_catalogue_messages(l_cases(), &post_and_delete_message);
}

TEST_F(ActivityMsgTest, SuppressedWarningsAndInfosAreNullMessages) {
    // Same rows and same helper as in the test before, this time for suppressed messages. Errors
    // are not part of the claim in the test's name, which speaks of warnings and infos only.
    check_msg_catalogue_suppression(l_cases(), &post_and_delete_message);
}

TEST_F(ActivityMsgTest, SuppressingOneIdentifierLeavesTheOthers) {
    // Only the warning of the missing-file pair is suppressed. The three posts that follow cover
    // that warning, the error for the same situation, and an unrelated info.
    MSG_INDEX::get_default_index()->hb_suppress(221003, true);
    // The helper reports success although nothing reaches the sink: a suppressed message counts as
    // handled, unlike a null pointer, for which it returns false.
    EXPECT_TRUE(post_and_delete_message(vante_msg_saf_not_found_warning("a.saf"), nullptr));
    EXPECT_TRUE(post_and_delete_message(vante_msg_saf_not_found("a.saf"), nullptr));
    EXPECT_TRUE(post_and_delete_message(vante_msg_begin_reading_saf("a.saf"), nullptr));
    // Two identifiers for three posts, in the order of the calls: 221003 is absent, and its
    // neighbours came through.
    EXPECT_MSG_IDS({221002, 221000});
}

TEST_F(ActivityMsgTest, PostingHelperDeletesWhatItPosts) {
    // A null pointer (a failed allocation) posts nothing and reports failure.
    EXPECT_FALSE(post_and_delete_message(nullptr, nullptr));
    // Arms the allocator so that the allocation made by the next factory call fails. It has to
    // stand directly before that call, because an allocation in between would use up the failure.
    MEM_MANAGER::hb_fail_after(1);
    MSG_POST* failed = vante_msg_saf_written("out.saf");
    // The factory hands the failed allocation on as a null pointer instead of ending the run, so a
    // caller may pass its result to the helper without a check of its own.
    EXPECT_EQ(nullptr, failed);
    // Same outcome as for the literal null above, now with a pointer that comes from a real
    // allocation failure.
    EXPECT_FALSE(post_and_delete_message(failed, nullptr));
    EXPECT_TRUE(hb_msg_posted().empty());

    // Messages are blocks of this library; the helper frees each one.
    MSG_POST* message = vante_msg_saf_written("out.saf");
    // One message is exactly one live block under the library's memory tag. Without this count
    // before posting, the zero afterwards would prove nothing.
    EXPECT_EQ(1u, MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL"));
    EXPECT_TRUE(post_and_delete_message(message, nullptr));
    // The helper has taken ownership: `message` now points to freed memory and must not be used or
    // posted again.
    EXPECT_EQ(0u, MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL"));
    // Suppression comes only after the first message was posted, so the test sees both the normal
    // and the suppressed path for the same identifier.
    MSG_INDEX::get_default_index()->hb_suppress(221012, true);
    EXPECT_TRUE(post_and_delete_message(vante_msg_saf_written("out.saf"), nullptr));
    // A suppressed message must not leave a block behind either; the count is back at zero
    // although nothing was shown.
    EXPECT_EQ(0u, MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL"));
    // The single entry is the message posted before suppression. Neither the null pointers nor the
    // suppressed message added one.
    EXPECT_MSG_IDS({221012});
}

TEST_F(ActivityMsgTest, MissingInputFileIsAWarningOnlyWhileContinueAndWarnIsSet) {
    // One row holds the two switches to set, then the result and the identifiers expected from the
    // helper; an empty `posted` means that nothing may reach the sink.
    struct CASE {
        const char* name;
        bool continue_and_warn;
        bool warning_suppressed;
        bool goes_on;
        std::vector<unsigned> posted;
    };
    // The rows cover the four combinations of the two switches. The expected result follows
    // continue_and_warn alone, while suppression only decides whether the warning is seen: with
    // both set, the run goes on and nothing is posted. Suppressing 221003 does not silence 221002,
    // so a run that stops still says why.
    const CASE l_missing_cases[] = {
        {"error by default", false, false, false, {221002}},
        {"warning while continuing", true, false, true, {221003}},
        {"suppressed warning while continuing", true, true, true, {}},
        {"suppressing the warning keeps the error", false, true, false, {221002}},
    };
    for (const CASE& c : l_missing_cases) {
        SCOPED_TRACE(c.name);
        // The sink collects messages across iterations, and the check below compares the whole
        // list, so it must be emptied for each row.
        hb_msg_clear();
        // Both switches are written for every row, also when false; otherwise a value set by an
        // earlier row would carry over into the next.
        vante_lib_set_continue_and_warn_on_failure(c.continue_and_warn);
        MSG_INDEX::get_default_index()->hb_suppress(221003, c.warning_suppressed);
        EXPECT_EQ(c.goes_on, vante_post_missing_input_file_message(&vante_msg_saf_not_found,
                                                                   &vante_msg_saf_not_found_warning,
                                                                   "/p/x.saf"));
        EXPECT_MSG_IDS(c.posted);
        // The third row posts nothing, so reading the first entry without this test would go past
        // the end of an empty list.
        if (!c.posted.empty()) {
            // The file name must appear in whichever message was chosen. A substring is enough
            // here, since the catalogue rows hold the complete texts.
            EXPECT_NE(std::string::npos, hb_msg_posted()[0].text.find("/p/x.saf"));
        }
    }
    // Puts the library-wide switch back to false whatever the last row of the table used, so the
    // call below runs on the error path and later code does not inherit the setting.
    vante_lib_set_continue_and_warn_on_failure(false);
    bool goes_on = false;
    // Only the error factory is null; the warning factory is valid, so the expected text can refer
    // to just this one argument.
    EXPECT_INTERNAL_ERROR(goes_on = vante_post_missing_input_file_message(
                              nullptr, &vante_msg_saf_not_found_warning, "x.saf"),
                          "error_factory != nullptr");
    // The variable started as false, so this holds when the internal error cuts the call off
    // before the assignment, and it rules out a returned true.
    EXPECT_FALSE(goes_on);
}

TEST_F(ActivityMsgTest, DebugTraceTakesUserTextOnlyAsArguments) {
    // The name is full of conversion marks. Used as a format string, %n would make a printf-style
    // function write through an argument that was never passed, and %s would read one.
    const char* user_name = "%n%n%s %1!s!";
    vante_debug_print("Reading name %s at line %d", user_name, 12);
    const std::vector<HOST_DEBUG_LINE>& lines = hb_debug_lines();
    ASSERT_EQ(1u, lines.size());
    // The trace line carries the same module name as the messages, and the level is 2 although the
    // caller passes neither.
    EXPECT_EQ("VANTE_EXTERNAL", lines[0].module);
    EXPECT_EQ(2, lines[0].level);
    // Only the %s and %d of the format itself are replaced, by the name and by 12; the marks
    // inside the name come out literally.
    EXPECT_EQ("Reading name %n%n%s %1!s! at line 12", lines[0].text);
}

} // namespace
