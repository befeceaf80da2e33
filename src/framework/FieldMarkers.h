#pragma once

#include "platform/core/Reflection.h"

namespace game {

// Markers a checked component's Reflect attaches to its fields (and, for the last one, to the
// class). The framework only asks whether they are there; see CheckedComponent.

// Fill the field from the required components on the component's own object.
struct AutoLink : platform::Marker<AutoLink> {};
// An empty text or an empty list is allowed.
struct CanBeEmpty : platform::Marker<CanBeEmpty> {};
// The number 0 is allowed.
struct CanBeZero : platform::Marker<CanBeZero> {};
// A negative number is allowed.
struct CanBeNegative : platform::Marker<CanBeNegative> {};
// An absent reference is allowed. Absent references are never reported, so this documents the
// designer's intent only.
struct CanBeNull : platform::Marker<CanBeNull> {};
// A list may hold absent elements.
struct CanHaveNullElements : platform::Marker<CanHaveNullElements> {};

// Class marker: components of the class may be added while the game runs, so their creation
// skips InitCheckedComponent.
struct CanBeAddedInRuntime : platform::Marker<CanBeAddedInRuntime> {};

}  // namespace game
