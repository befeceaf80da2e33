/*
 * Keeps the books of an audio device without making a sound. Play adds a voice with a computed end
 * time and an entry in the log of played sounds. The queries compare that end time with the clock
 * at the moment they are asked, so no update step is needed. Stop only marks a voice; the next
 * Play drops the ended ones, while the log grows until it is cleared.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>
#include <fstream>

namespace platform {

bool SilentAudioBackend::LoadClip(AudioClip& clip, const std::filesystem::path& file,
                                  std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "the file cannot be read";
        return false;
    }
    // Only opening the file was tried, so the length is 0: played once at real time 5.0, the voice
    // also ends at 5.0, and 5.0 < 5.0 is already false.
    clip.SetDecoded(file, 0, 0, 0.0);
    return true;
}

VoiceId SilentAudioBackend::Play(AudioClip& clip, float volume, PlayMode mode) {
    // Ended voices are forgotten here, so the list stays as long as what sounds.
    std::erase_if(voices_, [this](const Voice& v) { return !Sounding(v); });
    // Ids count up and are not reused, so an id kept from an ended voice cannot match a later one.
    const VoiceId id{nextVoice_++};
    const double now = clock_.realTime;
    voices_.push_back({id, volume, mode, now + clip.GetLength(), false});
    played_.push_back({id, clip.GetName(), volume, mode, now});
    return id;
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const {
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [voice](const Voice& v) { return v.id == voice; });
    // The pointer leads into voices_, so it holds only until the next Play changes that vector.
    return it == voices_.end() ? nullptr : &*it;
}

bool SilentAudioBackend::Sounding(const Voice& voice) const {
    return !voice.stopped && (voice.mode == PlayMode::Loop || clock_.realTime < voice.endsAt);
}

void SilentAudioBackend::Stop(VoiceId voice) {
    for (Voice& v : voices_) {
        if (v.id == voice) {
            v.stopped = true;
        }
    }
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    for (Voice& v : voices_) {
        if (v.id == voice && Sounding(v)) {
            v.volume = volume;
        }
    }
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr && Sounding(*v);
}

float SilentAudioBackend::GetVolume(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr && Sounding(*v) ? v->volume : 0.0f;
}

size_t SilentAudioBackend::PlayingCount() const {
    return size_t(std::count_if(voices_.begin(), voices_.end(),
                                [this](const Voice& v) { return Sounding(v); }));
}

}  // namespace platform
