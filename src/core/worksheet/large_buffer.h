#pragma once

#include <cstddef>
#include <vector>

namespace tallyra {

// Memory for buffers that can hold millions of cells. From 2 MiB on, a buffer
// is mapped on its own at a 2 MiB boundary and marked for huge pages, so
// filling a million-row column takes a few page faults instead of thousands
// (each fault is expensive, on virtual machines most of all). Smaller buffers
// come from the ordinary heap.
void* allocateLargeBuffer(std::size_t bytes);
void freeLargeBuffer(void* data, std::size_t bytes) noexcept;

// The bytes a buffer of at least `bytes` should ask for so that it ends on a
// huge-page boundary (unchanged below 1 MiB).
std::size_t largeBufferCapacity(std::size_t bytes);

template <class T>
struct LargeBufferAllocator {
    using value_type = T;

    LargeBufferAllocator() = default;
    template <class U>
    LargeBufferAllocator(const LargeBufferAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(allocateLargeBuffer(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { freeLargeBuffer(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const LargeBufferAllocator<U>&) const noexcept { return true; }
};

template <class T>
using LargeVector = std::vector<T, LargeBufferAllocator<T>>;

} // namespace tallyra
