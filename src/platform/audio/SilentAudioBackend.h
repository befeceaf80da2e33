#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Time.h"

namespace platform {

// An audio backend that plays nothing and records everything, for headless runs and tests.
// Voices keep time with `clock`'s real time (give it the world's World::Time(), and let the
// world outlive this backend): a voice played once ends when its clip's length has passed, a
// looping one plays until stopped. Clip files are checked for being readable, not decoded, so
// their length stays unknown (0) and they end as soon as they start unless they loop.
class SilentAudioBackend : public AudioBackend {
public:
    explicit SilentAudioBackend(const FrameTime& clock) : clock_(clock) {}

    struct PlayedSound {
        VoiceId voice;
        std::string clip;  // the clip's name
        float volume = 0.0f;
        PlayMode mode = PlayMode::Once;
        double startedAt = 0.0;  // real time
    };
    // Every sound started, in order, with the volume it started at.
    const std::vector<PlayedSound>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    // The voice's current volume; 0 for a voice that has ended.
    float GetVolume(VoiceId voice) const;
    // How many voices sound now.
    size_t PlayingCount() const;

    bool LoadClip(AudioClip& clip, const std::filesystem::path& file,
                  std::string& problem) override;
    VoiceId Play(AudioClip& clip, float volume, PlayMode mode) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

private:
    struct Voice {
        VoiceId id;
        float volume = 0.0f;
        PlayMode mode = PlayMode::Once;
        double endsAt = 0.0;  // for voices played once
        bool stopped = false;
    };
    const Voice* Find(VoiceId voice) const;
    bool Sounding(const Voice& voice) const;

    const FrameTime& clock_;
    std::vector<PlayedSound> played_;
    std::vector<Voice> voices_;
    uint64_t nextVoice_ = 1;
};

}  // namespace platform
