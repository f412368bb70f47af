#include "engine/backends/bullet/bullet_memory.hpp"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <mutex>
#include <new>

namespace engine {

namespace {

constexpr size_t kBlockHeader = 16;  // the block's size class; keeps the heap's 16-byte alignment
constexpr size_t kClassBytes = 16;
constexpr size_t kClassCount = 33;  // blocks of up to 512 bytes are kept

struct FreeBlock {
    FreeBlock* next;
};

struct SmallBlocks {
    std::mutex lock;  // a runtime per thread is allowed, and a block may die on another thread
    FreeBlock* free[kClassCount] = {};
};

SmallBlocks& Blocks() {
    // Never destroyed: Bullet frees its last blocks while the program's statics go.
    static SmallBlocks* blocks = new SmallBlocks;
    return *blocks;
}

void* Allocate(size_t size) {
    const size_t sizeClass = (size + kClassBytes - 1) / kClassBytes;
    char* block = nullptr;
    if (sizeClass < kClassCount) {
        SmallBlocks& blocks = Blocks();
        std::lock_guard<std::mutex> hold(blocks.lock);
        if (FreeBlock* kept = blocks.free[sizeClass]) {
            blocks.free[sizeClass] = kept->next;
            block = reinterpret_cast<char*>(kept);
        }
    }
    if (!block) {
        const size_t bytes = sizeClass < kClassCount ? sizeClass * kClassBytes : size;
        block = static_cast<char*>(::operator new(kBlockHeader + bytes));
    }
    *reinterpret_cast<size_t*>(block) = sizeClass;
    return block + kBlockHeader;
}

void Free(void* memory) {
    if (!memory) return;
    char* block = static_cast<char*>(memory) - kBlockHeader;
    const size_t sizeClass = *reinterpret_cast<const size_t*>(block);
    if (sizeClass >= kClassCount) {
        ::operator delete(block);
        return;
    }
    SmallBlocks& blocks = Blocks();
    std::lock_guard<std::mutex> hold(blocks.lock);
    auto* kept = reinterpret_cast<FreeBlock*>(block);
    kept->next = blocks.free[sizeClass];
    blocks.free[sizeClass] = kept;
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
