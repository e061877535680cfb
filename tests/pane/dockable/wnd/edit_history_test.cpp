/*
 * Checks the undo history as a list of owned snapshots with one current index. Pushes go through a
 * helper that wraps an int in a new step, and the stored values are then read back in order, so
 * each test can compare the whole list, the index and the undo and redo flags. Steps after the
 * current one are dropped by a push, whether it advances or replaces.
 */
#include "pane/dockable/wnd/edit_history.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace Kestrova {
namespace {

struct Snap {
    int value;
};

// The values of the history's steps in order.
std::vector<int> valuesOf(const EditHistory<Snap>& h)
{
    std::vector<int> v;
    for (int i = 0; i < h.Count(); ++i)
        v.push_back(h.At(i).value);
    return v;
}

void push(EditHistory<Snap>& h, int value, bool advance) { h.Push(std::make_unique<Snap>(Snap{value}), advance); }

TEST(EditHistory, IndexRules)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> pushes; // value, advance; value -1 means one undo
        std::vector<int> steps;
        int current;
        bool canUndo, canRedo;
    };
    // Traced for the replacing case: three pushes leave index 2, the undo moves to 1, and the push
    // of 5 without advance overwrites the 2 there and drops the 3, giving {1, 5} at index 1. In an
    // empty history both kinds of push store step 0.
    const Case cases[] = {
        {"one push with advance", {{1, true}}, {1}, 0, false, false},
        {"one push without advance", {{1, false}}, {1}, 0, false, false},
        {"three pushes, undo, push cuts the redo step",
         {{1, true}, {2, true}, {3, true}, {-1, false}, {4, true}},
         {1, 2, 4},
         2,
         true,
         false},
        {"push without advance at 1 of 3 replaces the current step",
         {{1, true}, {2, true}, {3, true}, {-1, false}, {5, false}},
         {1, 5},
         1,
         true,
         false},
        {"undo makes redo possible", {{1, true}, {2, true}, {-1, false}}, {1, 2}, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditHistory<Snap> h;
        for (auto [value, advance] : c.pushes) {
            if (value == -1)
                h.Undo();
            else
                push(h, value, advance);
        }
        EXPECT_EQ(valuesOf(h), c.steps);
        EXPECT_EQ(h.CurrentIndex(), c.current);
        EXPECT_EQ(h.CanUndo(), c.canUndo);
        EXPECT_EQ(h.CanRedo(), c.canRedo);
    }
}

TEST(EditHistory, UndoAndRedoHandBackTheStoredSteps)
{
    EditHistory<Snap> h;
    push(h, 1, true);
    push(h, 2, true);
    push(h, 3, true);
    // Undo moves the index first and returns the step it lands on, so from value 3 it hands back
    // 2, not 3.
    EXPECT_EQ(h.Undo().value, 2);
    EXPECT_EQ(h.Undo().value, 1);
    EXPECT_FALSE(h.CanUndo());
    EXPECT_EQ(h.Redo().value, 2);
    EXPECT_EQ(h.Count(), 3);
}

TEST(EditHistory, OutOfRangeThrowsAndKeepsTheIndex)
{
    EditHistory<Snap> h;
    EXPECT_THROW(h.Undo(), std::out_of_range);
    EXPECT_THROW(h.Redo(), std::out_of_range);
    push(h, 1, true);
    EXPECT_THROW(h.Undo(), std::out_of_range);
    EXPECT_THROW(h.Redo(), std::out_of_range);
    // The failed calls must not have moved the index, or later reads would start from a step that
    // does not exist.
    EXPECT_EQ(h.CurrentIndex(), 0);
}

TEST(EditHistory, ClearThenPushStartsAtStepZero)
{
    EditHistory<Snap> h;
    for (int i = 0; i < 4; ++i)
        push(h, i, true);
    h.Clear();
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.CanRedo());
    push(h, 9, true);
    EXPECT_EQ(valuesOf(h), std::vector<int>{9});
    EXPECT_EQ(h.CurrentIndex(), 0);
}

TEST(EditHistory, NullStepRecordsNothing)
{
    EditHistory<Snap> h;
    push(h, 1, true);
    h.Push(nullptr, true);
    EXPECT_EQ(h.Count(), 1);
    EXPECT_EQ(h.CurrentIndex(), 0);
}

} // namespace
} // namespace Kestrova
