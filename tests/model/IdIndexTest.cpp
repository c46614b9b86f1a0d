#include "model/IndexedArrays.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

using namespace pelko_wave;

namespace {

// An object of an indexed array: only its id counts.
struct SItem
{
    int Id = 0;
};

const auto kIdOf = [](const SItem& item) { return item.Id; };

// Every id of the array, and ids around them, finds the position of the first item of that id
// (or none), as a plain search of the array gives it.
void ExpectIndexMatchesArray(const std::vector<std::unique_ptr<SItem>>& items,
                             const CIdIndex& index, const char* label)
{
    std::map<int, int> first;
    for (size_t i = 0; i < items.size(); ++i)
        first.emplace(items[i]->Id, int(i));
    EXPECT_EQ(index.size(), qsizetype(first.size())) << label;
    for (const auto& [id, position] : first) {
        EXPECT_EQ(index.value(id), position) << label << " id " << id;
        EXPECT_EQ(ElementById(items, index, id), items[size_t(position)].get()) << label;
        for (const long long neighbour : {(long long)id - 1, (long long)id + 1}) {
            if (neighbour < INT_MIN || neighbour > INT_MAX)
                continue;
            const int near = int(neighbour);
            if (first.count(near) == 0) {
                EXPECT_FALSE(index.contains(near)) << label << " id " << near;
                EXPECT_EQ(ElementById(items, index, near), nullptr) << label;
            }
        }
    }
}

} // namespace

// The index of an array of model objects finds the same positions whatever the ids are: the
// small ids the program gives, a file's huge or negative ones, repeated ids (the first item
// keeps the entry), ids that come below a bound the flat part reaches only later, and ids
// counted up from far above the start, hashed until the flat part reaches them.
TEST(IdIndex, FindsTheFirstItemOfEachIdWhateverTheIds)
{
    struct SCase
    {
        const char* Label;
        std::vector<int> Ids;
    };
    std::vector<int> countedUpFromFar(3000);
    std::iota(countedUpFromFar.begin(), countedUpFromFar.end(), 5000);
    const std::vector<SCase> cases = {
        {"none", {}},
        {"counted up", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"from zero", {0, 1, 2}},
        {"huge and negative", {INT_MAX, -1, INT_MIN, 999999999, -7, 0}},
        {"repeated", {5, 5, 9, 5, 9, 2}},
        {"far first, near later",
         {500, 300, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
          18,  19,  20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36,
          37,  38,  39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55,
          56,  57,  58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74,
          75,  76,  77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90}},
        {"counted up from far", countedUpFromFar},
    };
    for (const SCase& c : cases) {
        std::vector<std::unique_ptr<SItem>> items;
        CIdIndex index;
        for (const int id : c.Ids)
            AppendIndexed(items, index, id, std::make_unique<SItem>(SItem{id}));
        ExpectIndexMatchesArray(items, index, c.Label);

        CIdIndex rebuilt;
        rebuilt.insert(12345, 0); // emptied by the rebuild
        RebuildIdIndex(rebuilt, items, kIdOf);
        ExpectIndexMatchesArray(items, rebuilt, c.Label);

        // Taking items out one by one, from the middle, keeps every position right, the entry
        // of a repeated id passing to its next item.
        while (!items.empty()) {
            const int position = int(items.size()) / 2;
            const std::unique_ptr<SItem> taken = TakeIndexed(items, index, position, kIdOf);
            ASSERT_NE(taken, nullptr);
            ExpectIndexMatchesArray(items, index, c.Label);
        }
        EXPECT_TRUE(index.isEmpty()) << c.Label;
    }
}

// An item inserted in the middle moves those behind it up one place; the index follows them,
// and the inserted id keeps the first of its items.
TEST(IdIndex, FollowsItemsInsertedInTheMiddle)
{
    std::vector<std::unique_ptr<SItem>> items;
    CIdIndex index;
    for (const int id : {10, 20, 30, 2000000000, 20})
        AppendIndexed(items, index, id, std::make_unique<SItem>(SItem{id}));
    const struct
    {
        int Position;
        int Id;
    } inserts[] = {{1, 15}, {0, 30}, {3, -4}, {6, 2000000000}, {2, 99}};
    for (const auto& insert : inserts) {
        items.insert(items.begin() + insert.Position, std::make_unique<SItem>(SItem{insert.Id}));
        ShiftIdIndexAfterInsert(index, items, insert.Position, insert.Id, kIdOf);
        ExpectIndexMatchesArray(items, index, "insert");
    }
}
