// Storage for the many small objects of one owner that live until the owner drops them all at once
// (the names of a name manager, the atoms and terminals of a netlist). Objects are carved one
// after another out of blocks that double in size up to a large block, so objects made one after
// another lie one after another in memory and a walk in creation order reads memory in order.
// Large blocks ask the system for large pages. Address sanitizer builds take every object from
// malloc, so that a use after the owner dropped it is still seen. Single-threaded, like the owners.
#pragma once

#include <cstddef>
#include <cstdint>

class MEM_ARENA {
public:
    MEM_ARENA() = default;
    ~MEM_ARENA() { release(); }
    MEM_ARENA(const MEM_ARENA&) = delete;
    MEM_ARENA& operator=(const MEM_ARENA&) = delete;

    // Room for size bytes aligned to align (a power of two; address sanitizer builds align to
    // at most 16); never null (std::bad_alloc when the system has no memory). Constructing and
    // destroying objects there is the caller's.
    void* allocate(std::size_t size, std::size_t align);
    // Frees every block; objects in them must have been destroyed. The arena can be used again.
    void release();

private:
    struct BLOCK;
    void* allocate_in_new_block(std::size_t size, std::size_t align);

    char* m_next = nullptr;         // next free byte of the current block
    char* m_end = nullptr;          // end of the current block
    BLOCK* m_blocks = nullptr;      // every block, the current one first; owned
    std::size_t m_next_block_size = 0; // size of the next block; 0 before the first
};

inline void* MEM_ARENA::allocate(std::size_t size, std::size_t align) {
#if !defined(__SANITIZE_ADDRESS__)
    const std::uintptr_t at =
        (reinterpret_cast<std::uintptr_t>(m_next) + (align - 1)) & ~static_cast<std::uintptr_t>(align - 1);
    if (m_next != nullptr && at + size <= reinterpret_cast<std::uintptr_t>(m_end)) {
        m_next = reinterpret_cast<char*>(at + size);
        return reinterpret_cast<void*>(at);
    }
#endif
    return allocate_in_new_block(size, align);
}
