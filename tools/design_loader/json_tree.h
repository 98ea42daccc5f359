// The JSON text of a netlist as the design loader reads it: a tree of values whose objects keep
// their members in the file's order. Made in one pass by the event interface of the JSON parser,
// so reading costs time in proportion to the text; members are found by a walk of their object
// (the loader looks up keys only in small objects and walks the large ones). A text nested deeper
// than the given bound is refused before the tree grows past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class JSON_TREE_VALUE {
public:
    enum KIND : uint8_t { NUL, BOOLEAN, INTEGER, UNSIGNED, REAL, STRING, ARRAY, OBJECT };
    typedef std::pair<std::string, JSON_TREE_VALUE> MEMBER;

    JSON_TREE_VALUE() = default;
    JSON_TREE_VALUE(JSON_TREE_VALUE&&) noexcept = default;
    JSON_TREE_VALUE& operator=(JSON_TREE_VALUE&&) noexcept = default;

    KIND kind() const { return m_kind; }
    bool is_object() const { return m_kind == OBJECT; }
    bool is_array() const { return m_kind == ARRAY; }
    bool is_string() const { return m_kind == STRING; }
    bool is_boolean() const { return m_kind == BOOLEAN; }
    // A whole number (either sign).
    bool is_integer() const { return m_kind == INTEGER || m_kind == UNSIGNED; }
    bool is_number() const { return is_integer() || m_kind == REAL; }

    bool boolean() const { return m_number.boolean; }
    // The value of a whole number that fits a signed 64-bit number (UNSIGNED above that range
    // gives its low bits: check unsigned_value first where it matters).
    int64_t integer() const {
        return m_kind == UNSIGNED ? static_cast<int64_t>(m_number.whole_unsigned) : m_number.whole;
    }
    uint64_t unsigned_value() const { return m_number.whole_unsigned; }
    double real() const { return m_number.real; }
    // The text of a string value; "" for other kinds.
    const std::string& text() const;
    // Whether the value is the string s.
    bool is_text(const char* s) const { return m_kind == STRING && text() == s; }

    // The items of an array and the members of an object (empty for other kinds).
    const std::vector<JSON_TREE_VALUE>& items() const;
    const std::vector<MEMBER>& members() const;
    // The first member of an object with this key, or null.
    const JSON_TREE_VALUE* find(const char* key) const;
    const JSON_TREE_VALUE* find(const std::string& key) const { return find(key.c_str()); }

    // A short printable text of the value for error texts: strings quoted and escaped, numbers
    // as written, lists and objects only named.
    std::string brief() const;

private:
    friend class JSON_TREE_BUILDER;
    struct PAYLOAD {
        std::string text;
        std::vector<JSON_TREE_VALUE> items;
        std::vector<MEMBER> members;
    };
    union NUMBER {
        bool boolean;
        int64_t whole;
        uint64_t whole_unsigned;
        double real;
    };

    KIND m_kind = NUL;
    NUMBER m_number{};
    std::unique_ptr<PAYLOAD> m_payload; // text, items or members; null for the other kinds
};

// Reads JSON text into *root. False with a readable text in *error (the byte offset and what
// was wrong, file bytes escaped) when the text is not JSON or nests deeper than max_depth.
bool json_tree_parse(const std::string& text, size_t max_depth, JSON_TREE_VALUE* root,
                     std::string* error);

// Text with every byte outside printable ASCII written as \xNN, and '"' and '\' kept: safe to
// print inside a message line.
std::string json_tree_escape(const std::string& text);
