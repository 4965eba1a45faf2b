// The rules of the list dialogs: where the four buttons move, which counts a count edit takes, and the
// entries a count hides and brings back.
#include "controls/ListNavigation.h"

#include <gtest/gtest.h>

namespace quellix {
namespace {

TEST(ListNavigationTest, MovesAtEveryPositionOfAList) {
    struct Case {
        ListMove Move;
        int Index;
        int Count;
        std::optional<int> Target;
    };
    const Case cases[] = {
        // A list of four entries, from each end and from the middle.
        {ListMove::First, 0, 4, std::nullopt},
        {ListMove::First, 2, 4, 0},
        {ListMove::First, 3, 4, 0},
        {ListMove::Previous, 0, 4, std::nullopt},
        {ListMove::Previous, 1, 4, 0},
        {ListMove::Previous, 3, 4, 2},
        {ListMove::Next, 0, 4, 1},
        {ListMove::Next, 2, 4, 3},
        {ListMove::Next, 3, 4, std::nullopt},
        {ListMove::Last, 0, 4, 3},
        {ListMove::Last, 2, 4, 3},
        {ListMove::Last, 3, 4, std::nullopt},
        // One entry: nothing moves.
        {ListMove::First, 0, 1, std::nullopt},
        {ListMove::Previous, 0, 1, std::nullopt},
        {ListMove::Next, 0, 1, std::nullopt},
        {ListMove::Last, 0, 1, std::nullopt},
        // A count lowered below the shown entry: forward moves stay put, backward moves go home.
        {ListMove::Next, 5, 3, std::nullopt},
        {ListMove::Last, 5, 3, std::nullopt},
        {ListMove::Previous, 5, 3, 4},
        {ListMove::First, 5, 3, 0},
        // No entries at all (a count of 0 or less).
        {ListMove::Next, 0, 0, std::nullopt},
        {ListMove::Last, 0, -2, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListMoveTarget(c.Move, c.Index, c.Count), c.Target)
            << "move " << static_cast<int>(c.Move) << " from " << c.Index << " of " << c.Count;
    }
}

TEST(ListNavigationTest, CountsAreClampedAtZeroAndRefusedAboveTheMaximum) {
    struct Case {
        int Typed;
        int Count;
        bool TooLarge;
    };
    const Case cases[] = {{-5, 0, false},    {0, 0, false},     {7, 7, false},
                          {999, 999, false}, {1000, 999, true}, {2147483647, 999, true}};
    for (const Case& c : cases) {
        const CountCheck check = CheckCount(c.Typed, 999);
        EXPECT_EQ(check.Count, c.Count) << c.Typed;
        EXPECT_EQ(check.TooLarge, c.TooLarge) << c.Typed;
    }
    EXPECT_EQ(TooLargeCountText("layers", 999), "The number of layers cannot be more than 999.");
}

TEST(ListNavigationTest, AListKeepsEntriesCutByASmallerCountUntilTaken) {
    CountedList<int> list({10, 20, 30});
    // Typing "12" over "3": the count passes through 1 on its way to 12.
    list.SetCount(1);
    EXPECT_EQ(list.Taken(), std::vector<int>({10}));
    list.SetCount(12, -1);
    std::vector<int> expected = {10, 20, 30};
    expected.resize(12, -1);
    EXPECT_EQ(list.Taken(), expected) << "the cut entries come back, the new ones are fillers";
    list[11] = 7;
    list.SetCount(-3);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Taken().empty());
    list.SetCount(12);
    EXPECT_EQ(list[11], 7) << "an entry edited beyond a later smaller count is kept as edited";
}

}  // namespace
}  // namespace quellix
