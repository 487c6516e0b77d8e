/*
 * Replaces the global operator new and delete forms so that each call to a new form adds one to a
 * process-wide atomic counter, which AllocationCount reads back. The throwing forms go through the
 * OrThrow helpers, which raise std::bad_alloc when the underlying allocation returns null, while
 * the nothrow forms hand that null straight back. Every delete form releases with std::free, which
 * accepts blocks from both malloc and aligned_alloc. Relaxed ordering gives a running total
 * without ordering it against other memory.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Bumped before the memory is sought, so a failed allocation is still counted.
std::atomic<std::uint64_t> s_AllocationCount{0};

void* Allocate(std::size_t size)
{
    s_AllocationCount.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request becomes one byte, so operator new still gets a distinct non-null
    // pointer.
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    s_AllocationCount.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    // With size 10 and alignment 16, rounded is 16. With size 0, rounded is 0, so one alignment's
    // worth is asked for instead.
    return std::aligned_alloc(align, rounded ? rounded : align);
}

void* AllocateOrThrow(std::size_t size)
{
    void* p = Allocate(size);
    if (!p)
    {
        throw std::bad_alloc();
    }
    return p;
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment)
{
    void* p = AllocateAligned(size, alignment);
    if (!p)
    {
        throw std::bad_alloc();
    }
    return p;
}
} // namespace

std::uint64_t AllocationCount()
{
    // Relaxed load: a count read while other threads allocate may trail their latest increments.
    return s_AllocationCount.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size)
{
    return AllocateOrThrow(size);
}

void* operator new[](std::size_t size)
{
    return AllocateOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateAlignedOrThrow(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateAlignedOrThrow(size, alignment);
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateAligned(size, alignment);
}

// free takes null as a no-op, so deleting a null pointer needs no check here.
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
