// The design loader's JSON tree against the general JSON parser's own value of the same text,
// shared by the tree's tests and its fuzz target: the first difference of kind, value or member
// order, and what the general parser's value cannot show (repeated keys, which it keeps once).
#pragma once

#include "design_loader/json_tree.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

namespace json_tree_check {

typedef nlohmann::ordered_json GENERAL;

// The first difference between a tree and the general parser's value, "" when there is none.
inline std::string difference(const JSON_TREE_VALUE& tree, const GENERAL& general,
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
                difference(tree.items()[i], general[i], where + "[" + std::to_string(i) + "]");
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
                difference(tree.members()[i].second, member.value(), where + "." + member.key());
            if (!d.empty())
                return d;
        }
        return "";
    }
    }
    return differs("kind");
}

// Whether some object of the tree holds a key twice.
inline bool has_repeated_keys(const JSON_TREE_VALUE& tree) {
    for (const JSON_TREE_VALUE& item : tree.items()) {
        if (has_repeated_keys(item))
            return true;
    }
    const auto& members = tree.members();
    for (size_t i = 0; i < members.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (members[j].first == members[i].first)
                return true;
        }
        if (has_repeated_keys(members[i].second))
            return true;
    }
    return false;
}

} // namespace json_tree_check
