// The design loader's JSON tree: every text reads into the tree the general JSON parser gives
// (kinds, values and the file's member order), and every faulty text fails with the general
// parser's own fault text, whether the quick reader of the common netlist form takes it or hands
// it over.
#include "design_loader/json_tree.h"

#include <cstring>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

typedef nlohmann::ordered_json GENERAL;

// The first difference between a tree and the general parser's value, "" when there is none.
std::string l_difference(const JSON_TREE_VALUE& tree, const GENERAL& general,
                         const std::string& where) {
    const auto differs = [&where](const char* what) { return where + ": " + what; };
    switch (tree.kind()) {
    case JSON_TREE_VALUE::NUL:
        return general.is_null() ? "" : differs("null");
    case JSON_TREE_VALUE::BOOLEAN:
        return general.is_boolean() && general.get<bool>() == tree.boolean() ? ""
                                                                             : differs("boolean");
    case JSON_TREE_VALUE::INTEGER:
        return general.is_number_integer() && !general.is_number_unsigned() &&
                       general.get<int64_t>() == tree.integer()
                   ? ""
                   : differs("integer");
    case JSON_TREE_VALUE::UNSIGNED:
        return general.is_number_unsigned() && general.get<uint64_t>() == tree.unsigned_value()
                   ? ""
                   : differs("unsigned");
    case JSON_TREE_VALUE::REAL: {
        const double value = general.is_number_float() ? general.get<double>() : 0.0;
        const double real = tree.real();
        return general.is_number_float() && std::memcmp(&value, &real, sizeof value) == 0
                   ? ""
                   : differs("real");
    }
    case JSON_TREE_VALUE::STRING:
        return general.is_string() && general.get<std::string>() == tree.text() ? ""
                                                                                : differs("string");
    case JSON_TREE_VALUE::ARRAY: {
        if (!general.is_array() || general.size() != tree.items().size())
            return differs("array");
        for (size_t i = 0; i < tree.items().size(); ++i) {
            const std::string d =
                l_difference(tree.items()[i], general[i], where + "[" + std::to_string(i) + "]");
            if (!d.empty())
                return d;
        }
        return "";
    }
    case JSON_TREE_VALUE::OBJECT: {
        if (!general.is_object() || general.size() != tree.members().size())
            return differs("object");
        size_t i = 0;
        for (auto member = general.begin(); member != general.end(); ++member, ++i) {
            if (member.key() != tree.members()[i].first)
                return differs("member order");
            const std::string d =
                l_difference(tree.members()[i].second, member.value(), where + "." + member.key());
            if (!d.empty())
                return d;
        }
        return "";
    }
    }
    return differs("kind");
}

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
        EXPECT_EQ("", l_difference(tree, GENERAL::parse(text), "root"));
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
