#include "allocation_counter.hpp"

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_tracing{false};
// Set while a stack is written, so what the unwinder allocates is not traced in turn.
thread_local bool t_writingTrace = false;

void WriteTrace(std::size_t size) {
    t_writingTrace = true;
    void* frames[32];
    const int n = backtrace(frames, 32);
    std::fprintf(stderr, "allocation of %zu bytes:\n", size);
    std::fflush(stderr);
    // The first frame is this function.
    if (n > 1) backtrace_symbols_fd(frames + 1, n - 1, 2);
    t_writingTrace = false;
}
}  // namespace

long bench::AllocationsSoFar() {
    return g_allocations.load(std::memory_order_relaxed);
}

void bench::SetAllocationTracing(bool on) {
    if (on) {
        // The unwinder loads itself on first use; do that before the traced window.
        void* warm[2];
        backtrace(warm, 2);
    }
    g_tracing.store(on, std::memory_order_relaxed);
}

// GCC cannot see that these replacements belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracing.load(std::memory_order_relaxed) && !t_writingTrace) WriteTrace(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
