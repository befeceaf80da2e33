/*
 * Hands every sound to functions of the page's script and keeps only the numbers they answer with.
 * A clip's number is stored on the clip itself as backend data, by LoadClip or, for a clip that
 * has none yet, by ClipOf at its first Play. A voice's number travels in a VoiceId and goes back
 * to the page to stop it, change its volume or ask whether it still plays.
 */
#include "platform/backends/web/WebAudioBackend.h"

#include "platform/base/Log.h"

// WebPage.js
extern "C" {
int dressup_web_audio_load(const char* path);
int dressup_web_audio_samples(const float* samples, int frames, int channels, int frequency);
void dressup_web_audio_release(int clip);
// Voice numbers cross as doubles, JavaScript's own number type, which holds whole numbers exactly
// up to 2^53.
double dressup_web_audio_play(int clip, float volume, int loop);
void dressup_web_audio_stop(double voice);
void dressup_web_audio_volume(double voice, float volume);
int dressup_web_audio_playing(double voice);
void dressup_web_audio_stop_all();
}

namespace platform {

WebAudioBackend::PageClip::~PageClip() {
    dressup_web_audio_release(id);
}

WebAudioBackend::~WebAudioBackend() {
    dressup_web_audio_stop_all();
}

bool WebAudioBackend::LoadClip(AudioClip& clip, const std::filesystem::path& file,
                               std::string& problem) {
    const int id = dressup_web_audio_load(file.c_str());
    if (id <= 0) {
        problem = "the file cannot be read";
        return false;
    }
    // The browser decodes it in the background; its length is known once it has.
    clip.SetDecoded(file, 2, 48000, 0.0);
    clip.SetBackendData(this, std::make_shared<PageClip>(id));
    return true;
}

int WebAudioBackend::ClipOf(AudioClip& clip) {
    // The cast gives null both for a clip without data and for data of another type; either way
    // the clip is loaded below.
    if (auto* data = dynamic_cast<PageClip*>(clip.GetBackendData(this))) {
        return data->id;
    }
    int id = 0;
    if (!clip.GetSourceFile().empty()) {
        id = dressup_web_audio_load(clip.GetSourceFile().c_str());
    } else if (!clip.GetSamples().empty() && clip.GetChannels() > 0) {
        // The page counts frames, one sample for each channel: 96000 samples in 2 channels are
        // 48000 frames. The channel check above keeps the division from dividing by zero.
        const std::vector<float>& samples = clip.GetSamples();
        id = dressup_web_audio_samples(samples.data(),
                                       int(samples.size() / size_t(clip.GetChannels())),
                                       clip.GetChannels(), clip.GetFrequency());
    }
    // Nothing is stored on failure, so the next Play tries, and logs, again.
    if (id <= 0) {
        Log::ErrorF("Cannot play the sound \"{}\": it has nothing to play", clip.GetName());
        return 0;
    }
    clip.SetBackendData(this, std::make_shared<PageClip>(id));
    return id;
}

VoiceId WebAudioBackend::Play(AudioClip& clip, float volume, PlayMode mode) {
    const int id = ClipOf(clip);
    if (id <= 0) {
        return {};
    }
    const double voice = dressup_web_audio_play(id, volume, mode == PlayMode::Loop ? 1 : 0);
    return VoiceId{uint64_t(voice)};
}

void WebAudioBackend::Stop(VoiceId voice) {
    if (!voice.IsNull()) {
        dressup_web_audio_stop(double(voice.value));
    }
}

void WebAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (!voice.IsNull()) {
        dressup_web_audio_volume(double(voice.value), volume);
    }
}

bool WebAudioBackend::IsPlaying(VoiceId voice) const {
    return !voice.IsNull() && dressup_web_audio_playing(double(voice.value)) != 0;
}

}  // namespace platform
