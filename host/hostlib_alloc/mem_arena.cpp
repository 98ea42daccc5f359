// Arena blocks: a header on each block links them for release. Blocks start small, so that the
// many small designs of a test run stay small, and double up to the large-page size; blocks of
// that size are aligned to it and offered to the system for large pages, which keeps the page
// walks of a large design's walk in order few.
#include "hostlib_alloc/mem_arena.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace {

const std::size_t l_first_block_size = 4096;
const std::size_t l_large_page_size = 2 * 1024 * 1024;
// Room for a block's header; objects start after it, at a cache line in the blocks of the arena.
const std::size_t l_header_size = 64;

} // namespace

struct MEM_ARENA::BLOCK {
    BLOCK* m_next; // the block made before this one
};

void* MEM_ARENA::allocate_in_new_block(std::size_t size, std::size_t align) {
    static_assert(sizeof(BLOCK) <= l_header_size, "a block's header fits its room");
#if defined(__SANITIZE_ADDRESS__)
    // One block per object, so that the sanitizer sees each object's bounds and its use after
    // release.
    const std::size_t block_size = l_header_size + size;
    void* storage = std::malloc(block_size);
    (void)align;
#else
    if (m_next_block_size == 0)
        m_next_block_size = l_first_block_size;
    std::size_t block_size = m_next_block_size;
    while (block_size < l_header_size + size + align)
        block_size *= 2;
    if (m_next_block_size < l_large_page_size)
        m_next_block_size *= 2;
    void* storage = nullptr;
    if (block_size >= l_large_page_size) {
        block_size = (block_size + l_large_page_size - 1) / l_large_page_size * l_large_page_size;
        storage = std::aligned_alloc(l_large_page_size, block_size);
        if (storage != nullptr)
            madvise(storage, block_size, MADV_HUGEPAGE);
    } else {
        storage = std::aligned_alloc(l_header_size, block_size);
    }
#endif
    if (storage == nullptr)
        throw std::bad_alloc();
    BLOCK* block = ::new (storage) BLOCK{m_blocks};
    m_blocks = block;
    char* first = static_cast<char*>(storage) + l_header_size;
#if defined(__SANITIZE_ADDRESS__)
    m_next = first + size;
    m_end = m_next;
    return first;
#else
    m_end = static_cast<char*>(storage) + block_size;
    m_next = first;
    const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(m_next) + (align - 1)) &
                              ~static_cast<std::uintptr_t>(align - 1);
    m_next = reinterpret_cast<char*>(at + size);
    return reinterpret_cast<void*>(at);
#endif
}

void MEM_ARENA::release() {
    while (m_blocks != nullptr) {
        BLOCK* next = m_blocks->m_next;
        std::free(m_blocks);
        m_blocks = next;
    }
    m_next = nullptr;
    m_end = nullptr;
    m_next_block_size = 0;
}
