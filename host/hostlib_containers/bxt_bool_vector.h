// BXT_BOOL_VECTOR: a fixed-size vector of bits on the tracked allocator. The object itself can be
// allocated with `new (module, tag) BXT_BOOL_VECTOR(bits)`, which yields null (without running
// the constructor) when the allocation fails. The first 64 bits live in the object itself, so a
// small vector makes no further allocation; bits beyond them live on MEM_STL_ALLOCATOR ("STL").
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"

#include <cstddef>
#include <cstdint>

class HOST_API BXT_BOOL_VECTOR {
public:
    // A vector of `bits` bits, all clear.
    explicit BXT_BOOL_VECTOR(size_t bits);

    // The bit at index; index >= size() is a host internal error.
    bool get_bit(size_t index) const {
        if (index >= m_bits)
            report_index_error();
        if (index < l_inline_bits)
            return ((m_low >> index) & 1u) != 0;
        const size_t rest = index - l_inline_bits;
        return ((m_words[rest / 32] >> (rest % 32)) & 1u) != 0;
    }
    // Sets or clears the bit at index; index >= size() is a host internal error.
    void set_bit(size_t index, bool value = true) {
        if (index >= m_bits)
            report_index_error();
        if (index < l_inline_bits) {
            const uint64_t mask = uint64_t{1} << index;
            m_low = value ? (m_low | mask) : (m_low & ~mask);
            return;
        }
        const size_t rest = index - l_inline_bits;
        const unsigned mask = 1u << (rest % 32);
        m_words[rest / 32] = value ? (m_words[rest / 32] | mask) : (m_words[rest / 32] & ~mask);
    }
    // Number of bits.
    size_t size() const { return m_bits; }
    // Bits 0 to 63 at once, bit i at (1 << i); bits at or past size() are clear.
    uint64_t get_low_bits() const { return m_low; }

    // Tracked allocation of the object under a module (null on failure); plain new uses "HOST".
    static void* operator new(std::size_t size, const char* module, const char* tag) noexcept;
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const char* module, const char* tag) noexcept;

private:
    static constexpr size_t l_inline_bits = 64;
    [[noreturn]] static void report_index_error();

    size_t m_bits;                    // number of bits
    uint64_t m_low = 0;               // bits 0 to 63, bit i at (1 << i)
    MEM_STL_VECTOR<unsigned> m_words; // bits from 64 on, 32 per word: bit 64 + i in word i / 32
};
