#include "locks/Locking.h"

#include <charconv>
#include <iterator>

#include "framework/ProcessWide.h"
#include "platform/base/Log.h"

namespace game {

Locking* Locking::Instance(const platform::World& world) {
    Locking* found = FindInstanceOnObjectNamed(cachedInstance, world, "Canvas");
    if (found == nullptr) {
        const platform::GameObject* canvas = world.Find("Canvas");
        platform::Log::Error(
            canvas == nullptr
                ? "There is no item-lock controller: the scene has no active object named "
                  "\"Canvas\". Add a Locking component to the scene's \"Canvas\" object"
                : "There is no item-lock controller: the object \"Canvas\" has no Locking "
                  "component. Add one to it");
    }
    return found;
}

std::string Locking::UnlockKey(std::string_view lockName, int32_t groupIndex) {
    std::string key;
    WriteUnlockKey(key, lockName, groupIndex);
    return key;
}

void Locking::WriteUnlockKey(std::string& key, std::string_view lockName, int32_t groupIndex) {
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), groupIndex).ptr;
    key.assign(lockName);
    key.append("index_group");
    key.append(digits, end);
}

}  // namespace game
