#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

// Sound through SDL2_mixer: clips are decoded into the device's format (files with Mix_LoadWAV,
// clips made in code converted on their first play) and mixed on the device's channels, one
// voice a channel; the channels double when all are busy.
class SdlMixerAudioBackend : public AudioBackend {
public:
    struct Options {
        int frequency = 44100;
        int channels = 2;
        int bufferFrames = 1024;
        int voices = 32;  // mixer channels to start with
    };
    // Opens the audio device (SDL's audio subsystem, the mixer with OGG support). Null, logged,
    // when there is no device, so that the app can go on silent.
    static std::unique_ptr<SdlMixerAudioBackend> Open(const Options& options);
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    bool LoadClip(AudioClip& clip, const std::filesystem::path& file,
                  std::string& problem) override;
    VoiceId Play(AudioClip& clip, float volume, PlayMode mode) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

private:
    struct ChunkData;

    SdlMixerAudioBackend(int frequency, uint16_t format, int channels, int voices);
    // The clip in the device's format, decoded or converted on first use; null (logged) when
    // it cannot be.
    ChunkData* ChunkOf(AudioClip& clip);
    std::shared_ptr<ChunkData> Convert(const AudioClip& clip);
    // A channel that plays nothing, growing the mixer when all are busy; -1 when none.
    int FreeChannel();
    // The channel of a voice still owned by it, else -1.
    int ChannelOf(VoiceId voice) const;

    int frequency_;
    uint16_t format_;
    int channels_;
    // The voice each mixer channel was last given; an id names its channel in its low bits.
    std::vector<VoiceId> channelVoices_;
    uint64_t nextSerial_ = 1;
    // Every chunk made, so that closing the device can free those clips still hold.
    std::vector<std::weak_ptr<ChunkData>> chunks_;
};

}  // namespace platform
