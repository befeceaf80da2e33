/*
 * Answers two on/off flags from static fields. Both getters go through LoadSettings first, which
 * fills the fields from the asking world's store when needed; the setters change the field and the
 * store together.
 */
#include "sound/MyAudioSettings.h"

#include "platform/core/World.h"
#include "platform/settings/SettingsStore.h"

namespace game {
namespace {

constexpr const char* kMusicKey = "music";
constexpr const char* kSoundKey = "sound";

// The fallback of 1 makes a flag count as on both when its key is absent and when the world has no
// settings.
int Read(const platform::World& world, const char* key) {
    return world.HasSettings() ? world.Settings().GetInt(key, 1) : 1;
}

void Write(platform::World& world, const char* key, bool on) {
    if (world.HasSettings()) {
        world.Settings().SetInt(key, on ? 1 : 0);
    }
}

}  // namespace

void MyAudioSettings::LoadSettings(const platform::World& world) {
    const uint32_t serial = world.Registry().Serial();
    // If the cache was filled under serial 7, a world with serial 8 fails this test and both keys
    // are read again.
    if (areSettingsLoaded && loadedInWorld == serial) {
        return;
    }
    isMusicOn = Read(world, kMusicKey) != 0;
    isSoundOn = Read(world, kSoundKey) != 0;
    areSettingsLoaded = true;
    loadedInWorld = serial;
}

bool MyAudioSettings::IsMusicOn(const platform::World& world) {
    LoadSettings(world);
    return isMusicOn;
}

void MyAudioSettings::SetMusicOn(platform::World& world, bool on) {
    // A set does not count as loading: a later read loads both keys, this one included.
    isMusicOn = on;
    Write(world, kMusicKey, on);
}

bool MyAudioSettings::IsSoundOn(const platform::World& world) {
    LoadSettings(world);
    return isSoundOn;
}

void MyAudioSettings::SetSoundOn(platform::World& world, bool on) {
    isSoundOn = on;
    Write(world, kSoundKey, on);
}

// The false values are not what the next getter returns: with areSettingsLoaded cleared, it reads
// both keys before answering.
void MyAudioSettings::ResetToStartValues() {
    areSettingsLoaded = false;
    loadedInWorld = 0;
    isMusicOn = false;
    isSoundOn = false;
}

}  // namespace game
