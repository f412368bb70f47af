/*
 * Checks SmallFunction, a copyable wrapper for callables, and the block pool that serves larger
 * ones. Ownership is observed from outside: the test callable holds a shared_ptr, so its use count
 * shows how many copies of the callable are alive.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "engine/core/block_pool.hpp"
#include "engine/core/small_function.hpp"

using namespace engine;

namespace {

// A callable that holds a shared count (to see when copies die) and `Pad` bytes of data, so it
// is kept in place or in the pool by its size.
template <size_t Pad>
struct Adder {
    std::shared_ptr<int> life;
    std::array<char, Pad> pad{};
    int operator()(int x) const { return x + *life; }
};

// F must be constructible from a shared_ptr<int>. The same steps run for both storage kinds, since
// copying, moving and destroying may take different paths for each.
template <class F>
void CheckOwnership(const char* name) {
    SCOPED_TRACE(name);
    auto life = std::make_shared<int>(5);
    {
        SmallFunction<int(int)> a = F{life};
        EXPECT_EQ(a(1), 6);
        SmallFunction<int(int)> b = a;
        // The three owners are life itself, the callable in a and the one in b.
        EXPECT_EQ(life.use_count(), 3) << "a copy owns its own callable";
        SmallFunction<int(int)> c = std::move(a);
        EXPECT_FALSE(a) << "a moved-from wrapper is empty";
        EXPECT_EQ(c(2), 7);
        EXPECT_EQ(life.use_count(), 3) << "moving hands the callable over";
        b = nullptr;
        EXPECT_EQ(life.use_count(), 2);
        c = SmallFunction<int(int)>([](int x) { return -x; });
        // b was emptied and c has just dropped its Adder, which leaves only the local pointer. A
        // count still above 1 would mean a leaked callable.
        EXPECT_EQ(life.use_count(), 1) << "assigning destroys the old callable";
        EXPECT_EQ(c(3), -3);
    }
    EXPECT_EQ(life.use_count(), 1);
}

TEST(SmallFunction, HoldsSmallAndLargeCallablesWithValueSemantics) {
    CheckOwnership<Adder<1>>("in place");
    CheckOwnership<Adder<200>>("in the pool");
}

TEST(SmallFunction, EmptySourcesMakeAnEmptyWrapper) {
    // An empty std::function is itself a valid object, so the wrapper has to look inside it.
    // Otherwise it would test true and calling it would throw std::bad_function_call.
    SmallFunction<void()> fromEmptyStd = std::function<void()>();
    void (*null)() = nullptr;
    SmallFunction<void()> fromNullPointer = null;
    SmallFunction<void()> fromNull = nullptr;
    EXPECT_FALSE(fromEmptyStd);
    EXPECT_FALSE(fromNullPointer);
    EXPECT_FALSE(fromNull);
    int calls = 0;
    SmallFunction<void()> fromStd = std::function<void()>([&] { ++calls; });
    ASSERT_TRUE(fromStd);
    fromStd();
    EXPECT_EQ(calls, 1);
}

TEST(BlockPool, ReusesFreedBlocksAndKeepsLiveOnesApart) {
    // Sizes on both sides of 16 and of the largest pooled block, where an off-by-one in choosing a
    // block would show.
    const size_t sizes[] = {
        1, 16, 17, 120, 272, block_pool::kLargestPooledBlock, block_pool::kLargestPooledBlock + 1};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        void* a = block_pool::Allocate(size);
        void* b = block_pool::Allocate(size);
        ASSERT_NE(a, b);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % alignof(std::max_align_t), 0u);
        std::memset(a, 0xAA, size);
        // b is filled after a, so if the blocks overlapped at a's last byte, that byte would now
        // read 0x55.
        std::memset(b, 0x55, size);
        EXPECT_EQ(static_cast<unsigned char*>(a)[size - 1], 0xAA) << "blocks overlap";
        block_pool::Release(b, size);
        // Reuse of the same address is expected only up to the pool's limit. Above it the new
        // block may lie anywhere, so b just takes the new address for the release below.
        if (size <= block_pool::kLargestPooledBlock)
            EXPECT_EQ(block_pool::Allocate(size), b) << "a freed block serves its size again";
        else
            b = block_pool::Allocate(size);
        block_pool::Release(a, size);
        block_pool::Release(b, size);
    }
}

}  // namespace
