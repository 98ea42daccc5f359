// BXT_BOOL_VECTOR: a fixed-size vector of bits on the tracked allocator. The object itself can be
// allocated with `new (module, tag) BXT_BOOL_VECTOR(bits)`, which yields null (without running
// the constructor) when the allocation fails; its bit storage lives on MEM_STL_ALLOCATOR ("STL").
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"

#include <cstddef>

class HOST_API BXT_BOOL_VECTOR {
public:
    // A vector of `bits` bits, all clear.
    explicit BXT_BOOL_VECTOR(size_t bits);

    // The bit at index; index >= size() is a host internal error.
    bool get_bit(size_t index) const;
    // Sets or clears the bit at index; index >= size() is a host internal error.
    void set_bit(size_t index, bool value = true);
    // Number of bits.
    size_t size() const { return m_bits; }

    // Tracked allocation of the object under a module (null on failure); plain new uses "HOST".
    static void* operator new(std::size_t size, const char* module, const char* tag) noexcept;
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const char* module, const char* tag) noexcept;

private:
    size_t m_bits;                    // number of bits
    MEM_STL_VECTOR<unsigned> m_words; // the bits, 32 per word, bit i in word i / 32
};
