#pragma once

#include <functional>
#include <unordered_set>

#include "platform/core/Asset.h"
#include "platform/core/World.h"

namespace platform::content {

// The assets in use: those a field of a live component refers to (on a scene object or a
// template, active or not), those `alwaysUsed` says yes for, and, following asset fields (a
// sprite's texture), everything such assets refer to. Fields are found through reflection,
// saved and unsaved alike.
std::unordered_set<const Asset*> FindUsedAssets(
    const World& world, const std::function<bool(const Asset&)>& alwaysUsed);

}  // namespace platform::content
