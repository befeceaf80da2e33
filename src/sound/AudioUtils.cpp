/*
 * Plays effects through a source the caller supplies, after one shared check of the source and the
 * sound switch. The random variant only picks a clip and leaves the playing to PlaySound; looping
 * uses the source's own clip and has to be ended with StopLooping.
 */
#include "sound/AudioUtils.h"

#include <random>

#include "platform/core/World.h"
#include "sound/MyAudioSettings.h"

namespace game {
namespace {

// The null test must come first, because the world that holds the switch is reached through the
// source.
bool SoundOn(const platform::AudioSource* audioSource) {
    return audioSource != nullptr && MyAudioSettings::IsSoundOn(audioSource->GetWorld());
}

// The game's random choices of sounds; seeded once from the device.
std::minstd_rand& Random() {
    static std::minstd_rand random{std::random_device{}()};
    return random;
}

}  // namespace

void AudioUtils::PlaySound(platform::AudioSource* audioSource,
                           const platform::Ref<platform::AudioClip>& audioClip, float volumeScale) {
    if (!SoundOn(audioSource) || !audioClip) {
        return;
    }
    audioSource->PlayOneShot(audioClip, volumeScale);
}

void AudioUtils::PlayRandomSound(platform::AudioSource* audioSource,
                                 const std::vector<platform::Ref<platform::AudioClip>>& audioClips,
                                 float volumeScale) {
    if (!SoundOn(audioSource) || audioClips.empty()) {
        return;
    }
    // Both bounds are inclusive: three clips give 0 to 2. The empty list has to be turned away
    // above, since size() - 1 would wrap around.
    std::uniform_int_distribution<size_t> pick(0, audioClips.size() - 1);
    PlaySound(audioSource, audioClips[pick(Random())], volumeScale);
}

void AudioUtils::StartLoopingSound(platform::AudioSource* audioSource,
                                   const platform::Ref<platform::AudioClip>& audioClip) {
    if (!SoundOn(audioSource)) {
        return;
    }
    audioSource->SetLoop(true);
    audioSource->SetClip(audioClip);
    audioSource->Play();
}

void AudioUtils::StopLooping(platform::AudioSource* audioSource) {
    // The switch is not asked here, so a loop begun while it was on can still be stopped after it
    // goes off.
    if (audioSource == nullptr) {
        return;
    }
    audioSource->SetLoop(false);
    audioSource->Stop();
}

}  // namespace game
