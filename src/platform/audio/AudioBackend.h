#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/audio/AudioClip.h"

namespace platform {

// One sound being played by a backend: plain data, absent once the sound has ended (a backend
// never reuses an id).
struct VoiceId {
    uint64_t value = 0;

    bool IsNull() const { return value == 0; }
    friend bool operator==(VoiceId, VoiceId) = default;
};

enum class PlayMode { Once, Loop };

// Where sound goes: the audio device, or nowhere in headless runs. Attached to the world as a
// service (ServiceAttachment(world, backend), held by the frame backend that opened it); audio
// sources find it there. The world's teardown stops its sources, so a backend stays attached
// until the world is gone, or its attachment goes before the backend does.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Decodes `file` (OGG or WAV) into `clip`. Returns false, with the reason in `problem`
    // (not logged: the caller reports it with its own context), when it cannot.
    virtual bool LoadClip(AudioClip& clip, const std::filesystem::path& file,
                          std::string& problem) = 0;
    // Starts `clip` from its beginning at `volume` (0 to 1). Returns a null id (logged) when the
    // clip cannot be played.
    virtual VoiceId Play(AudioClip& clip, float volume, PlayMode mode) = 0;
    // Ids of ended voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Still sounding: a looping voice until stopped, a voice played once until its clip ends.
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

}  // namespace platform
