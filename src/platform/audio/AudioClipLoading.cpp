/*
 * Turns a resource key into a sound clip: the key is matched to a file on disk, a clip is created
 * in the world under that key, and the world's audio backend, if attached, fills it. The file is
 * looked up before the clip is created, so a missing file leaves nothing in the world.
 */
#include "platform/audio/AudioClipLoading.h"

#include <system_error>

#include "platform/audio/AudioBackend.h"
#include "platform/core/World.h"

namespace platform {

std::filesystem::path FindAudioClipFile(const std::filesystem::path& resourceFolder,
                                        std::string_view key) {
    for (std::string_view extension : kAudioClipExtensions) {
        // The extension is appended to the whole key, so a dot in the key survives: "step.1" is
        // tried as "step.1.ogg", then "step.1.wav".
        std::filesystem::path file = resourceFolder / (std::string(key) + std::string(extension));
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) {
            return file;
        }
    }
    return {};
}

AudioClip* LoadAudioClip(World& world, const std::filesystem::path& resourceFolder,
                         std::string_view key, std::string& problem) {
    const std::filesystem::path file = FindAudioClipFile(resourceFolder, key);
    if (file.empty()) {
        problem = "there is no sound file " + std::string(key) + ".ogg or .wav";
        return nullptr;
    }
    AudioClip& clip = world.CreateAsset<AudioClip>(std::string(key));
    AudioBackend* backend = world.OptionalService<AudioBackend>();
    if (backend == nullptr) {
        clip.SetDecoded(file, 0, 0, 0.0);
        return &clip;
    }
    if (!backend->LoadClip(clip, file, problem)) {
        // The clip already exists in the world by now, so a failed decode has to remove it again;
        // the backend has filled `problem`.
        world.Destroy(clip);
        return nullptr;
    }
    return &clip;
}

}  // namespace platform
