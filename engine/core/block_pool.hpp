#pragma once
// Recycled memory for the small objects that game logic makes and drops all the time: routine
// frames and states, tweens and their callbacks. A freed block goes back to a list of its size
// and serves the next request of that size; new sizes are cut from large slabs, so once a run
// has warmed up, starting a tween or a routine does not go to the heap. Blocks above
// kLargestPooledBlock come from the heap as usual. Safe to use from any thread.

#include <cstddef>
#include <new>

namespace engine {

namespace block_pool {

inline constexpr std::size_t kLargestPooledBlock = 2048;

void* Allocate(std::size_t size);
// `size` is the one the block was allocated with.
void Release(void* block, std::size_t size) noexcept;

}  // namespace block_pool

// An allocator over the block pool, for std::allocate_shared and containers.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(block_pool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { block_pool::Release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
