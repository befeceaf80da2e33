#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Task.h"
#include "platform/core/World.h"

namespace game {

// The item-lock controller, a component on the scene object named "Canvas". It knows which tab
// of the dress-up screen is selected for the purpose of locks (index_group) and defines how an
// unlock is recorded in the settings store: the unlock key of a lock overlay is its name, then
// "index_group", then the tab index ("Lock3index_group5"), holding 1 once unlocked.
//
// It also runs the unlock: a press on a lock overlay opens the unlock dialog (BtnLock), whose
// watch-video button starts the reward wait (BtnReward, LoadingReward); the reward, or the
// wait's time-out, unlocks (UnLockObject): the overlay plays its exit animation ("StarExit"),
// stops taking presses, and is hidden two seconds of game time later (the task FFF).
class Locking : public platform::Component {
public:
    // The controller of `world`: the cached one while it lives, else the Locking on the object
    // named "Canvas" (looked up again whenever the cached one has gone, as after a new load of
    // the dress-up scene). Null, after an error line, when there is none.
    static Locking* Instance(const platform::World& world);

    // The unlock key of the lock overlay named `lockName` in the tab `groupIndex`.
    static std::string UnlockKey(std::string_view lockName, int32_t groupIndex);
    // The same into `key`, reusing its storage.
    static void WriteUnlockKey(std::string& key, std::string_view lockName, int32_t groupIndex);

    // Index of the selected tab, set by the tab selection before the items panel is refilled.
    int32_t index_group = 0;

    // Further lock objects of the scene, shown or hidden once on the first frame.
    std::vector<platform::Ref<platform::GameObject>> unlock;
    // The unlock dialog.
    platform::Ref<platform::GameObject> dialogUnlock;
    // The lock overlay pressed last; none until the first press.
    platform::Ref<platform::GameObject> current_Lock;
    // The lock-hiding task started last.
    platform::TaskRef cor;

    // A lock overlay was pressed: opens the unlock dialog and remembers the overlay.
    void BtnLock(platform::Ref<platform::GameObject> g_o);
    // The dialog's watch-video button: starts the reward wait.
    void BtnReward();
    // The dialog's close button: hides it; nothing else changes.
    void BtnNoReward();
    // Unlocks the item under the overlay pressed last, in the selected tab, for good. With no
    // overlay pressed yet it writes one error line and changes nothing.
    void UnLockObject();
    // Starts the exit animation of the overlay pressed last.
    void DisableLock();

    void Start() override;

    static void Reflect(platform::ClassBuilder<Locking>& c) {
        c.Name("Locking").Base<platform::Component>();
        c.Field<&Locking::index_group>("index_group");
        c.StaticField<&Locking::cachedInstance>("_Instance").Private();
        c.Field<&Locking::unlock>("unlock");
        c.Field<&Locking::dialogUnlock>("dialogUnlock");
        c.Field<&Locking::current_Lock>("current_Lock").Private();
        c.Field<&Locking::cor>("cor").Private().NotSaved();
        c.Method<&Locking::BtnLock>("BtnLock");
        c.Method<&Locking::BtnReward>("BtnReward");
        c.Method<&Locking::BtnNoReward>("BtnNoReward");
        c.Method<&Locking::UnLockObject>("UnLockObject");
        c.Method<&Locking::DisableLock>("DisableLock");
    }

private:
    platform::Task FFF();
    // The overlay pressed last; null, after an error line naming `operation`, when none was.
    platform::GameObject* CurrentLockFor(const char* operation) const;

    // "_Instance" to content and tools; in C++ a leading underscore before a capital letter is
    // reserved, so the member has a name of its own.
    static inline platform::Ref<Locking> cachedInstance;
};

}  // namespace game
