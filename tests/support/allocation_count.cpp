/*
 * Replaces the global operator new and delete so that a block's usable size joins a running total
 * on allocation and leaves it on release, while Footprint reads the total and its peak.
 */
#include "allocation_count.h"

#include <cstdlib>
#include <new>

#include <malloc.h>

namespace {

std::int64_t liveBytes = 0;
std::int64_t peakBytes = 0;

void Count(std::int64_t bytes)
{
    liveBytes += bytes;
    if (liveBytes > peakBytes)
        peakBytes = liveBytes;
}

}  // namespace

void* operator new(std::size_t size)
{
    // malloc(0) may return null, which would pass for exhausted memory below.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    Count(static_cast<std::int64_t>(malloc_usable_size(block)));
    return block;
}

void operator delete(void* block) noexcept
{
    if (block == nullptr)
        return;
    Count(-static_cast<std::int64_t>(malloc_usable_size(block)));
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

namespace test_support {

Footprint::Footprint() : start_(liveBytes)
{
    peakBytes = liveBytes;
}

std::int64_t Footprint::Peak() const
{
    return peakBytes - start_;
}

}  // namespace test_support
