// The JSON tree of the design loader, built from the JSON parser's events. Containers are made in
// place in their parent as soon as they open; the open ones stay on a stack of pointers, which
// stay valid because only the innermost open container grows. The events come first from a quick
// reader of the form netlists take (ASCII strings, whole numbers); a text it does not take whole
// is read again by the general parser, which defines the tree and every fault text.
#include "design_loader/json_tree.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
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

// The quick reader: the events of a JSON text whose strings hold printable ASCII and the short
// escapes only and whose numbers are whole numbers of up to 18 digits, which are the events the
// general parser gives for that text. False as soon as the text leaves that form, or is not JSON,
// or the builder refuses a value; the caller then reads the whole text with the general parser.
class JSON_TREE_QUICK_READER {
public:
    JSON_TREE_QUICK_READER(const std::string& text, JSON_TREE_BUILDER* builder)
        : m_at(text.data()), m_end(text.data() + text.size()), m_builder(builder) {}

    // The whole text: one value between optional white space.
    bool read() {
        if (!value())
            return false;
        skip_space();
        return m_at == m_end;
    }

private:
    void skip_space() {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }
    // Whether the text goes on with word (true, false, null), which is then passed.
    bool word(const char* word, size_t length) {
        if (static_cast<size_t>(m_end - m_at) < length || std::memcmp(m_at, word, length) != 0)
            return false;
        m_at += length;
        return true;
    }
    // A string from its opening quote into *out.
    bool string(std::string* out) {
        ++m_at;
        const char* run = m_at;
        // Most strings have no escape: one copy of the run.
        while (m_at != m_end && *m_at != '"' && *m_at != '\\' && printable(*m_at))
            ++m_at;
        out->assign(run, m_at);
        while (m_at != m_end) {
            const char c = *m_at++;
            if (c == '"')
                return true;
            if (c != '\\') {
                if (!printable(c))
                    return false;
                out->push_back(c);
                continue;
            }
            if (m_at == m_end)
                return false;
            switch (*m_at++) {
            case '"':
                out->push_back('"');
                break;
            case '\\':
                out->push_back('\\');
                break;
            case '/':
                out->push_back('/');
                break;
            case 'b':
                out->push_back('\b');
                break;
            case 'f':
                out->push_back('\f');
                break;
            case 'n':
                out->push_back('\n');
                break;
            case 'r':
                out->push_back('\r');
                break;
            case 't':
                out->push_back('\t');
                break;
            default: // \u and faults
                return false;
            }
        }
        return false;
    }
    static bool printable(char c) { return c >= 0x20 && c < 0x7f; }
    // A whole number: a minus sign, then 0 or up to 18 digits without a leading zero; then
    // anything but a fraction, an exponent or another digit.
    bool number() {
        const bool negative = *m_at == '-';
        if (negative)
            ++m_at;
        const char* digits = m_at;
        uint64_t value = 0;
        while (m_at != m_end && *m_at >= '0' && *m_at <= '9')
            value = value * 10 + static_cast<uint64_t>(*m_at++ - '0');
        const size_t count = static_cast<size_t>(m_at - digits);
        if (count == 0 || count > 18 || (count > 1 && *digits == '0'))
            return false;
        if (m_at != m_end && (*m_at == '.' || *m_at == 'e' || *m_at == 'E'))
            return false;
        if (negative)
            return m_builder->number_integer(-static_cast<int64_t>(value));
        return m_builder->number_unsigned(value);
    }
    bool value() {
        skip_space();
        if (m_at == m_end)
            return false;
        switch (*m_at) {
        case '{':
            return object();
        case '[':
            return array();
        case '"': {
            std::string text;
            return string(&text) && m_builder->string(text);
        }
        case 't':
            return word("true", 4) && m_builder->boolean(true);
        case 'f':
            return word("false", 5) && m_builder->boolean(false);
        case 'n':
            return word("null", 4) && m_builder->null();
        default:
            return (*m_at == '-' || (*m_at >= '0' && *m_at <= '9')) && number();
        }
    }
    bool object() {
        ++m_at;
        if (!m_builder->start_object(static_cast<std::size_t>(-1)))
            return false;
        skip_space();
        if (m_at != m_end && *m_at == '}') {
            ++m_at;
            return m_builder->end_object();
        }
        std::string key;
        for (;;) {
            skip_space();
            if (m_at == m_end || *m_at != '"' || !string(&key) || !m_builder->key(key))
                return false;
            skip_space();
            if (m_at == m_end || *m_at++ != ':' || !value())
                return false;
            skip_space();
            if (m_at == m_end)
                return false;
            const char c = *m_at++;
            if (c == '}')
                return m_builder->end_object();
            if (c != ',')
                return false;
        }
    }
    bool array() {
        ++m_at;
        if (!m_builder->start_array(static_cast<std::size_t>(-1)))
            return false;
        skip_space();
        if (m_at != m_end && *m_at == ']') {
            ++m_at;
            return m_builder->end_array();
        }
        for (;;) {
            if (!value())
                return false;
            skip_space();
            if (m_at == m_end)
                return false;
            const char c = *m_at++;
            if (c == ']')
                return m_builder->end_array();
            if (c != ',')
                return false;
        }
    }

    const char* m_at;             // the next byte
    const char* m_end;            // the end of the text
    JSON_TREE_BUILDER* m_builder; // receiver of the events
};

bool json_tree_parse(const std::string& text, size_t max_depth, JSON_TREE_VALUE* root,
                     std::string* error) {
    {
        JSON_TREE_VALUE tree;
        std::string fault;
        JSON_TREE_BUILDER builder(max_depth, &tree, &fault);
        if (JSON_TREE_QUICK_READER(text, &builder).read()) {
            *root = std::move(tree);
            return true;
        }
    }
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
