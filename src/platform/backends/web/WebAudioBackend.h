#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

// Sound through the page's Web Audio (WebPage.js): clips are decoded by the browser, voices
// are its buffer sources, each with its own volume. Browsers start a page's sound only after
// the player first touches it: until then the context is suspended, music waits to start and
// sounds played once are dropped (they would all sound at once when the player touches).
class WebAudioBackend : public AudioBackend {
public:
    WebAudioBackend() = default;
    ~WebAudioBackend() override;

    bool LoadClip(AudioClip& clip, const std::filesystem::path& file,
                  std::string& problem) override;
    VoiceId Play(AudioClip& clip, float volume, PlayMode mode) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

private:
    // The clip's buffer in the page, by number; the page releases it with the clip.
    struct PageClip : AudioClipData {
        explicit PageClip(int id) : id(id) {}
        ~PageClip() override;
        int id;
    };
    int ClipOf(AudioClip& clip);
};

}  // namespace platform
