// Tracked allocation. Every block starts with a 16-byte header {magic, module slot, size}; the
// payload follows, 16-byte aligned. Module tags map to a small fixed table of slots (last two tags
// cached, then pointer equality, then strcmp), so the hot path has no lock, no map, no system call
// and no formatting. Payloads of up to 256 bytes come from size-class free lists carved out of
// large chunks; freed small blocks go back to their class. Single-threaded by contract.
#include "hostlib_alloc/mem.h"

#include "hostlib_common/host_reset.h"
#include "hostlib_reports/msg.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

struct MEM_SEGMENT {
    int m_unused; // the host has one segment; it carries nothing
};

namespace {

const uint32_t l_magic_live = 0x4B4D454Du;  // a live tracked block
const uint32_t l_magic_freed = 0x44454144u; // a block that was freed (catches double frees)

struct BLOCK_HEADER {
    uint32_t m_magic;  // l_magic_live while the block is live
    uint32_t m_module; // slot index of the module the block was allocated for
    uint64_t m_size;   // payload size in bytes as requested
};
static_assert(sizeof(BLOCK_HEADER) == 16, "the payload must stay 16-byte aligned");

// Address sanitizer builds take every block from malloc so that it sees each use after free.
#if defined(__SANITIZE_ADDRESS__)
const size_t l_small_max = 0;
#else
const size_t l_small_max = 256;
#endif
const size_t l_class_step = 16;
const size_t l_class_count = 256 / l_class_step;
const size_t l_chunk_bytes = 64 * 1024;

// Free lists of the size classes; a free block's payload holds the link to the next one.
struct FREE_BLOCK {
    FREE_BLOCK* m_next; // next free block of the same class
};
FREE_BLOCK* s_free_lists[l_class_count];
char* s_chunk_next = nullptr; // next unused byte of the current chunk
char* s_chunk_end = nullptr;  // end of the current chunk

struct MODULE_SLOT {
    const char* m_name;       // owned copy of the tag (null: slot unused)
    const char* m_aliases[4]; // tag pointers seen for this slot (fast pointer matches)
    size_t m_live_blocks;     // blocks allocated and not yet freed
    size_t m_live_bytes;      // payload bytes of those blocks
    int m_registrations;      // live MEM_INITIALIZER objects of this module
};
const uint32_t l_slot_count = 64;
MODULE_SLOT s_slots[l_slot_count]; // slot 0 is "(other)": tags beyond the table and null tags
uint32_t s_slot_used = 0;          // slots in use after slot 0

// The two most recent distinct tag pointers and their slots (entry 0 the newer): a module often
// allocates under one copy of its tag and frees under another.
const char* s_cache_tag[2] = {nullptr, nullptr}; // tag pointers of the last lookups
uint32_t s_cache_slot[2] = {0, 0};               // their slots
int s_stl_slot = -1;                             // slot of "STL", once known

long s_fail_countdown = 0;                 // 0: no injection; otherwise fails when it reaches 0
unsigned long long s_allocation_count = 0; // mem_malloc_wrapper calls since the last reset

MEM_SEGMENT s_default_segment = {0};

char* l_copy_name(const char* name) {
    size_t length = std::strlen(name);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy != nullptr)
        std::memcpy(copy, name, length + 1);
    return copy;
}

