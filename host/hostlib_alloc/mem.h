// Tracked allocation of the host. Every block carries a small header with its size and the index
// of the module it was allocated for, so live blocks and bytes can be counted per module and a
// leak shows as a non-zero count. Allocation is single-threaded and cheap: no lock, no map lookup
// and no system call per call (small blocks come from size-class free lists).
#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "hostlib_common/host_export.h"

struct MEM_SEGMENT; // opaque memory segment handed to host services that allocate for themselves

class HOST_API MEM_MANAGER {
public:
    // The default segment; never null.
    static MEM_SEGMENT* get_default_segment();

    // Test face: live blocks and bytes of one module tag ("VANTE", "VANTE_EXTERNAL", "STL", ...).
    static size_t hb_live_blocks(const char* module);
    static size_t hb_live_bytes(const char* module);
    // Failure injection: the n-th next tracked allocation (1 = the very next) returns null, once.
    // 0 turns injection off. Container (MEM_STL_ALLOCATOR) allocations are never failed.
    static void hb_fail_after(long n);
    // Number of tracked allocations made since the last reset (all modules): the calls of
    // mem_malloc_wrapper (and so mem_strdup_wrapper and the class operators), failed ones
    // included; container allocations are not counted. hb_fail_after(k) for k = 1..count fails
    // each of them in turn. A reset turns injection off and zeroes this count, not the live counts.
    static unsigned long long hb_allocation_count();
};

// Registers a module with the allocator for the lifetime of the object (one static per library).
class HOST_API MEM_INITIALIZER {
public:
    explicit MEM_INITIALIZER(const char* module_name);
    ~MEM_INITIALIZER();
    MEM_INITIALIZER(const MEM_INITIALIZER&) = delete;
    MEM_INITIALIZER& operator=(const MEM_INITIALIZER&) = delete;

    static bool hb_is_registered(const char* module_name);

private:
    unsigned m_slot; // allocator slot of the registered module (0: none)
};

// Allocates size bytes for a module with a tag (the source path of the caller). Returns null when
// the allocation fails (or an injected failure fires). Modules need not be registered. Module tags
// are texts that live as long as the process (string literals): the allocator remembers their
// addresses. Every call counts toward hb_allocation_count and hb_fail_after.
HOST_API void* mem_malloc_wrapper(size_t size, const char* module, const char* tag);
// Frees a tracked block; null is ignored. module may be null to free a block of any module;
// otherwise it must be the module the block was allocated for (a host internal error if not).
HOST_API void mem_free_wrapper(void* p, const char* module);
// Tracked copy of a NUL-terminated text; null when the allocation fails.
HOST_API char* mem_strdup_wrapper(const char* text, const char* module, const char* tag);
// Container allocation under module "STL": never injected, never null (std::bad_alloc instead).
HOST_API void* mem_stl_allocate(size_t size);
HOST_API void mem_stl_deallocate(void* p) noexcept;

// The allocator of every container and string of the system (module "STL").
template <class T> struct MEM_STL_ALLOCATOR {
    typedef T value_type;
    MEM_STL_ALLOCATOR() noexcept = default;
    template <class U> MEM_STL_ALLOCATOR(const MEM_STL_ALLOCATOR<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(mem_stl_allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t) noexcept { mem_stl_deallocate(p); }
    template <class U> bool operator==(const MEM_STL_ALLOCATOR<U>&) const noexcept { return true; }
    template <class U> bool operator!=(const MEM_STL_ALLOCATOR<U>&) const noexcept { return false; }
};

typedef std::basic_string<char, std::char_traits<char>, MEM_STL_ALLOCATOR<char>> MEM_STL_STRING;
template <class T> using MEM_STL_VECTOR = std::vector<T, MEM_STL_ALLOCATOR<T>>;

// Lower-case copy of a text (ASCII letters only).
HOST_API MEM_STL_STRING stl_tolower(const MEM_STL_STRING& text);

// Class-specific operators that put a class and its subclasses on the tracked allocator under a
// fixed module. `new (tag) T(...)` returns null (without running the constructor) when the
// allocation fails; plain `new T` throws std::bad_alloc; `delete p` frees through the allocator.
#define MEM_CLASS_OPERATORS(MODULE)                                                                \
    static void* operator new(std::size_t size, const char* tag) noexcept {                        \
        return mem_malloc_wrapper(size, MODULE, tag);                                              \
    }                                                                                              \
    static void* operator new(std::size_t size) {                                                  \
        void* p = mem_malloc_wrapper(size, MODULE, __FILE__);                                      \
        if (p == nullptr)                                                                          \
            throw std::bad_alloc();                                                                \
        return p;                                                                                  \
    }                                                                                              \
    static void operator delete(void* p) noexcept { mem_free_wrapper(p, nullptr); }               \
    static void operator delete(void* p, const char*) noexcept { mem_free_wrapper(p, nullptr); }  \
    static void* operator new[](std::size_t size, const char* tag) noexcept {                      \
        return mem_malloc_wrapper(size, MODULE, tag);                                              \
    }                                                                                              \
    static void operator delete[](void* p) noexcept { mem_free_wrapper(p, nullptr); }             \
    static void operator delete[](void* p, const char*) noexcept { mem_free_wrapper(p, nullptr); }
