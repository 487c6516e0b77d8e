/*
 * Replaces every global operator new and delete with versions built on malloc, aligned_alloc and
 * free. Each new, whether throwing or nothrow, plain or aligned, adds one to a counter kept per
 * thread. Deletes are not counted.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Per thread: the threads of the sound and GL drivers allocate at their own
// pace, and they do not run the game's frame.
thread_local std::uint64_t t_u64Allocations = 0;

void* Allocate(std::size_t size)
{
    ++t_u64Allocations;
    // A zero size is made 1, so malloc gives a real block and the throwing path does not mistake a
    // null for a failure.
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    ++t_u64Allocations;
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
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

std::uint64_t AllocationsOnThisThread()
{
    return t_u64Allocations;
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

void operator delete(void* p) noexcept
{
    // Both malloc and aligned_alloc blocks are freed by free, so every delete form ends here.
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
