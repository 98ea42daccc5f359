// The design loader's JSON tree: every text reads into the tree the general JSON parser gives
// (kinds, values and the file's member order), and every faulty text fails with the general
// parser's own fault text, whether the quick reader of the common netlist form takes it or hands
// it over.
#include "design_loader/json_tree.h"
#include "tests/support/json_tree_check.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using json_tree_check::GENERAL;

TEST(JsonTreeTest, EveryTextReadsAsTheGeneralParserReadsIt) {
    const char* const texts[] = {
        // The common netlist form.
        "{\"creator\": \"x\", \"modules\": {\"top\": {\"ports\": {\"a\": {\"bits\": [2, 3]}},"
        " \"cells\": {}, \"flag\": true, \"none\": null, \"off\": false}}}",
        " \t\r\n[ 1 ,\n2 ]\n ",
        "[[], {}, [[]], {\"a\": []}]",
        "\"q\\\"b\\\\s\\/b\\bf\\fn\\nr\\rt\\t\"",
        "{\"k\\n\\\"ey\": \"v\"}",
        // Whole numbers at the edges of their kinds and of the quick form, one a text, so that
        // a number one reader hands over does not hide the others.
        "[0, -0, 7, -7, 999999999999999999, -999999999999999999]",
        "[1234567890123456789]",
        "[18446744073709551615]",
        "[-9223372036854775808]",
        "[18446744073709551616]",
        "[-9223372036854775809]",
        "[123456789012345678901234]",
        "[-1234567890123456789]",
        // Numbers with fractions and exponents, strings beyond ASCII and \u escapes.
        "[1.5, -0.0, 1e3, 2E-2, 0.1, -1e-400]",
        "[\"\\u00e9\", \"\\ud83d\\ude00\", \"\xc3\xa9\", \"a\x7f\"]",
        "\xef\xbb\xbf{\"bom\": 1}",
        "5",
        "\"\"",
        "true",
        "null",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        JSON_TREE_VALUE tree;
        std::string error;
        ASSERT_TRUE(json_tree_parse(text, 32, &tree, &error)) << error;
        EXPECT_EQ("", json_tree_check::difference(tree, GENERAL::parse(text), "root"));
    }
}

TEST(JsonTreeTest, FaultyTextsFailWithTheGeneralParsersText) {
    const char* const texts[] = {
        "",
        " ",
        "01",
        "-",
        "-01",
        "1.",
        "1e",
        "[1,]",
        "{\"a\" 1}",
        "{\"a\":1,}",
        "{,}",
        "tru",
        "nul",
        "\"abc",
        "\"a\x01"
        "b\"",
        "[1 2]",
        "{} x",
        "\"\\x\"",
        "\"\\u12\"",
        "[",
        "{\"a\":",
        "\xff",
        "{\"a\":1 \"b\":2}",
        "[1]]",
        "12abc",
        "{1: 2}",
        "\"\xc3\"",
        "1e400",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::string general_fault;
        GENERAL parsed;
        try {
            parsed = GENERAL::parse(text);
        } catch (const nlohmann::json::exception& fault) {
            general_fault = json_tree_escape(fault.what());
        }
        ASSERT_FALSE(general_fault.empty());
        JSON_TREE_VALUE tree;
        std::string error;
        EXPECT_FALSE(json_tree_parse(text, 32, &tree, &error));
        EXPECT_EQ(general_fault, error);
    }
}

// What the general parser's own tree cannot show: members keep the file's order and repeats,
// and nesting stops at the bound, with one text for both readers.
TEST(JsonTreeTest, MembersKeepTheirOrderAndRepeatsAndNestingIsBounded) {
    JSON_TREE_VALUE tree;
    std::string error;
    ASSERT_TRUE(json_tree_parse("{\"b\": 1, \"a\": 2, \"b\": 3}", 32, &tree, &error)) << error;
    ASSERT_EQ(3u, tree.members().size());
    EXPECT_EQ("b", tree.members()[0].first);
    EXPECT_EQ("a", tree.members()[1].first);
    EXPECT_EQ("b", tree.members()[2].first);
    EXPECT_EQ(3, tree.members()[2].second.integer());
    EXPECT_EQ(1, tree.find("b")->integer());

    EXPECT_TRUE(json_tree_parse("[[[1]]]", 3, &tree, &error)) << error;
    for (const char* deep : {"[[[[1]]]]", "[[[[\"\\u00e9\"]]]]"}) {
        SCOPED_TRACE(deep);
        EXPECT_FALSE(json_tree_parse(deep, 3, &tree, &error));
        EXPECT_EQ("lists and objects nested deeper than 3 levels", error);
    }
}

} // namespace
