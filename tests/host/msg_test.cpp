// Messages: placeholder substitution (arguments never read as formats), kinds, suppression,
// locations, sub-messages, registration, internal errors and debug lines.
#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_reset.h"
#include "hostlib_reports/msg.h"
#include "testsupport/host_test.h"

#include <cstdarg>
#include <string>

namespace {

// Takes messages from catalog text to recorded result. A message gets its text from fill_args and
// its number from set_id, and post() puts it in the record that the tests read back with find_msg
// and EXPECT_MSG_IDS. Internal errors and debug lines go to records of their own. These records
// and the suppression list outlive single messages, and reset_host clears suppressions, the error
// count and debug lines, while identifier registrations last as long as their registrars.
class MsgTest : public HostTest {};

// Packs ordinary arguments into the va_list that msg_local_vdebug takes, with the level fixed at
// 2, and passes on its result: true for a recorded line, false for a null format.
bool l_debug(const char* module, const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool result = msg_local_vdebug(module, 2, format, args);
    va_end(args);
    return result;
}

TEST_F(MsgTest, FillArgsSubstitutesPlaceholdersAndNothingElse) {
    struct CASE {
        const char* name;
        // Lambdas without captures convert to this pointer type, so each row can call the variadic
        // fill_args with its own number and types of arguments.
        void (*fill)(MSG_BASE&);
        const char* text;
        const char* id_name;
    };
    // A catalog text is the message, a slash and the identifier name; placeholders are a number
    // from 1 with type s or d between exclamation marks. In "%1!s%1!s! %1!s!" the first "%1!s"
    // lacks its closing mark and stays literal, while the other two become "x", giving "%1!sx x".
    // Inserted text is not scanned again, so placeholders or slashes inside an argument change
    // nothing.
    const CASE cases[] = {
        {"no placeholder", [](MSG_BASE& m) { m.fill_args("Plain text./E_VANTE_PLAIN"); },
         "Plain text.", "E_VANTE_PLAIN"},
        {"string and int",
         [](MSG_BASE& m) { m.fill_args("File %1!s! line %2!d!/E_VANTE_A", "a.saf", -12); },
         "File a.saf line -12", "E_VANTE_A"},
        {"numbered out of order",
         [](MSG_BASE& m) { m.fill_args("%2!s! then %1!s!/E_VANTE_B", "first", "second"); },
         "second then first", "E_VANTE_B"},
        {"placeholder used twice",
         [](MSG_BASE& m) { m.fill_args("%1!s%1!s! %1!s!/E_VANTE_C", "x"); }, "%1!sx x",
         "E_VANTE_C"},
        {"user text that looks like formats stays verbatim",
         [](MSG_BASE& m) { m.fill_args("Name %1!s! unknown/E_VANTE_D", "%s%n%x %1!s! %2!d!"); },
         "Name %s%n%x %1!s! %2!d! unknown", "E_VANTE_D"},
        {"slashes in arguments do not split",
         [](MSG_BASE& m) { m.fill_args("Path %1!s!/E_VANTE_E", "/tmp/a/b.vcd"); },
         "Path /tmp/a/b.vcd", "E_VANTE_E"},
        {"other percent texts are literal",
         [](MSG_BASE& m) { m.fill_args("100% of %1!x! and %0!s! and %1!s/E_VANTE_F"); },
         "100% of %1!x! and %0!s! and %1!s", "E_VANTE_F"},
        {"placeholder at the very end",
         [](MSG_BASE& m) { m.fill_args("Value %1!d!/E_VANTE_G", 2147483647); }, "Value 2147483647",
         "E_VANTE_G"},
        {"null text argument", [](MSG_BASE& m) { m.fill_args("[%1!s!]/E_VANTE_H", nullptr); },
         "[(null)]", "E_VANTE_H"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The names in the table begin with E because the kind letter has to match the class, here
        // MSG_E.
        MSG_E message(nullptr);
        c.fill(message);
        EXPECT_EQ(c.text, message.get_text());
        EXPECT_EQ(c.id_name, message.get_id_name());
    }
}

TEST_F(MsgTest, BadCatalogTextsAreHostInternalErrors) {
    struct CASE {
        const char* name;
        void (*fill)();
        const char* condition;
    };
    // The rows break four rules: a name must follow the slash, its first letter must match the
    // class, numbers must run from 1 without gaps, and one number must keep one type. "%2!s!"
    // alone skips 1; "%1!s! %1!d!" uses 1 both as text and as integer.
    const CASE cases[] = {
        {"no identifier name", [] { MSG_E(nullptr).fill_args("No name"); },
         "text ends in \"/<identifier name>\""},
        {"empty identifier name", [] { MSG_E(nullptr).fill_args("Text/"); },
         "text ends in \"/<identifier name>\""},
        {"warning text on an error", [] { MSG_E(nullptr).fill_args("Text/W_VANTE_X"); },
         "identifier name's kind letter matches the message kind"},
        {"error text on an info", [] { MSG_I(nullptr).fill_args("Text/E_VANTE_X"); },
         "identifier name's kind letter matches the message kind"},
        {"info text on a warning", [] { MSG_W(nullptr).fill_args("Text/I_VANTE_X"); },
         "identifier name's kind letter matches the message kind"},
        {"gap in numbering", [] { MSG_W(nullptr).fill_args("%2!s!/W_VANTE_X", "a", "b"); },
         "placeholders numbered from 1 without gaps"},
        {"one number, two types", [] { MSG_W(nullptr).fill_args("%1!s! %1!d!/W_VANTE_X", "a"); },
         "placeholder used with one type"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_INTERNAL_ERROR(c.fill(), c.condition);
        // The host raises these errors itself, so the record names HOST, whereas a direct call of
        // report carries the module it was given.
        EXPECT_EQ("HOST", MSG_INTERNAL_ERROR::hb_last().module);
    }
}

TEST_F(MsgTest, PostRecordsAndEchoesOneLinePerMessage) {
    hb_msg_set_echo(true);
    // Echoed lines go to stderr during post(), so capturing has to start before the first post.
    testing::internal::CaptureStderr();
    struct CASE {
        MSG_POST* message;
        unsigned id;
        const char* text;
    };
    // This form of new takes a module name, under which the allocator counts the block. The
    // messages are therefore on the heap, and the loop has to delete them.
    const CASE cases[] = {{new ("VANTE", "msg_test") MSG_E(nullptr), 221002, "Bad/E_VANTE_A"},
                          {new ("VANTE", "msg_test") MSG_W(nullptr), 221003, "Odd/W_VANTE_B"},
                          {new ("VANTE", "msg_test") MSG_I(nullptr), 221000, "Fine/I_VANTE_C"}};
    for (const CASE& c : cases) {
        c.message->fill_args(c.text);
        c.message->set_id(c.id);
        // The call itself is what gets recorded, even with a null report: report_was_set is true
        // for these messages and false for the located one, which skips it.
        c.message->set_report(nullptr);
        EXPECT_TRUE(c.message->post());
        // The record is read after this delete, so it must hold its own copies of text and
        // identifier name, not pointers into the message.
        delete c.message;
    }
    MSG_E located(nullptr);
    located.fill_args("At %1!s!/E_VANTE_D", "here");
    located.set_id(221004);
    // The echo shows only file and line, "[/p/a.saf:12]", while the record keeps the column as
    // well.
    MSG_TEXT_LOCATION_SCHEMA schema(MEM_STL_STRING("/p/a.saf"), 12, 1);
    EXPECT_TRUE(located.add_location(MEM_STL_STRING("/p/a.saf"), &schema, "", ""));
    EXPECT_TRUE(located.post()); // no set_report: recorded as such
    std::string echoed = testing::internal::GetCapturedStderr();

    EXPECT_EQ("Error (221002): Bad\nWarning (221003): Odd\nInfo (221000): Fine\n"
              "Error (221004): At here [/p/a.saf:12]\n",
              echoed);
    EXPECT_MSG_IDS({221002, 221003, 221000, 221004});
    const HOST_POSTED_MESSAGE* warning = find_msg(221003);
    ASSERT_NE(nullptr, warning);
    EXPECT_EQ(MSG_POST_TYPE_WARNING, warning->kind);
    EXPECT_EQ("Odd", warning->text);
    EXPECT_EQ("W_VANTE_B", warning->id_name);
    EXPECT_TRUE(warning->report_was_set);
    const HOST_POSTED_MESSAGE* at = find_msg(221004);
    ASSERT_NE(nullptr, at);
    EXPECT_FALSE(at->report_was_set);
    ASSERT_EQ(1u, at->locations.size());
    EXPECT_EQ("/p/a.saf", at->locations[0].file);
    EXPECT_EQ(12, at->locations[0].line);
    EXPECT_EQ(1, at->locations[0].column);
    EXPECT_EQ(nullptr, find_msg(999));
}

TEST_F(MsgTest, NullMessagesPostNothingAndReadNoArguments) {
    MSG_W_NULL warning;
    MSG_I_NULL info;
    // The placeholders would read arguments that are not there: a null message must not.
    warning.fill_args("%1!s! %2!s!/W_VANTE_X");
    info.fill_args("%1!s!/I_VANTE_Y");
    warning.set_id(221003);
    EXPECT_TRUE(warning.is_null());
    EXPECT_EQ("", warning.get_text());
    // A null message reports success although nothing is recorded, so a true result from post()
    // does not prove that a record exists.
    EXPECT_TRUE(warning.post());
    EXPECT_TRUE(info.post());
    EXPECT_TRUE(hb_msg_posted().empty());
}

TEST_F(MsgTest, SuppressionIsPerIdentifierAndClearedByReset) {
    // There is one index for all callers. The pointer also stays usable across reset_host, which
    // the last check relies on.
    MSG_INDEX* index = MSG_INDEX::get_default_index();
    ASSERT_NE(nullptr, index);
    EXPECT_EQ(index, MSG_INDEX::get_default_index());
    index->hb_suppress(221003, true);
    EXPECT_TRUE(index->is_suppressed(221003));
    EXPECT_FALSE(index->is_suppressed(221025));
    index->hb_suppress(221003, false);
    EXPECT_FALSE(index->is_suppressed(221003));
    // Still suppressed when the reset runs, so only the reset can have lifted it.
    index->hb_suppress(222006, true);
    reset_host();
    EXPECT_FALSE(index->is_suppressed(222006));
}

TEST_F(MsgTest, SubMessagesAreOwnedAndRecordedUnderTheirParent) {
    MSG_W* parent = new ("VANTE", "msg_test") MSG_W(nullptr);
    parent->fill_args("Summary/W_VANTE_SUM");
    parent->set_id(222013);
    for (unsigned id : {222014u, 222015u}) {
        MSG_W* sub = new ("VANTE", "msg_test") MSG_W(nullptr);
        sub->fill_args("Detail %1!d!/W_VANTE_DETAIL", static_cast<int>(id));
        sub->set_id(id);
        // The parent now owns the sub-message; deleting it here as well would free it twice.
        EXPECT_TRUE(parent->add_msg(sub));
    }
    // A null message object is accepted and owned but leaves no entry in the record, while a null
    // pointer is refused with false.
    EXPECT_TRUE(parent->add_msg(new ("VANTE", "msg_test") MSG_W_NULL()));
    EXPECT_FALSE(parent->add_msg(nullptr));
    EXPECT_TRUE(parent->post());
    delete parent; // frees the sub-messages (the fixture checks that none is left)

    // Only the parent counts as posted; the details appear inside its record, in the order they
    // were added.
    EXPECT_MSG_IDS({222013});
    const HOST_POSTED_MESSAGE* posted = find_msg(222013);
    ASSERT_NE(nullptr, posted);
    ASSERT_EQ(2u, posted->sub_messages.size()); // the null one shows nothing
    EXPECT_EQ(222014u, posted->sub_messages[0].id);
    EXPECT_EQ("Detail 222015", posted->sub_messages[1].text);
}

TEST_F(MsgTest, MessagesLiveOnTheTrackedAllocatorAndMayFailToAllocate) {
    // Makes just the next allocation fail: the first new below gives null and the second succeeds.
    MEM_MANAGER::hb_fail_after(1);
    // The language skips the constructor on a null result only when operator new is declared
    // non-throwing. Without that, the constructor would run on a null pointer.
    EXPECT_EQ(nullptr, new ("VANTE_EXTERNAL", "msg_test") MSG_E(nullptr));
    MSG_E* message = new ("VANTE_EXTERNAL", "msg_test") MSG_E(nullptr);
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(1u, MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL"));
    delete message;
}

TEST_F(MsgTest, RegistrationsCountPerRegistrarAndSurviveReset) {
    const unsigned ids[] = {229990, 229991};
    const MSG_POST_TYPE types[] = {MSG_POST_TYPE_INFO, MSG_POST_TYPE_WARNING};
    // Starts as a kind that neither identifier has, so a lookup that wrote nothing would show up.
    MSG_POST_TYPE kind = MSG_POST_TYPE_ERROR;
    {
        MSG_ID_REGISTRAR registrar(ids, types, 2);
        reset_host();
        ASSERT_TRUE(MSG_ID_REGISTRAR::hb_lookup(229991, &kind));
        EXPECT_EQ(MSG_POST_TYPE_WARNING, kind);
        { MSG_ID_REGISTRAR again(ids, types, 1); }
        // The inner registrar raised the count of 229990 from 1 to 2 and lowered it again when it
        // went, so the identifier is still registered.
        EXPECT_TRUE(MSG_ID_REGISTRAR::hb_lookup(229990, &kind));
        EXPECT_EQ(MSG_POST_TYPE_INFO, kind);
        const MSG_POST_TYPE other[] = {MSG_POST_TYPE_ERROR};
        // 229990 is held as an info, so claiming it as an error is refused. The handler's
        // exception leaves the constructor, hence no destructor runs for this registrar, and the
        // attempt must leave no count behind; the lookup after the block confirms that.
        EXPECT_INTERNAL_ERROR(MSG_ID_REGISTRAR conflicting(ids, other, 1),
                              "an identifier is registered with one kind");
    }
    EXPECT_FALSE(MSG_ID_REGISTRAR::hb_lookup(229990, &kind));
    // The kind pointer may be null when only the presence of an identifier matters.
    EXPECT_FALSE(MSG_ID_REGISTRAR::hb_lookup(229991, nullptr));
}

TEST_F(MsgTest, InternalErrorsReachTheHandlerAndAreCounted) {
    try {
        MSG_INTERNAL_ERROR::report("a == b", "VANTE", "power/vante/x.cpp", 17);
        // Under this fixture the handler throws, so control must never come back from report.
        ADD_FAILURE() << "report returned";
    } catch (const HOST_INTERNAL_ERROR_EXCEPTION& error) {
        EXPECT_STREQ("a == b", error.what());
        EXPECT_EQ("VANTE", error.info().module);
        EXPECT_EQ("power/vante/x.cpp", error.info().file);
        EXPECT_EQ(17, error.info().line);
    }
    EXPECT_EQ(1u, MSG_INTERNAL_ERROR::hb_count());
    EXPECT_EQ("a == b", MSG_INTERNAL_ERROR::hb_last().condition);
    reset_host();
    EXPECT_EQ(0u, MSG_INTERNAL_ERROR::hb_count());
}

// Runs without the fixture, whose throwing handler would hide the abort, and therefore resets the
// host itself at both ends. GoogleTest runs suites whose names end in DeathTest before the others.
TEST(MsgDeathTest, DefaultHandlerPrintsAndAbortsAndAReturningHandlerAbortsToo) {
    hb_host_reset_all(); // the default handler
    EXPECT_DEATH(
        MSG_INTERNAL_ERROR::report("m_flag_vec != NULL", "VANTE_EXTERNAL", "power/vante/f.cpp", 9),
        "Internal Error: m_flag_vec != NULL \\(module VANTE_EXTERNAL, "
        "power/vante/f.cpp:9\\)");
    // The child process of the death test inherits this handler. It returns, so the abort has to
    // come from report itself; the empty pattern accepts any output.
    MSG_INTERNAL_ERROR::hb_set_handler([](const HOST_INTERNAL_ERROR_INFO&) {});
    EXPECT_DEATH(MSG_INTERNAL_ERROR::report("x", "VANTE", "f.cpp", 1), "");
    // Removes the handler that does nothing, which would otherwise stay in place for later tests.
    hb_host_reset_all();
}

TEST_F(MsgTest, DebugLinesAreFormattedOnceAndRecordedVerbatim) {
    // The argument is inserted as plain text. If the finished line were formatted a second time,
    // its %n would write through a pointer nobody passed.
    EXPECT_TRUE(l_debug("VANTE", "Downscoping to: %s\n", "%n%n%s"));
    // "%3s" pads "no" to three characters, which explains the two blanks after cust_rel in the
    // expected line.
    EXPECT_TRUE(l_debug("VANTE_EXTERNAL", " cust_rel %3s start %d for %s", "no", -1, ""));
    // Longer than common fixed buffers, so a line cut short would be noticed.
    std::string long_name(2000, 'n');
    EXPECT_TRUE(l_debug("VANTE", "[%s]", long_name.c_str()));
    EXPECT_FALSE(l_debug("VANTE", nullptr));

    const std::vector<HOST_DEBUG_LINE>& lines = hb_debug_lines();
    // Four calls leave three lines, because the null format records nothing.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("Downscoping to: %n%n%s", lines[0].text); // the line end is dropped
    EXPECT_EQ("VANTE", lines[0].module);
    EXPECT_EQ(2, lines[0].level);
    EXPECT_EQ(" cust_rel  no start -1 for ", lines[1].text);
    EXPECT_EQ("[" + long_name + "]", lines[2].text);
    EXPECT_TRUE(has_debug_line_containing("cust_rel"));
    reset_host();
    EXPECT_TRUE(hb_debug_lines().empty());
}

TEST_F(MsgTest, DebugLinesAreKeptBoundedLatestFirstToGo) {
    // 2.5 times the kept number: the oldest KEPT went when 2 * KEPT were held, leaving KEPT and
    // the 0.5 * KEPT written since.
    const size_t written = HB_DEBUG_LINES_KEPT * 5 / 2;
    for (size_t i = 0; i < written; ++i)
        EXPECT_TRUE(l_debug("VANTE", "line %zu", i));
    const std::vector<HOST_DEBUG_LINE>& lines = hb_debug_lines();
    ASSERT_EQ(HB_DEBUG_LINES_KEPT * 3 / 2, lines.size());
    EXPECT_EQ(HB_DEBUG_LINES_KEPT, hb_debug_lines_dropped());
    EXPECT_EQ("line " + std::to_string(HB_DEBUG_LINES_KEPT), lines.front().text);
    EXPECT_EQ("line " + std::to_string(written - 1), lines.back().text);
    reset_host();
    EXPECT_EQ(0u, hb_debug_lines_dropped());
}

} // namespace
