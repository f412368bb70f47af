#include "engine/core/block_pool.hpp"

#include <algorithm>
#include <array>
#include <mutex>

namespace engine::block_pool {

namespace {

constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kClasses = kLargestPooledBlock / kGrain;
// Large enough that a whole run's tweens and routines come out of the first slab.
constexpr std::size_t kSlabBytes = 256 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    std::array<FreeBlock*, kClasses> free{};
    char* slab = nullptr;
    std::size_t slabLeft = 0;
};

// Never destroyed: objects with static storage may give blocks back during exit.
Pool& ThePool() {
    static Pool* pool = new Pool();
    return *pool;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - (size ? 1 : 0);
}

}  // namespace

void* Allocate(std::size_t size) {
    if (size > kLargestPooledBlock) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    const std::size_t bytes = (c + 1) * kGrain;
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (FreeBlock* block = pool.free[c]) {
        pool.free[c] = block->next;
        return block;
    }
    if (pool.slabLeft < bytes) {
        // The rest of the old slab is not lost to its sizes: it is handed out as free blocks.
        while (pool.slabLeft >= kGrain) {
            const std::size_t rest = std::min(pool.slabLeft, kLargestPooledBlock);
            const std::size_t restClass = rest / kGrain - 1;
            auto* block = reinterpret_cast<FreeBlock*>(pool.slab);
            block->next = pool.free[restClass];
            pool.free[restClass] = block;
            pool.slab += (restClass + 1) * kGrain;
            pool.slabLeft -= (restClass + 1) * kGrain;
        }
        // Slabs live as long as the process: their blocks circulate between sizes' lists.
        pool.slab = static_cast<char*>(::operator new(kSlabBytes));
        pool.slabLeft = kSlabBytes;
    }
    void* block = pool.slab;
    pool.slab += bytes;
    pool.slabLeft -= bytes;
    return block;
}

void Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kLargestPooledBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = ClassOf(size);
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = pool.free[c];
    pool.free[c] = free;
}

}  // namespace engine::block_pool
