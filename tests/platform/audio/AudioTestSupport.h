#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/World.h"

namespace platform::testing {

// A silent clip of `seconds`, at 8 frames a second so that lengths are exact.
inline AudioClip& MakeClip(World& world, std::string name, double seconds) {
    AudioClip& clip = world.CreateAsset<AudioClip>(std::move(name));
    clip.SetSamples(1, 8, std::vector<float>(size_t(seconds * 8), 0.0f));
    return clip;
}

// A fresh folder under the system's temporary folder, removed with this object.
class TempFolder {
public:
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("audio_tests_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

}  // namespace platform::testing
