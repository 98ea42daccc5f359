// Out-of-line parts of the containers: BXT_HASH sizing, the bool vector and the regular
// expression (over std::regex, kept out of the header).
#include "hostlib_containers/bxt_bool_vector.h"
#include "hostlib_containers/bxt_hash.h"
#include "hostlib_containers/bxt_regexp.h"

#include <climits>
// GCC 12 reports a false maybe-uninitialized inside its own <regex> under the sanitizers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop

#include "hostlib_reports/msg.h"

// Supplies hash table sizes, builds and allocates bool vectors through the host's memory wrappers,
// and runs regular expressions over std::regex. BXT_REGEXP compiles its pattern once in the
// constructor, and search reuses that body until the destructor frees it.
unsigned bxt_hash_initial_size() {
    return 61;
}

unsigned bxt_hash_next_size(unsigned n) {
    unsigned grown = n + n / 2;
    // For 0 and 1 the sum does not grow, and near the top it wraps below n, so both cases step by
    // one: 61 gives 91, 1 gives 2, and UINT_MAX stays as it is.
    if (grown <= n)
        grown = n == UINT_MAX ? n : n + 1;
    return grown;
}

// With 33 bits beyond the inline ones, (33 + 31) / 32 gives 2 words; testing the size first keeps
// the unsigned subtraction from wrapping.
BXT_BOOL_VECTOR::BXT_BOOL_VECTOR(size_t bits)
    : m_bits(bits), m_words(bits > l_inline_bits ? (bits - l_inline_bits + 31) / 32 : 0, 0u) {
}

void BXT_BOOL_VECTOR::report_index_error() {
    MSG_INTERNAL_ERROR::report("index < size()", "HOST", __FILE__, __LINE__);
}

void* BXT_BOOL_VECTOR::operator new(std::size_t size, const char* module,
                                    const char* tag) noexcept {
    return mem_malloc_wrapper(size, module, tag);
}

void* BXT_BOOL_VECTOR::operator new(std::size_t size) {
    void* p = mem_malloc_wrapper(size, "HOST", __FILE__);
    // A plain new must not return null, whereas the noexcept form above may, and its
    // new-expression then yields null.
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void BXT_BOOL_VECTOR::operator delete(void* p) noexcept {
    mem_free_wrapper(p, nullptr);
}

// Called when a constructor throws after the matching tagged new, so that the block is not leaked.
void BXT_BOOL_VECTOR::operator delete(void* p, const char* /*module*/,
                                      const char* /*tag*/) noexcept {
    mem_free_wrapper(p, nullptr);
}

struct BXT_REGEXP::BODY {
    std::regex m_regex; // the compiled pattern
};

BXT_REGEXP::BXT_REGEXP(const char* pattern) : m_body(nullptr) {
    if (pattern == nullptr)
        MSG_INTERNAL_ERROR::report("pattern != NULL", "HOST", __FILE__, __LINE__);
    try {
        m_body = new BODY{std::regex(pattern, std::regex::ECMAScript)};
    } catch (const std::regex_error&) {
        MSG_INTERNAL_ERROR::report("valid regular expression", "HOST", __FILE__, __LINE__);
    }
}

BXT_REGEXP::~BXT_REGEXP() {
    delete m_body;
}

bool BXT_REGEXP::search(const char* text, int* match_start) const {
    // Set before the early returns, so null text and a failed search both leave -1.
    if (match_start != nullptr)
        *match_start = -1;
    if (text == nullptr)
        return false;
    std::cmatch match;
    if (!std::regex_search(text, match, m_body->m_regex))
        return false;
    if (match_start != nullptr)
        *match_start = static_cast<int>(match.position(0));
    return true;
}
