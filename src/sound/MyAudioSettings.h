#pragma once

#include <cstdint>

namespace platform {
class World;
}

namespace game {

// The sound-effect switch (settings key "sound") and a second music flag ("music"), process
// wide. Both are read from the settings store once, at the first question, and answered from
// that cache afterwards; a set writes the store and the cache. Nothing in the game sets them,
// so on every installation they keep their default: on. The cache belongs to the world it was
// read in: a question from another world (a new run, a test) reads the store again.
//
// The music button (Music) is a different switch, "muz"; this class never reads it.
class MyAudioSettings {
public:
    static bool IsMusicOn(const platform::World& world);
    static void SetMusicOn(platform::World& world, bool on);
    static bool IsSoundOn(const platform::World& world);
    static void SetSoundOn(platform::World& world, bool on);

    // Back to "not read yet", as at the start of a run.
    static void ResetToStartValues();

private:
    // Reads both keys, unless they have been read already.
    static void LoadSettings(const platform::World& world);

    static inline bool areSettingsLoaded = false;
    static inline uint32_t loadedInWorld = 0;  // the serial of that world's registry
    static inline bool isMusicOn = false;
    static inline bool isSoundOn = false;
};

}  // namespace game
