#pragma once

#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/World.h"

namespace platform::testing {

// A silent clip of `seconds`, at 8 frames a second so that lengths are exact.
inline AudioClip& MakeClip(World& world, std::string name, double seconds) {
    AudioClip& clip = world.CreateAsset<AudioClip>(std::move(name));
    clip.SetSamples(1, 8, std::vector<float>(size_t(seconds * 8), 0.0f));
    return clip;
}

// The shared temporary folder, under this suite's name.
class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("audio_tests") {}
};

}  // namespace platform::testing
