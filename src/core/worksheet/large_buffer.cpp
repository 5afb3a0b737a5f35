/*
 * Hands out memory for very large buffers: from 2 MiB on, on Linux, each buffer is its own mapping
 * at a huge-page boundary, and smaller ones come from the heap. LargeBufferAllocator routes
 * LargeVector through these functions, and free must see the same byte count as the allocation.
 */
#include "core/worksheet/large_buffer.h"

#include <cstdint>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tallyra {

namespace {

constexpr std::size_t kHugePage = 2u << 20;
constexpr std::size_t kPage = 4096;

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

} // namespace

#ifdef __linux__

void* allocateLargeBuffer(std::size_t bytes) {
    if (bytes < kHugePage)
        return ::operator new(bytes);
    const std::size_t length = roundUp(bytes, kPage);
    // Map a huge page more than needed and keep the aligned part.
    void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    auto start = reinterpret_cast<std::uintptr_t>(raw);
    // The mapping is one huge page longer than needed, so an aligned start always exists inside
    // it. The unused head, aligned − start, and the tail, kHugePage minus that head, are whole
    // pages and are returned.
    auto aligned = roundUp(start, kHugePage);
    if (aligned > start)
        munmap(raw, aligned - start);
    std::size_t tail = start + length + kHugePage - (aligned + length);
    if (tail > 0)
        munmap(reinterpret_cast<void*>(aligned + length), tail);
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

// The branch depends on bytes alone, so passing the allocation's size picks the heap or munmap
// exactly as allocateLargeBuffer did.
void freeLargeBuffer(void* data, std::size_t bytes) noexcept {
    if (bytes < kHugePage)
        ::operator delete(data);
    else
        munmap(data, roundUp(bytes, kPage));
}

#else

void* allocateLargeBuffer(std::size_t bytes) { return ::operator new(bytes); }
void freeLargeBuffer(void* data, std::size_t) noexcept { ::operator delete(data); }

#endif

std::size_t largeBufferCapacity(std::size_t bytes) {
    return bytes < (1u << 20) ? bytes : roundUp(bytes, kHugePage);
}

} // namespace tallyra
