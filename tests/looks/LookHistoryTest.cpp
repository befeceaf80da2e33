// The undo history on its own: states told apart by a tint, no engine needed.

#include <gtest/gtest.h>

#include "looks/LookHistory.h"

namespace game {
namespace {

// A state holds one item without a template, and n sits in the red channel of its tint, so
// State(5) can be told from State(2) by that value alone.
WornState State(int n) {
    WornState state;
    state.items.push_back({nullptr, platform::Color{static_cast<float>(n), 0.0f, 0.0f, 1.0f}});
    return state;
}

// Gives -1 for null, a number no state here carries, so a refused undo or redo shows up as a plain
// mismatch.
int NumberOf(const WornState* state) {
    return state == nullptr ? -1 : static_cast<int>(state->items.at(0).tint->r);
}

TEST(LookHistory, UndoAndRedoWalkTheStatesInBothDirections) {
    LookHistory history;
    history.Start(State(0));
    EXPECT_FALSE(history.CanUndo());
    for (int n = 1; n <= 3; ++n) {
        history.Record(State(n));
    }
    // The start is no step: three records after it give length 3 and position 3, with four states
    // to stand on.
    EXPECT_EQ(history.Length(), 3u);
    EXPECT_EQ(history.Position(), 3u);
    EXPECT_EQ(NumberOf(history.Undo()), 2);
    EXPECT_EQ(NumberOf(history.Undo()), 1);
    EXPECT_EQ(NumberOf(history.Redo()), 2);
    EXPECT_EQ(history.Position(), 2u);
    EXPECT_EQ(NumberOf(history.Undo()), 1);
    EXPECT_EQ(NumberOf(history.Undo()), 0);
    EXPECT_EQ(history.Undo(), nullptr) << "nothing before the start";
    EXPECT_EQ(NumberOf(history.Current()), 0);
}

TEST(LookHistory, ANewChangeAfterUndoDropsTheRedoSteps) {
    LookHistory history;
    history.Start(State(0));
    history.Record(State(1));
    history.Record(State(2));
    history.Undo();
    history.Undo();
    // Two undos lead back to state 0, so this record replaces steps 1 and 2 and the length is 1,
    // not 3.
    history.Record(State(5));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Length(), 1u);
    EXPECT_EQ(NumberOf(history.Undo()), 0);
    EXPECT_EQ(NumberOf(history.Redo()), 5);
}

TEST(LookHistory, TheSameStateAgainIsNoStep) {
    LookHistory history;
    history.Start(State(0));
    history.Record(State(0));
    EXPECT_EQ(history.Length(), 0u);
}

TEST(LookHistory, KeepsTheNewestHundredStepsAndAStartStartsAfresh) {
    LookHistory history;
    history.Start(State(0));
    // Of 130 steps the newest 100 stay, 31 to 130, so the oldest state an undo can reach is 30.
    for (int n = 1; n <= 130; ++n) {
        history.Record(State(n));
    }
    EXPECT_EQ(history.Length(), LookHistory::kMaximumSteps);
    int undone = 0;
    const WornState* state = nullptr;
    // The loop ends on null, so the last real state is kept aside for the check.
    while (const WornState* back = history.Undo()) {
        state = back;
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(NumberOf(state), 30);
    history.Start(State(9));
    EXPECT_EQ(history.Length(), 0u);
    EXPECT_EQ(NumberOf(history.Current()), 9);
}

}  // namespace
}  // namespace game
