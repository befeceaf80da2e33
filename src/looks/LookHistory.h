#pragma once

#include <cstddef>
#include <deque>

#include "looks/WornState.h"

namespace game {

// The undo history of one doll: the worn states it went through, oldest first, and where in
// them the doll stands. Each change of the worn set adds one state; undo and redo move the
// position and return the state to wear. The oldest states go once there are more than
// kMaximumSteps steps.
class LookHistory {
public:
    static constexpr size_t kMaximumSteps = 100;

    // Starts a new history at `state` (a new doll, a reset): nothing to undo or redo.
    void Start(WornState state);
    // Records that the doll now wears `state`; drops the steps that could be redone. The same
    // state as the current one is no step.
    void Record(WornState state);
    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ + 1 < states_.size(); }
    // The state to wear for one step back or forward; null when there is none.
    const WornState* Undo();
    const WornState* Redo();
    // The state the doll stands at; null before the first Start.
    const WornState* Current() const;

    // The number of steps that can be undone in all (the length) and how many of them are
    // undone now counted from the start (the position): 0..Length().
    size_t Length() const { return states_.empty() ? 0 : states_.size() - 1; }
    size_t Position() const { return position_; }

private:
    std::deque<WornState> states_;
    size_t position_ = 0;
};

}  // namespace game
