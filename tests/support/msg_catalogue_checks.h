// Table checks shared by the tests of both message catalogues. Each test lists every message of
// its catalogue as the system must have it (identifier, kind, identifier name, text, placeholder
// types) with a call of its factory on sample arguments and the text those arguments must give;
// the checks compare that list with the library's table, the registration, the built messages,
// the index's suppression and what the host's sink receives.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hostlib_reports/msg.h"
#include "power/vante/vante_msg_common.h"

struct MSG_CATALOGUE_CASE {
    unsigned id;                      // identifier
    MSG_POST_TYPE kind;               // error, info or warning
    const char* name;                 // identifier name
    const char* text;                 // catalogued text with numbered placeholders
    const char* placeholder_types;    // type letter of %1, %2, ... in order ("ssd")
    std::function<MSG_POST*()> build; // the factory on sample arguments
    const char* filled;               // the text with the sample arguments in place
};

// The placeholder type letters of a text in placeholder-number order; "?" marks a number that is
// missing, repeated with another type, or out of 1..9.
inline std::string msg_catalogue_placeholder_types(const std::string& text) {
    std::string letters(10, '\0');
    int highest = 0;
    for (size_t i = 0; i + 4 < text.size(); ++i) {
        if (text[i] != '%' || text[i + 2] != '!' || text[i + 4] != '!')
            continue;
        int n = text[i + 1] - '0';
        char letter = text[i + 3];
        if (n < 1 || n > 9 || (letter != 's' && letter != 'd'))
            return "?";
        size_t index = static_cast<size_t>(n);
        if (letters[index] != '\0' && letters[index] != letter)
            return "?";
        letters[index] = letter;
        highest = n > highest ? n : highest;
        i += 4;
    }
    std::string types;
    for (int n = 1; n <= highest; ++n) {
        char letter = letters[static_cast<size_t>(n)];
        types += letter != '\0' ? letter : '?';
    }
    return types;
}

// The library's table against the expected list: one row per case in identifier order, each
// with the expected kind, name, stored form "text/name" and placeholders; each identifier
// registered with its kind; the name starts with the kind letter and module tag and "_VANTE_".
inline void check_msg_catalogue_table(const std::vector<MSG_CATALOGUE_CASE>& cases,
                                      const VANTE_MSG_CATALOG_ENTRY* table, size_t count,
                                      unsigned first_id, const std::string& module_tag) {
    ASSERT_EQ(cases.size(), count);
    for (size_t i = 0; i < count; ++i) {
        const MSG_CATALOGUE_CASE& c = cases[i];
        const VANTE_MSG_CATALOG_ENTRY& row = table[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(first_id + i, c.id) << "expected list in identifier order";
        EXPECT_EQ(c.id, row.m_id);
        EXPECT_EQ(c.kind, row.m_kind);
        EXPECT_EQ(std::string(c.name), row.m_name);
        EXPECT_EQ(std::string(c.text) + "/" + c.name, row.m_stored_text);
        const char letter = c.kind == MSG_POST_TYPE_ERROR     ? 'E'
                            : c.kind == MSG_POST_TYPE_WARNING ? 'W'
                                                              : 'I';
        EXPECT_EQ(std::string(1, letter) + module_tag + "_VANTE_",
                  std::string(c.name).substr(0, module_tag.size() + 8));
        EXPECT_EQ(c.placeholder_types, msg_catalogue_placeholder_types(c.text));
        EXPECT_EQ(std::string::npos, std::string(c.text).find('/')) << "'/' only before the name";
        MSG_POST_TYPE registered = MSG_POST_TYPE_ERROR;
        EXPECT_TRUE(MSG_ID_REGISTRAR::hb_lookup(c.id, &registered));
        EXPECT_EQ(c.kind, registered);
    }
    MSG_POST_TYPE kind = MSG_POST_TYPE_ERROR;
    EXPECT_FALSE(MSG_ID_REGISTRAR::hb_lookup(first_id - 1, &kind)) << "below the range";
    EXPECT_FALSE(MSG_ID_REGISTRAR::hb_lookup(first_id + static_cast<unsigned>(count), &kind))
        << "above the range";
}

// Every factory builds its full message (kind, identifier, name, text with the arguments in
// place) and post_and_delete posts it to the sink and reports success.
inline void check_msg_catalogue_messages(const std::vector<MSG_CATALOGUE_CASE>& cases,
                                         bool (*post_and_delete)(MSG_POST*, MSG_REPORT*)) {
    for (const MSG_CATALOGUE_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        hb_msg_clear();
        MSG_POST* message = c.build();
        ASSERT_NE(nullptr, message);
        EXPECT_FALSE(message->is_null());
        EXPECT_EQ(c.kind, message->get_kind());
        EXPECT_EQ(c.id, message->get_id());
        EXPECT_EQ(c.name, message->get_id_name());
        EXPECT_EQ(c.filled, message->get_text());
        EXPECT_TRUE(post_and_delete(message, nullptr));
        const std::vector<HOST_POSTED_MESSAGE>& posted = hb_msg_posted();
        ASSERT_EQ(1u, posted.size());
        EXPECT_EQ(c.id, posted[0].id);
        EXPECT_EQ(c.kind, posted[0].kind);
        EXPECT_EQ(c.filled, posted[0].text);
        EXPECT_EQ(c.name, posted[0].id_name);
        EXPECT_TRUE(posted[0].report_was_set);
    }
}

// With its identifier suppressed in the index, a warning or an info is built as the null message
// of its kind (no text, no identifier) and posting it shows nothing; an error is built in full.
inline void check_msg_catalogue_suppression(const std::vector<MSG_CATALOGUE_CASE>& cases,
                                            bool (*post_and_delete)(MSG_POST*, MSG_REPORT*)) {
    for (const MSG_CATALOGUE_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        hb_msg_clear();
        MSG_INDEX::get_default_index()->hb_suppress(c.id, true);
        MSG_POST* message = c.build();
        MSG_INDEX::get_default_index()->hb_suppress(c.id, false);
        ASSERT_NE(nullptr, message);
        EXPECT_EQ(c.kind, message->get_kind());
        if (c.kind == MSG_POST_TYPE_ERROR) {
            EXPECT_FALSE(message->is_null()) << "errors are never suppressed";
            EXPECT_EQ(c.id, message->get_id());
        } else {
            EXPECT_TRUE(message->is_null());
            EXPECT_EQ(0u, message->get_id());
            EXPECT_EQ("", message->get_text());
        }
        EXPECT_TRUE(post_and_delete(message, nullptr));
        EXPECT_EQ(c.kind == MSG_POST_TYPE_ERROR ? 1u : 0u, hb_msg_posted().size());
    }
}
