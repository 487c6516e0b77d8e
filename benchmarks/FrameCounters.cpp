#include "FrameCounters.h"

#include <atomic>
#include <cstddef>

namespace
{
std::atomic<std::uint64_t> s_u64HeapCalls{0};
} // namespace

std::uint64_t HeapCalls()
{
    return s_u64HeapCalls.load(std::memory_order_relaxed);
}

// The program's own malloc, calloc and realloc come before the C library's
// for every library loaded, so calls from inside SDL and the drivers are seen
// too. They count, then hand over to the C library's allocator, whose free
// takes the memory back. A sanitizer brings its own allocator in their place.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_SANITIZED_ALLOCATOR
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GAME_SANITIZED_ALLOCATOR
#endif

#if !defined(GAME_SANITIZED_ALLOCATOR)
extern "C"
{
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;

void* malloc(std::size_t size) noexcept
{
    s_u64HeapCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    s_u64HeapCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) noexcept
{
    s_u64HeapCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}
#endif
