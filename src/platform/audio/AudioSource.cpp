/*
 * Drives sounds on the world's audio backend and remembers their voice ids: one for the source's
 * own clip, plus a list for the one-shots laid over it. The backend is looked up afresh for each
 * operation, and its absence is an ordinary case. Volume and mute changes are pushed to the
 * remembered voices, so losing an id would leave a sound that can no longer be adjusted or
 * stopped. Enabling and disabling go through the same Play and Stop that callers use.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace platform {

AudioBackend* AudioSource::Backend() const {
    return GetWorld().OptionalService<AudioBackend>();
}

float AudioSource::Audible(float volumeScale) const {
    // The product is clamped, not the scale: volume 0.5 at scale 3 gives 1.5, heard as 1. Mute
    // only lowers the result to 0, so muted voices keep running and unmuting restores their level.
    return mute_ ? 0.0f : std::clamp(volume_ * volumeScale, 0.0f, 1.0f);
}

void AudioSource::SetClip(Ref<AudioClip> clip) {
    if (clip == clip_) {
        return;
    }
    clip_ = std::move(clip);
    if (AudioBackend* backend = Backend(); backend != nullptr && !voice_.IsNull()) {
        backend->Stop(voice_);
    }
    voice_ = {};
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    AudioBackend* backend = Backend();
    if (backend == nullptr) {
        return;
    }
    if (!voice_.IsNull()) {
        backend->SetVolume(voice_, Audible(1.0f));
    }
    // Each shot keeps its own scale so its level can be worked out again: at scale 0.5, lowering
    // the source from 1 to 0.4 takes the shot from 0.5 to 0.2.
    for (const OneShot& shot : oneShots_) {
        backend->SetVolume(shot.voice, Audible(shot.volumeScale));
    }
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::InfoF("Can not play a disabled audio source (on \"{}\")", GetGameObject().GetName());
        return;
    }
    AudioBackend* backend = Backend();
    if (backend == nullptr) {
        return;
    }
    // The old voice must end before its id is overwritten, or a looping one would play on out of
    // reach of Stop.
    if (!voice_.IsNull()) {
        backend->Stop(voice_);
        voice_ = {};
    }
    if (AudioClip* clip = clip_.Get()) {
        voice_ = backend->Play(*clip, Audible(1.0f), loop_ ? PlayMode::Loop : PlayMode::Once);
    }
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale) {
    AudioClip* sound = clip.Get();
    if (sound == nullptr) {
        Log::ErrorF("PlayOneShot on \"{}\" was called without a clip", GetGameObject().GetName());
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::InfoF("Can not play a disabled audio source (on \"{}\")", GetGameObject().GetName());
        return;
    }
    AudioBackend* backend = Backend();
    if (backend == nullptr) {
        return;
    }
    // Ended shots are dropped here, at the next one-shot, which keeps the list from growing with
    // every sound played.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !backend->IsPlaying(s.voice); });
    const float scale = std::max(volumeScale, 0.0f);
    VoiceId voice = backend->Play(*sound, Audible(scale), PlayMode::Once);
    if (!voice.IsNull()) {
        oneShots_.push_back({voice, scale});
    }
}

void AudioSource::Stop() {
    AudioBackend* backend = Backend();
    if (backend != nullptr) {
        if (!voice_.IsNull()) {
            backend->Stop(voice_);
        }
        for (const OneShot& shot : oneShots_) {
            backend->Stop(shot.voice);
        }
    }
    voice_ = {};
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    const AudioBackend* backend = Backend();
    if (backend == nullptr) {
        return false;
    }
    // An id stays set after its clip has run out, so a non-null id alone does not mean sound; the
    // backend has to confirm it.
    if (!voice_.IsNull() && backend->IsPlaying(voice_)) {
        return true;
    }
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& s) { return backend->IsPlaying(s.voice); });
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace platform
