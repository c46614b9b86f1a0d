#include "platform/MappedMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

// Mapping pages ahead of their writes, or asking huge pages for them, leaves what they hold as it
// was, whatever the range: one inside a page, one across pages from and to their middles, none at
// all.
TEST(MappedMemory, MappingKeepsWhatThePagesHold)
{
    constexpr std::size_t size = 5 * 4096 + 123;
    std::vector<unsigned char> expected(size);
    std::iota(expected.begin(), expected.end(), 1);
    std::unique_ptr<unsigned char, decltype(&std::free)> block(
        static_cast<unsigned char*>(std::aligned_alloc(4096, 6 * 4096)), &std::free);
    ASSERT_TRUE(block);
    std::copy(expected.begin(), expected.end(), block.get());

    const struct
    {
        std::size_t Offset;
        std::size_t Bytes;
    } ranges[] = {{10, 100}, {100, 4 * 4096}, {0, size}, {4096, 0}, {0, 6 * 4096}};
    for (const auto& range : ranges) {
        AdviseHugePages(block.get() + range.Offset, range.Bytes);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.get()))
            << "advised " << range.Offset << "+" << range.Bytes;
        MapWritablePages(block.get() + range.Offset, range.Bytes);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.get()))
            << range.Offset << "+" << range.Bytes;
    }
}
