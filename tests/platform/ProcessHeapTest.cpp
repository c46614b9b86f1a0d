#include "platform/ProcessHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// Memory freed at the top of the heap stays with the process for its next allocations: freeing
// a run's worth of small blocks and a block of a few megabytes gives nothing back.
TEST(ProcessHeap, FreedMemoryStaysForTheNextAllocations)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the heap is kept only with the GNU C library";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitiser allocates with a heap of its own";
#else
    KeepFreedMemoryForReuse();
    const auto heapBytes = [] { return mallinfo2().arena; };

    std::vector<void*> blocks;
    for (int i = 0; i < 64 * 1024; ++i)
        blocks.push_back(std::malloc(1000));
    void* large = std::malloc(8 << 20);
    ASSERT_NE(large, nullptr);
    const std::size_t grown = heapBytes();
    // The large block came from the heap, not from a mapping of its own.
    EXPECT_GE(grown, std::size_t(64 * 1024) * 1000 + (8 << 20));

    std::free(large);
    for (void* block : blocks)
        std::free(block);
    EXPECT_EQ(heapBytes(), grown);
#endif
}
