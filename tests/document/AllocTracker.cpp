/*
 * Replaces the program's global operator new and delete with versions that can count the bytes
 * held and refuse large requests. The replaced operators all go through Allocate and Release,
 * which consult process-wide atomics. The two public functions set those atomics, run the callback
 * and switch them back, also when it throws. Because the state is shared, calls of the same
 * function must not nest or overlap.
 */
#include "AllocTracker.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_bOn{false};
std::atomic<long long> g_nCurrent{0};
std::atomic<long long> g_nPeak{0};
std::atomic<std::size_t> g_nFailFrom{SIZE_MAX};

void* Allocate(std::size_t n) {
    if (n >= g_nFailFrom.load(std::memory_order_relaxed))
        throw std::bad_alloc();
    // malloc(0) may return null, which would look like memory running out, while operator new must
    // return a real pointer even for zero bytes.
    void* p = std::malloc(n ? n : 1);
    if (p == nullptr)
        throw std::bad_alloc();
    if (g_bOn.load(std::memory_order_relaxed)) {
        // The block's real size is counted instead of n, because Release is given no size and must
        // subtract the same amount.
        const long long nNow = g_nCurrent += static_cast<long long>(malloc_usable_size(p));
        long long nPeak = g_nPeak.load();
        // A failed exchange reloads nPeak, so the loop ends as soon as another thread has stored a
        // peak at least as high.
        while (nNow > nPeak && !g_nPeak.compare_exchange_weak(nPeak, nNow)) {
        }
    }
    return p;
}

void Release(void* p) noexcept {
    if (p == nullptr)
        return;
    if (g_bOn.load(std::memory_order_relaxed)) {
        // A block allocated before counting began can be freed during it and take the count below
        // zero, hence the signed counter.
        g_nCurrent -= static_cast<long long>(malloc_usable_size(p));
    }
    std::free(p);
}
}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

std::size_t alloctrack::PeakBytesDuring(const std::function<void()>& fn) {
    g_nCurrent = 0;
    g_nPeak = 0;
    g_bOn = true;
    try {
        fn();
    } catch (...) {
        g_bOn = false;
        throw;
    }
    g_bOn = false;
    return static_cast<std::size_t>(g_nPeak.load());
}

void alloctrack::FailAllocationsFrom(std::size_t nBytes, const std::function<void()>& fn) {
    g_nFailFrom = nBytes;
    try {
        fn();
    } catch (...) {
        g_nFailFrom = SIZE_MAX;
        throw;
    }
    g_nFailFrom = SIZE_MAX;
}
