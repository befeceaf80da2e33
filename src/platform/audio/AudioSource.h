#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

// Plays sound clips on its object through the world's AudioBackend (none attached: nothing is
// heard and nothing counts as playing). It has one clip of its own, which Play starts and
// Stop ends, and any number of one-shots laid over it. Volume and mute apply at once to
// everything it plays; the loop flag applies from the next Play.
//
// Enabling the source (or activating its object) plays its clip when playOnAwake is set;
// disabling it stops everything it plays.
class AudioSource : public Component {
public:
    const Ref<AudioClip>& GetClip() const { return clip_; }
    // A different clip stops the source's own clip (one-shots play on).
    void SetClip(Ref<AudioClip> clip);
    float GetVolume() const { return volume_; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    bool GetLoop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool GetPlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
    bool GetMute() const { return mute_; }
    void SetMute(bool mute);

    // Starts the source's clip from its beginning (restarting it if it plays). A disabled
    // source does not play; that is logged.
    void Play();
    // Plays `clip` once over whatever the source plays, at the source's volume times
    // volumeScale (the product is kept within [0, 1]); the source's own clip is unchanged.
    void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1.0f);
    // Ends the source's clip and its one-shots.
    void Stop();
    // The source's clip or one of its one-shots is still sounding.
    bool IsPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(ClassBuilder<AudioSource>& c) {
        c.Name("AudioSource").Base<Component>();
        c.Field<&AudioSource::clip_>("clip");
        c.Field<&AudioSource::volume_>("volume");
        c.Field<&AudioSource::loop_>("loop");
        c.Field<&AudioSource::playOnAwake_>("playOnAwake");
        c.Field<&AudioSource::mute_>("mute");
        c.Method<&AudioSource::Play>("Play");
        c.Method<&AudioSource::Stop>("Stop");
    }

private:
    struct OneShot {
        VoiceId voice;
        float volumeScale = 1.0f;
    };

    AudioBackend* Backend() const;
    // What a voice at this scale of the source's volume should sound at.
    float Audible(float volumeScale) const;
    void ApplyVolume();

    Ref<AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;
    VoiceId voice_;
    std::vector<OneShot> oneShots_;
};

}  // namespace platform
