// The JSON tree of the design loader, built from the JSON parser's events. Containers are made in
// place in their parent as soon as they open; the open ones stay on a stack of pointers, which
// stay valid because only the innermost open container grows.
#include "design_loader/json_tree.h"

#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>

namespace {

const std::string s_no_text;
const std::vector<JSON_TREE_VALUE> s_no_items;
const std::vector<JSON_TREE_VALUE::MEMBER> s_no_members;

} // namespace

const std::string& JSON_TREE_VALUE::text() const {
    return m_kind == STRING ? m_payload->text : s_no_text;
}

const std::vector<JSON_TREE_VALUE>& JSON_TREE_VALUE::items() const {
    return m_kind == ARRAY ? m_payload->items : s_no_items;
}

const std::vector<JSON_TREE_VALUE::MEMBER>& JSON_TREE_VALUE::members() const {
    return m_kind == OBJECT ? m_payload->members : s_no_members;
}

const JSON_TREE_VALUE* JSON_TREE_VALUE::find(const char* key) const {
    for (const MEMBER& member : members()) {
        if (member.first == key)
            return &member.second;
    }
    return nullptr;
}

std::string json_tree_escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            out.push_back(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            out += code;
        }
    }
    return out;
}

std::string JSON_TREE_VALUE::brief() const {
    std::string text;
    switch (m_kind) {
    case NUL:
        return "null";
    case BOOLEAN:
        return m_number.boolean ? "true" : "false";
    case INTEGER:
        return std::to_string(m_number.whole);
    case UNSIGNED:
        return std::to_string(m_number.whole_unsigned);
    case REAL:
        text = m_payload->text; // as written in the file
        break;
    case STRING:
        text = "\"" + m_payload->text + "\"";
        break;
    case ARRAY:
        return "(a list)";
    case OBJECT:
        return "(an object)";
    }
    text = json_tree_escape(text);
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return text;
}

// The receiver of the parser's events.
class JSON_TREE_BUILDER {
public:
    JSON_TREE_BUILDER(size_t max_depth, JSON_TREE_VALUE* root, std::string* error)
        : m_max_depth(max_depth), m_root(root), m_error(error) {}

    bool null() { return add(JSON_TREE_VALUE::NUL) != nullptr; }
    bool boolean(bool value) {
        JSON_TREE_VALUE* v = add(JSON_TREE_VALUE::BOOLEAN);
        v->m_number.boolean = value;
        return true;
    }
    bool number_integer(nlohmann::json::number_integer_t value) {
        JSON_TREE_VALUE* v = add(JSON_TREE_VALUE::INTEGER);
        v->m_number.whole = value;
        return true;
    }
    bool number_unsigned(nlohmann::json::number_unsigned_t value) {
        JSON_TREE_VALUE* v = add(JSON_TREE_VALUE::UNSIGNED);
        v->m_number.whole_unsigned = value;
        return true;
    }
    bool number_float(nlohmann::json::number_float_t value, const std::string& written) {
        JSON_TREE_VALUE* v = add(JSON_TREE_VALUE::REAL);
        v->m_number.real = value;
        v->m_payload = std::make_unique<JSON_TREE_VALUE::PAYLOAD>();
        v->m_payload->text = written;
        return true;
    }
    bool string(std::string& value) {
        JSON_TREE_VALUE* v = add(JSON_TREE_VALUE::STRING);
        v->m_payload = std::make_unique<JSON_TREE_VALUE::PAYLOAD>();
        v->m_payload->text = std::move(value);
        return true;
    }
    bool binary(nlohmann::json::binary_t&) { return refuse("binary data"); }
    bool start_object(std::size_t) { return open(JSON_TREE_VALUE::OBJECT); }
    bool key(std::string& value) {
        m_key = std::move(value);
        return true;
    }
    bool end_object() {
        m_open.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return open(JSON_TREE_VALUE::ARRAY); }
    bool end_array() {
        m_open.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& fault) {
        *m_error = json_tree_escape(fault.what());
        return false;
    }

private:
    // A new value where the parser stands: the root, the next item or the member of the key.
    JSON_TREE_VALUE* add(JSON_TREE_VALUE::KIND kind) {
        JSON_TREE_VALUE* value = nullptr;
        if (m_open.empty()) {
            value = m_root;
        } else if (m_open.back()->m_kind == JSON_TREE_VALUE::ARRAY) {
            m_open.back()->m_payload->items.emplace_back();
            value = &m_open.back()->m_payload->items.back();
        } else {
            m_open.back()->m_payload->members.emplace_back(std::move(m_key), JSON_TREE_VALUE());
            value = &m_open.back()->m_payload->members.back().second;
        }
        value->m_kind = kind;
        return value;
    }
    bool open(JSON_TREE_VALUE::KIND kind) {
        if (m_open.size() >= m_max_depth) {
            return refuse("lists and objects nested deeper than " + std::to_string(m_max_depth) +
                          " levels");
        }
        JSON_TREE_VALUE* value = add(kind);
        value->m_payload = std::make_unique<JSON_TREE_VALUE::PAYLOAD>();
        m_open.push_back(value);
        return true;
    }
    bool refuse(const std::string& what) {
        *m_error = what;
        return false;
    }

    size_t m_max_depth;                   // deepest nesting accepted
    JSON_TREE_VALUE* m_root;              // where the first value goes
    std::string* m_error;                 // text of the fault
    std::vector<JSON_TREE_VALUE*> m_open; // open containers, innermost last
    std::string m_key;                    // key of the next member
};

bool json_tree_parse(const std::string& text, size_t max_depth, JSON_TREE_VALUE* root,
                     std::string* error) {
    JSON_TREE_VALUE tree;
    std::string fault;
    JSON_TREE_BUILDER builder(max_depth, &tree, &fault);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& caught) {
        fault = json_tree_escape(caught.what());
        ok = false;
    }
    if (!ok) {
        *error = fault.empty() ? "the JSON text ends too early" : fault;
        return false;
    }
    *root = std::move(tree);
    return true;
}
