// Message catalogue of vante_models: every message as the system must have it, the library's
// table and registration (built at load, after the allocator registration of "VANTE"), each
// factory's message and what the sink receives, suppression and the missing-file rule.
#include "power/vante/vante_models_msg.h"

#include <vector>

#include "hostlib_alloc/mem.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_msg_common.h"
#include "testsupport/host_test.h"
#include "tests/support/msg_catalogue_checks.h"

namespace {

// One list of rows describes the whole catalogue, and shared checks run over it three times:
// against the library's table, through the factories and the posting step, and with messages
// suppressed. The posting step is passed in as a function, so the checks use the helper as this
// program links it. The last two tests work on single messages and follow who owns their memory
// and which of two factories a missing file selects. A new message needs a row in the list as well
// as an entry in the library's table.
class ModelsMsgTest : public HostTest {};

// Sample arguments: the texts of a message are "/proj/a b.saf", "%1!s!" and "%n%x" (the last two
// must come out as they are); this catalogue takes numbers as text.
const std::vector<MSG_CATALOGUE_CASE>& l_cases() {
    // A row holds the id, type, name, template, argument letters, a factory call and the finished
    // text. There is one letter per placeholder, so "ss" goes with %1!s! and %2!s! and an empty
    // string with none. The name begins with I, W or E to match the type. In row 222002 the second
    // argument is itself "%1!s!" and must appear unchanged, giving "(%1!s! to %n%x)"; if inserted
    // text were expanded again, the file path would show up there. The factory calls are lambdas,
    // so building the list creates no message.
    static const std::vector<MSG_CATALOGUE_CASE> cases = {
        {222000, MSG_POST_TYPE_INFO, "IVANTE_VANTE_VCD_READER_STARTING_VCD_TO_TBL_CONVERSION",
         "Starting conversion of VCD file %1!s! to TBL file %2!s!", "ss",
         [] { return vante_msg_starting_vcd_to_tbl_conversion("/proj/a b.saf", "%1!s!"); },
         "Starting conversion of VCD file /proj/a b.saf to TBL file %1!s!"},
        {222001, MSG_POST_TYPE_INFO, "IVANTE_VANTE_VCD_READER_FINISHED_VCD_TO_TBL_CONVERSION",
         "Finished conversion of VCD file %1!s! to TBL file %2!s!", "ss",
         [] { return vante_msg_finished_vcd_to_tbl_conversion("/proj/a b.saf", "%1!s!"); },
         "Finished conversion of VCD file /proj/a b.saf to TBL file %1!s!"},
        {222002, MSG_POST_TYPE_INFO, "IVANTE_VANTE_VCD_READER_STARTING_VCD_STATS_COLLECTION",
         "Starting scan of VCD file %1!s! (%2!s! to %3!s!) for signal static probabilities and "
         "transition densities",
         "sss",
         [] { return vante_msg_starting_vcd_stats_collection("/proj/a b.saf", "%1!s!", "%n%x"); },
         "Starting scan of VCD file /proj/a b.saf (%1!s! to %n%x) for signal static probabilities "
         "and transition densities"},
        {222003, MSG_POST_TYPE_INFO, "IVANTE_VANTE_VCD_READER_FINISHED_VCD_STATS_COLLECTION",
         "Finished scan of VCD file %1!s! (%2!s! to %3!s!) for signal static probabilities and "
         "transition densities",
         "sss",
         [] { return vante_msg_finished_vcd_stats_collection("/proj/a b.saf", "%1!s!", "%n%x"); },
         "Finished scan of VCD file /proj/a b.saf (%1!s! to %n%x) for signal static probabilities "
         "and transition densities"},
        {222004, MSG_POST_TYPE_ERROR, "EVANTE_VANTE_VCD_READER_INVALID_START_END_TIMESTAMP",
         "VCD Reader start time cannot be greater than end time", "",
         [] { return vante_msg_invalid_start_end_timestamp(); },
         "VCD Reader start time cannot be greater than end time"},
        {222005, MSG_POST_TYPE_ERROR, "EVANTE_VANTE_VCD_READER_FILE_NOT_FOUND",
         "VCD file %1!s! was not found", "s",
         [] { return vante_msg_file_not_found("/proj/a b.saf"); },
         "VCD file /proj/a b.saf was not found"},
        {222006, MSG_POST_TYPE_WARNING, "WVANTE_VANTE_VCD_READER_FILE_NOT_FOUND_WARNING",
         "VCD file %1!s! was not found.  No VCD file will be used.", "s",
         [] { return vante_msg_file_not_found_warning("/proj/a b.saf"); },
         "VCD file /proj/a b.saf was not found.  No VCD file will be used."},
        {222007, MSG_POST_TYPE_ERROR, "EVANTE_VANTE_VCD_READER_GENERAL_ERROR",
         "Parse error in VCD file %1!s! near line %2!s!", "ss",
         [] { return vante_msg_general_error("/proj/a b.saf", "%1!s!"); },
         "Parse error in VCD file /proj/a b.saf near line %1!s!"},
        {222008, MSG_POST_TYPE_ERROR, "EVANTE_VANTE_VCD_READER_INVALID_UPSCOPE_COMMAND",
         "VCD file %1!s! has an invalid upscope command on line %2!s!", "ss",
         [] { return vante_msg_invalid_upscope_command("/proj/a b.saf", "%1!s!"); },
         "VCD file /proj/a b.saf has an invalid upscope command on line %1!s!"},
        {222009, MSG_POST_TYPE_ERROR, "EVANTE_VANTE_VCD_READER_VCD_TO_EVCD_CONSISTENCY_ERROR",
         "VCD file \"%1!s!\" has an invalid EVCD command on line %2!s!", "ss",
         [] { return vante_msg_vcd_to_evcd_consistency_error("/proj/a b.saf", "%1!s!"); },
         "VCD file \"/proj/a b.saf\" has an invalid EVCD command on line %1!s!"},
        {222010, MSG_POST_TYPE_ERROR, "EVANTE_VANTE_VCD_READER_EVCD_TO_VCD_CONSISTENCY_ERROR",
         "EVCD file \"%1!s!\" has an invalid VCD command on line %2!s!", "ss",
         [] { return vante_msg_evcd_to_vcd_consistency_error("/proj/a b.saf", "%1!s!"); },
         "EVCD file \"/proj/a b.saf\" has an invalid VCD command on line %1!s!"},
        {222011, MSG_POST_TYPE_ERROR, "EVANTE_VANTE_VCD_READER_FAILED_FILE_PARSING",
         "Can't parse VCD file \"%1!s!\"", "s",
         [] { return vante_msg_failed_file_parsing("/proj/a b.saf"); },
         "Can't parse VCD file \"/proj/a b.saf\""},
        {222012, MSG_POST_TYPE_ERROR, "EVANTE_VANTE_VCD_READER_NON_POSITIVE_ELAPSED_TIME",
         "VCD file timestamps are not in sequential order on line %1!s!", "s",
         [] { return vante_msg_non_positive_elapsed_time("/proj/a b.saf"); },
         "VCD file timestamps are not in sequential order on line /proj/a b.saf"},
        {222013, MSG_POST_TYPE_WARNING, "WVANTE_VANTE_NO_CLK_DOMAINS_FOUND",
         "Relative toggle rates could not be calculated because no clock domain could be "
         "identified for some nodes",
         "", [] { return vante_msg_no_clk_domains_found(); },
         "Relative toggle rates could not be calculated because no clock domain could be "
         "identified for some nodes"},
        {222014, MSG_POST_TYPE_WARNING, "WVANTE_VANTE_MULTIPLE_CLK_DOMAINS_FOUND_MAX_FREQ",
         "Relative toggle rates were calculated using fastest clock for nodes in multiple clock "
         "domains",
         "", [] { return vante_msg_multiple_clk_domains_found_max_freq(); },
         "Relative toggle rates were calculated using fastest clock for nodes in multiple clock "
         "domains"},
        {222015, MSG_POST_TYPE_WARNING, "WVANTE_VANTE_MULTIPLE_OTERM_CLK_DOMAINS_FOUND_MAX_FREQ",
         "Using fastest of multiple clock domains found for node \"%1!s!\"", "s",
         [] { return vante_msg_multiple_oterm_clk_domains_found_max_freq("/proj/a b.saf"); },
         "Using fastest of multiple clock domains found for node \"/proj/a b.saf\""},
        {222016, MSG_POST_TYPE_WARNING, "WVANTE_VANTE_MULTIPLE_CLK_DOMAINS_FOUND_MIN_FREQ",
         "Relative toggle rates were calculated using slowest clock for nodes in multiple clock "
         "domains",
         "", [] { return vante_msg_multiple_clk_domains_found_min_freq(); },
         "Relative toggle rates were calculated using slowest clock for nodes in multiple clock "
         "domains"},
        {222017, MSG_POST_TYPE_WARNING, "WVANTE_VANTE_MULTIPLE_OTERM_CLK_DOMAINS_FOUND_MIN_FREQ",
         "Using slowest of multiple clock domains found for node \"%1!s!\"", "s",
         [] { return vante_msg_multiple_oterm_clk_domains_found_min_freq("/proj/a b.saf"); },
         "Using slowest of multiple clock domains found for node \"/proj/a b.saf\""},
        {222018, MSG_POST_TYPE_WARNING, "WVANTE_VANTE_MULTIPLE_CLK_DOMAINS_FOUND_NO_FREQ",
         "Relative toggle rates could not be calculated because no unique clock domain could be "
         "identified for some nodes",
         "", [] { return vante_msg_multiple_clk_domains_found_no_freq(); },
         "Relative toggle rates could not be calculated because no unique clock domain could be "
         "identified for some nodes"},
        {222019, MSG_POST_TYPE_WARNING, "WVANTE_VANTE_MULTIPLE_REG_CLK_DOMAINS_FOUND_NO_FREQ",
         "Relative toggle rates could not be calculated because no unique register clock domain "
         "could be identified for some nodes",
         "", [] { return vante_msg_multiple_reg_clk_domains_found_no_freq(); },
         "Relative toggle rates could not be calculated because no unique register clock domain "
         "could be identified for some nodes"},
    };
    // The list is built at the first call and lasts until the program ends, so the tests can share
    // this reference.
    return cases;
}

// The posting helper as a test program reaches it (the library's own copy behaves the same).
bool l_post_and_delete(MSG_POST* message, MSG_REPORT* report) {
    // This consumes the message, so the caller must not touch the pointer afterwards. A null
    // message is allowed and gives false, and the report may be null too.
    return post_and_delete_message(message, report);
}

TEST_F(ModelsMsgTest, TableMatchesTheCatalogueAndIsRegistered) {
    // The rows run from 222000 to 222019 without a gap, so the library's first id and its count
    // have to agree with twenty rows.
    check_msg_catalogue_table(l_cases(), vante_models_msg_catalog(), VANTE_MODELS_MSG_COUNT,
                              VANTE_MODELS_MSG_FIRST_ID, "VANTE");
    // Nothing in this test registers the name, so the check relies on the registration made when
    // the library was loaded.
    EXPECT_TRUE(MEM_INITIALIZER::hb_is_registered("VANTE"));
}

TEST_F(ModelsMsgTest, EveryFactoryBuildsAndPostsItsMessage) {
    // The arguments within a row differ from each other, so a factory that passed them on in the
    // wrong order would produce another text.
    check_msg_catalogue_messages(l_cases(), &l_post_and_delete);
}

TEST_F(ModelsMsgTest, SuppressedWarningsAndInfosAreNullMessages) {
    // A suppressed message is a null pointer, so code that calls a factory has to expect null and
    // may hand it on to the posting step as it is.
    check_msg_catalogue_suppression(l_cases(), &l_post_and_delete);
}

TEST_F(ModelsMsgTest, MessagesAreBlocksOfThisLibrary) {
    MSG_POST* message = vante_msg_general_error("top.vcd", "17");
    // An assertion that ends the test, because the block counts below mean nothing without a
    // message.
    ASSERT_NE(nullptr, message);
    // A message takes exactly one block, and it is counted under this library's name and not under
    // "VANTE_EXTERNAL". A factory that allocated under the wrong name would show in one of these
    // two counts.
    EXPECT_EQ(1u, MEM_MANAGER::hb_live_blocks("VANTE"));
    EXPECT_EQ(0u, MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL"));
    // Posting also frees: the count goes from 1 back to 0 without any further call.
    EXPECT_TRUE(l_post_and_delete(message, nullptr));
    EXPECT_EQ(0u, MEM_MANAGER::hb_live_blocks("VANTE"));
    // From here allocation is made to fail. The factory then returns null and raises no error, and
    // posting that null gives false.
    MEM_MANAGER::hb_fail_after(1);
    EXPECT_EQ(nullptr, vante_msg_no_clk_domains_found());
    EXPECT_FALSE(l_post_and_delete(nullptr, nullptr));
    // Only the first message reached the sink, so neither the failed factory nor the null post
    // left anything behind.
    EXPECT_MSG_IDS({222007});
}

TEST_F(ModelsMsgTest, MissingVcdFileIsAWarningOnlyWhileContinueAndWarnIsSet) {
    // Both factories are passed as pointers, so the choice is left to the helper. With the setting
    // off it posts the error, 222005, and returns false; with it on it posts the warning, 222006,
    // and returns true, which lets the caller carry on without the file.
    EXPECT_FALSE(vante_post_missing_input_file_message(
        &vante_msg_file_not_found, &vante_msg_file_not_found_warning, "/p/top.vcd"));
    vante_lib_set_continue_and_warn_on_failure(true);
    EXPECT_TRUE(vante_post_missing_input_file_message(
        &vante_msg_file_not_found, &vante_msg_file_not_found_warning, "/p/top.vcd"));
    // The setting belongs to the library and not to this test, so it is switched off again before
    // the checks. Otherwise later tests in the same process would get warnings where they expect
    // errors.
    vante_lib_set_continue_and_warn_on_failure(false);
    EXPECT_MSG_IDS({222005, 222006});
    // Index 1 is the second message posted, the warning, whose text also says that the run goes on
    // without a VCD file.
    EXPECT_EQ("VCD file /p/top.vcd was not found.  No VCD file will be used.",
              hb_msg_posted()[1].text);
}

} // namespace
