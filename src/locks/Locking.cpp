#include "locks/Locking.h"

#include <charconv>
#include <iterator>

#include "platform/core/Log.h"

namespace game {

Locking* Locking::Instance(const platform::World& world) {
    // A controller of another world (tests and tools run several) is not this world's.
    if (cachedInstance.GetRegistry() == &world.Registry()) {
        if (Locking* cached = cachedInstance.Get()) {
            return cached;
        }
    }
    platform::GameObject* canvas = world.Find("Canvas");
    Locking* found = canvas != nullptr ? canvas->GetComponent<Locking>() : nullptr;
    cachedInstance = platform::Ref<Locking>(found);
    if (found == nullptr) {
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

void Locking::OnDestroy() {
    // A process-wide reference must not outlive the world whose registry it points into. By
    // identity: a Ref to this component already reads as absent during its teardown.
    if (cachedInstance == platform::Ref<Locking>(this)) {
        cachedInstance = nullptr;
    }
}

}  // namespace game
