/*
 * Carries a lock overlay from the press to the stored unlock. BtnLock remembers the overlay and
 * BtnReward starts the wait, which comes back through Instance to UnLockObject; that records the
 * unlock and leaves the hiding to FFF. UnLockObject and FFF read current_Lock and index_group when
 * they run, not as they stood when the dialog opened, so a press or tab change in between alters
 * what they act on.
 */
#include "locks/Locking.h"

#include <charconv>
#include <iterator>

#include "framework/ProcessWide.h"
#include "locks/LoadingReward.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Button.h"

namespace game {

Locking* Locking::Instance(const platform::World& world) {
    Locking* found = FindInstanceOnObjectNamed(cachedInstance, world, "Canvas");
    if (found == nullptr) {
        // Searched again just to tell a missing object from a missing component in the message.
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
    // Sixteen characters hold the longest int32_t, "-2147483648" with 11, so the conversion cannot
    // run out of room. It writes no terminator, hence the append by range below.
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), groupIndex).ptr;
    key.assign(lockName);
    key.append("index_group");
    key.append(digits, end);
}

namespace {

constexpr double kSecondsBeforeTheLockGoes = 2.0;

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

}  // namespace

void Locking::Start() {
    SetShown(dialogUnlock, false);
    platform::SettingsStore& settings = GetWorld().Settings();
    for (const platform::Ref<platform::GameObject>& object : unlock) {
        if (platform::GameObject* o = object.Get()) {
            // The key here is the object's bare name, without the "index_group" part that
            // UnlockKey adds. A name with no record reads 0 and leaves the object shown.
            o->SetActive(settings.GetInt(o->GetName(), 0) != 1);
        }
    }
}

void Locking::BtnLock(platform::Ref<platform::GameObject> g_o) {
    SetShown(dialogUnlock, true);
    current_Lock = g_o;
}

void Locking::BtnReward() {
    if (LoadingReward* wait = InstanceIn(LoadingReward::instance, GetWorld())) {
        wait->LoadingON();
    } else {
        platform::Log::Error(
            "Locking.BtnReward: there is no reward wait dialog (LoadingReward) in the scene, so "
            "no video is offered");
    }
}

void Locking::BtnNoReward() {
    SetShown(dialogUnlock, false);
}

platform::GameObject* Locking::CurrentLockFor(const char* operation) const {
    platform::GameObject* lock = current_Lock.Get();
    if (lock == nullptr) {
        platform::Log::ErrorF(
            "Locking.{}: no lock overlay has been pressed, so there is nothing "
            "to unlock",
            operation);
    }
    return lock;
}

void Locking::UnLockObject() {
    platform::GameObject* lock = CurrentLockFor("UnLockObject");
    if (lock == nullptr) {
        return;
    }
    DisableLock();
    // FFF begins with its two-second wait, so the record written on the next line is in place by
    // the time it reads it.
    cor = StartTask("FFF", FFF());
    GetWorld().Settings().SetInt(UnlockKey(lock->GetName(), index_group), 1);
    SetShown(dialogUnlock, false);
    // No presses while the exit animation plays.
    if (auto* button = lock->GetComponent<platform::Button>()) {
        button->interactable = false;
    }
}

void Locking::DisableLock() {
    if (platform::GameObject* lock = CurrentLockFor("DisableLock")) {
        if (auto* animator = lock->GetComponent<platform::Animator>()) {
            animator->SetBool("StarExit", true);
        }
    }
}

platform::Task Locking::FFF() {
    co_await platform::WaitSeconds{kSecondsBeforeTheLockGoes};
    // The overlay and the tab as they stand now: a tab change meanwhile leaves the overlay to
    // the items panel's refill.
    platform::GameObject* lock = current_Lock.Get();
    // Guards against hiding the wrong overlay. If "Lock3" was unlocked in tab 5 and the player has
    // moved to tab 6, the key read is "Lock3index_group6"; without a record of its own it gives 0
    // and the overlay stays.
    if (lock != nullptr &&
        GetWorld().Settings().GetInt(UnlockKey(lock->GetName(), index_group), 0) == 1) {
        lock->SetActive(false);
    }
}

}  // namespace game
