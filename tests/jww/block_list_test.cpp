/*
 * Checks that BlockList grows one fixed-size block at a time without moving stored entries, that
 * reserve rounds up to whole blocks and never shrinks, that iteration and comparison run in order
 * across block boundaries, and that clear gives back every block.
 */
#include "jww/block_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hatsol::jww {
namespace {

TEST(BlockList, GrowsByWholeBlocksAndNeverMovesAnEntry) {
    BlockList<std::string, 4> list;
    list.push_back("first");
    const std::string* first = &list[0];
    EXPECT_EQ(list.capacity(), 4u);
    for (int i = 1; i < 9; ++i) list.push_back(std::to_string(i));
    EXPECT_EQ(list.size(), 9u);
    // Nine entries in blocks of four need three blocks, so the capacity is 9 rounded up to a
    // multiple of 4, which is 12.
    EXPECT_EQ(list.capacity(), 12u);
    EXPECT_EQ(first, &list[0]);  // three blocks later the first entry is still where it was
    EXPECT_EQ(list[8], "8");
    EXPECT_EQ(list.back(), "8");
}

TEST(BlockList, ReserveAddsBlocksOnlyWhenNeeded) {
    BlockList<int, 4> list;
    list.reserve(5);
    // Five entries need two blocks of four, so the capacity is 8. The smaller reserve after it
    // leaves the capacity as it is.
    EXPECT_EQ(list.capacity(), 8u);
    list.reserve(3);
    EXPECT_EQ(list.capacity(), 8u);
    EXPECT_TRUE(list.empty());
}

TEST(BlockList, ComparesAndIteratesInOrderAcrossBlocks) {
    BlockList<int, 2> list{1, 2, 3, 4, 5};
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(list == (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_THROW(list.at(5), std::out_of_range);
}

TEST(BlockList, ClearReleasesTheStorage) {
    BlockList<int, 2> list{1, 2, 3};
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.capacity(), 0u);
    list.push_back(7);
    EXPECT_EQ(list, (std::vector<int>{7}));
}

}  // namespace
}  // namespace hatsol::jww
