#include "engine/backends/bullet/bullet_memory.hpp"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <new>

namespace engine {

namespace {

// Blocks are kept in sizes of 16-byte steps up to 1 KiB: the proxies and nodes that come and go
// are far smaller. Larger blocks (Bullet's arrays as they grow) go back to the heap.
constexpr size_t kStep = 16;
constexpr size_t kKeptSizes = 64;

// In front of every block: its size step, and the next free block of that size while it is free.
// 16 bytes, so the block after it keeps operator new's alignment.
struct alignas(16) BlockHeader {
    size_t sizeStep;
    BlockHeader* next;
};

BlockHeader* freeBlocks[kKeptSizes] = {};

void* Allocate(size_t size) {
    const size_t step = (size + kStep - 1) / kStep;
    if (step < kKeptSizes && freeBlocks[step]) {
        BlockHeader* block = freeBlocks[step];
        freeBlocks[step] = block->next;
        return block + 1;
    }
    auto* block = static_cast<BlockHeader*>(::operator new(sizeof(BlockHeader) + step * kStep));
    block->sizeStep = step;
    return block + 1;
}

void Free(void* memory) {
    if (!memory) return;
    BlockHeader* block = static_cast<BlockHeader*>(memory) - 1;
    if (block->sizeStep < kKeptSizes) {
        block->next = freeBlocks[block->sizeStep];
        freeBlocks[block->sizeStep] = block;
        return;
    }
    ::operator delete(block);
}

}  // namespace

void RouteBulletMemory() {
    static const bool routed = [] {
        btAlignedAllocSetCustom(Allocate, Free);
        return true;
    }();
    (void)routed;
}

}  // namespace engine
