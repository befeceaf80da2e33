/*
 * Holds the states in a deque with position_ marking the current one; undo and redo only move that
 * mark. Returned pointers lead into the deque, so use them before the next Start or Record.
 */
#include "looks/LookHistory.h"

#include <utility>

namespace game {

void LookHistory::Start(WornState state) {
    states_.clear();
    states_.push_back(std::move(state));
    position_ = 0;
}

void LookHistory::Record(WornState state) {
    if (states_.empty()) {
        Start(std::move(state));
        return;
    }
    if (states_[position_] == state) {
        return;
    }
    states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(position_) + 1, states_.end());
    states_.push_back(std::move(state));
    // The limit counts steps, not states: 101 states make 100 steps, and a 102nd pushes out the
    // oldest, leaving the position at 100.
    if (states_.size() > kMaximumSteps + 1) {
        states_.pop_front();
    }
    position_ = states_.size() - 1;
}

const WornState* LookHistory::Undo() {
    if (!CanUndo()) {
        return nullptr;
    }
    --position_;
    return &states_[position_];
}

const WornState* LookHistory::Redo() {
    if (!CanRedo()) {
        return nullptr;
    }
    ++position_;
    return &states_[position_];
}

const WornState* LookHistory::Current() const {
    return states_.empty() ? nullptr : &states_[position_];
}

}  // namespace game