// The slot of a tag, or -1 when no slot has that name yet.
int l_find_slot(const char* module) {
    for (uint32_t i = 1; i <= s_slot_used; ++i) {
        MODULE_SLOT& slot = s_slots[i];
        for (const char* alias : slot.m_aliases)
            if (alias == module)
                return static_cast<int>(i);
    }
    for (uint32_t i = 1; i <= s_slot_used; ++i) {
        MODULE_SLOT& slot = s_slots[i];
        if (std::strcmp(slot.m_name, module) == 0) {
            for (const char*& alias : slot.m_aliases) {
                if (alias == nullptr) {
                    alias = module;
                    break;
                }
            }
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The slot named exactly so, by text only (queries may pass short-lived texts); -1 when none.
int l_find_slot_by_name(const char* module) {
    for (uint32_t i = 1; i <= s_slot_used; ++i)
        if (std::strcmp(s_slots[i].m_name, module) == 0)
            return static_cast<int>(i);
    return -1;
}

uint32_t l_slot_of_slow(const char* module) {
    uint32_t index = 0;
    if (module != nullptr) {
        int found = l_find_slot(module);
        if (found >= 0) {
            index = static_cast<uint32_t>(found);
        } else if (s_slot_used + 1 < l_slot_count) {
            char* name = l_copy_name(module);
            if (name != nullptr) {
                index = ++s_slot_used;
                s_slots[index].m_name = name;
                s_slots[index].m_aliases[0] = module;
            }
        }
    }
    s_cache_tag[1] = s_cache_tag[0];
    s_cache_slot[1] = s_cache_slot[0];
    s_cache_tag[0] = module;
    s_cache_slot[0] = index;
    return index;
}

inline uint32_t l_slot_of(const char* module) {
    if (module != nullptr) {
        if (module == s_cache_tag[0])
            return s_cache_slot[0];
        if (module == s_cache_tag[1])
            return s_cache_slot[1];
    }
    return l_slot_of_slow(module);
}

inline size_t l_class_of(size_t size) {
    return size == 0 ? 0 : (size - 1) / l_class_step;
}

void* l_small_alloc(size_t size) {
    size_t cls = l_class_of(size);
    FREE_BLOCK* block = s_free_lists[cls];
    if (block != nullptr) {
        s_free_lists[cls] = block->m_next;
        return reinterpret_cast<char*>(block) - sizeof(BLOCK_HEADER);
    }
    size_t bytes = sizeof(BLOCK_HEADER) + (cls + 1) * l_class_step;
    if (static_cast<size_t>(s_chunk_end - s_chunk_next) < bytes) {
        // The tail of the old chunk is given up; chunks are never returned.
        char* chunk = static_cast<char*>(std::aligned_alloc(16, l_chunk_bytes));
        if (chunk == nullptr)
            return nullptr;
        s_chunk_next = chunk;
        s_chunk_end = chunk + l_chunk_bytes;
    }
    char* raw = s_chunk_next;
    s_chunk_next += bytes;
    return raw;
}

inline void l_small_free(void* raw, size_t size) {
    FREE_BLOCK* block =
        reinterpret_cast<FREE_BLOCK*>(static_cast<char*>(raw) + sizeof(BLOCK_HEADER));
    size_t cls = l_class_of(size);
    block->m_next = s_free_lists[cls];
    s_free_lists[cls] = block;
}

// Allocates a block with its header for a slot; null when memory is exhausted.
inline void* l_allocate(size_t size, uint32_t slot) {
    void* raw;
    if (size <= l_small_max) {
        raw = l_small_alloc(size);
    } else {
        if (size > SIZE_MAX - sizeof(BLOCK_HEADER))
            return nullptr;
        raw = std::malloc(sizeof(BLOCK_HEADER) + size);
    }
    if (raw == nullptr)
        return nullptr;
    BLOCK_HEADER* header = static_cast<BLOCK_HEADER*>(raw);
    header->m_magic = l_magic_live;
    header->m_module = slot;
    header->m_size = size;
    MODULE_SLOT& accounts = s_slots[slot];
    ++accounts.m_live_blocks;
    accounts.m_live_bytes += size;
    return header + 1;
}

inline BLOCK_HEADER* l_header_of(void* p) {
    return static_cast<BLOCK_HEADER*>(p) - 1;
}

inline void l_release(BLOCK_HEADER* header) {
    MODULE_SLOT& accounts = s_slots[header->m_module];
    size_t size = static_cast<size_t>(header->m_size);
    --accounts.m_live_blocks;
    accounts.m_live_bytes -= size;
    header->m_magic = l_magic_freed;
    if (size <= l_small_max)
        l_small_free(header, size);
    else
        std::free(header);
}

void l_reset() {
    s_fail_countdown = 0;
    s_allocation_count = 0;
}

struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
} s_reset_registration;

} // namespace

MEM_SEGMENT* MEM_MANAGER::get_default_segment() {
    return &s_default_segment;
}

size_t MEM_MANAGER::hb_live_blocks(const char* module) {
    if (module == nullptr)
        return 0;
    int slot = l_find_slot_by_name(module);
    return slot < 0 ? 0 : s_slots[slot].m_live_blocks;
}

size_t MEM_MANAGER::hb_live_bytes(const char* module) {
    if (module == nullptr)
        return 0;
    int slot = l_find_slot_by_name(module);
    return slot < 0 ? 0 : s_slots[slot].m_live_bytes;
}

void MEM_MANAGER::hb_fail_after(long n) {
    s_fail_countdown = n > 0 ? n : 0;
}

unsigned long long MEM_MANAGER::hb_allocation_count() {
    return s_allocation_count;
}

MEM_INITIALIZER::MEM_INITIALIZER(const char* module_name) : m_slot(l_slot_of(module_name)) {
    if (m_slot != 0)
        ++s_slots[m_slot].m_registrations;
}

MEM_INITIALIZER::~MEM_INITIALIZER() {
    if (m_slot != 0)
        --s_slots[m_slot].m_registrations;
}

bool MEM_INITIALIZER::hb_is_registered(const char* module_name) {
    if (module_name == nullptr)
        return false;
    int slot = l_find_slot_by_name(module_name);
    return slot > 0 && s_slots[slot].m_registrations > 0;
}

void* mem_malloc_wrapper(size_t size, const char* module, const char* /*tag*/) {
    ++s_allocation_count;
    if (s_fail_countdown != 0 && --s_fail_countdown == 0)
        return nullptr;
    return l_allocate(size, l_slot_of(module));
}

void mem_free_wrapper(void* p, const char* module) {
    if (p == nullptr)
        return;
    BLOCK_HEADER* header = l_header_of(p);
    if (header->m_magic != l_magic_live)
        MSG_INTERNAL_ERROR::report("header->m_magic == l_magic_live", "HOST", __FILE__, __LINE__);
    if (module != nullptr && header->m_module != l_slot_of(module))
        MSG_INTERNAL_ERROR::report("header->m_module == l_slot_of(module)", "HOST", __FILE__,
                                   __LINE__);
    l_release(header);
}

char* mem_strdup_wrapper(const char* text, const char* module, const char* tag) {
    if (text == nullptr)
        return nullptr;
    size_t length = std::strlen(text);
    char* copy = static_cast<char*>(mem_malloc_wrapper(length + 1, module, tag));
    if (copy != nullptr)
        std::memcpy(copy, text, length + 1);
    return copy;
}

void* mem_stl_allocate(size_t size) {
    if (s_stl_slot < 0)
        s_stl_slot = static_cast<int>(l_slot_of_slow("STL"));
    void* p = l_allocate(size, static_cast<uint32_t>(s_stl_slot));
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void mem_stl_deallocate(void* p) noexcept {
    if (p == nullptr)
        return;
    BLOCK_HEADER* header = l_header_of(p);
    if (header->m_magic != l_magic_live) {
        // A container frees from a noexcept path: the error cannot be thrown, only reported.
        try {
            MSG_INTERNAL_ERROR::report("header->m_magic == l_magic_live", "HOST", __FILE__,
                                       __LINE__);
        } catch (...) {
            std::abort();
        }
    }
    l_release(header);
}

MEM_STL_STRING stl_tolower(const MEM_STL_STRING& text) {
    MEM_STL_STRING lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}
