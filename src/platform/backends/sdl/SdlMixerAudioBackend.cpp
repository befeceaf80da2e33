/*
 * Plays clips through SDL_mixer. Open starts the device and reads back the format it really got,
 * which clips are then decoded or converted to. Play finds or builds the clip's chunk, takes an
 * idle channel and packs a serial number and that channel into the voice id. Later calls resolve
 * the id to its channel and ignore it once the channel has gone to another voice. The clips hold
 * the chunks; weak references here let the destructor free them before the mixer closes.
 */
#include "platform/backends/sdl/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/base/Log.h"

namespace platform {

namespace {
// A voice id is serial * 65536 + channel: serial 3 on channel 5 gives 196613, and the mask takes
// the 5 back out. Serials start at 1, so no voice played gets the value 0.
constexpr int kChannelBits = 16;
constexpr uint64_t kChannelMask = (uint64_t(1) << kChannelBits) - 1;

// Maps 0..1 to the mixer's 0..128, so 0.5 becomes 64. The clamp matters below zero too, because
// Mix_Volume takes a negative volume as a question and changes nothing.
int MixerVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int BytesPerSample(uint16_t format) {
    return SDL_AUDIO_BITSIZE(format) / 8;
}

// Decodes a sound file into the device's format; null, with the reason in `problem`, when it
// cannot.
Mix_Chunk* DecodeFile(const std::filesystem::path& file, std::string& problem) {
    SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
    if (stream == nullptr) {
        problem = std::string("the file cannot be read: ") + SDL_GetError();
        return nullptr;
    }
    // The mixer leaves the stream open when it does not know the format, so we always close it.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
    if (chunk == nullptr) {
        problem = std::string("the sound cannot be decoded: ") + Mix_GetError();
    }
    SDL_RWclose(stream);
    return chunk;
}
// Sends stderr to /dev/null while it lives. Only for the moment of opening the device, which
// happens before the game's threads start, so no line of ours is lost.
class StderrSilenced {
public:
    StderrSilenced() {
        // Text already buffered is written out first, so that it still reaches the real stderr.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Without a saved copy stderr could not be restored, so it is then left as it is.
        if (saved_ >= 0 && devNull >= 0) {
            dup2(devNull, STDERR_FILENO);
        }
        if (devNull >= 0) {
            close(devNull);
        }
    }
    ~StderrSilenced() {
        // Whatever was buffered meanwhile must go to /dev/null before the real stderr is back.
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    StderrSilenced(const StderrSilenced&) = delete;
    StderrSilenced& operator=(const StderrSilenced&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

// A clip in the device's format. Freeing the chunk halts the channels that play it.
struct SdlMixerAudioBackend::ChunkData : AudioClipData {
    Mix_Chunk* chunk = nullptr;
    std::vector<uint8_t> converted;  // the samples of a clip made in code; the chunk points here

    // This body runs before the members are destroyed, so the channels are halted while the
    // samples in `converted` still exist. Release clears the pointer, so a chunk the backend has
    // already released is not freed again here.
    ~ChunkData() override { Release(); }
    void Release() {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
            chunk = nullptr;
        }
    }
};

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open(const Options& options) {
    // The system's sound libraries (ALSA, PulseAudio) write their own lines to stderr while the
    // device is opened, a dozen of them when there is none; the game says it in one line.
    std::string problem;
    {
        // The inner scope restores stderr before the log lines below are written.
        StderrSilenced quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            problem = SDL_GetError();
        } else if (Mix_OpenAudio(options.frequency, AUDIO_S16SYS, options.channels,
                                 options.bufferFrames) != 0) {
            problem = Mix_GetError();
            // The subsystem did start, so its start is balanced here; no backend object will exist
            // to do it.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!problem.empty()) {
        Log::InfoF("No sound device ({}): the game plays without sound", problem);
        return nullptr;
    }
    // OGG support may be missing from a build of the mixer; WAV always works.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        Log::InfoF("The sound mixer cannot decode OGG here: {}", Mix_GetError());
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may have opened with other values than those asked for, and clips must match what
    // it has.
    Mix_QuerySpec(&frequency, &format, &channels);
    return std::unique_ptr<SdlMixerAudioBackend>(
        new SdlMixerAudioBackend(frequency, format, channels, std::max(options.voices, 1)));
}

SdlMixerAudioBackend::SdlMixerAudioBackend(int frequency, uint16_t format, int channels, int voices)
    : frequency_(frequency), format_(format), channels_(channels) {
    // Sized by what the mixer really allocated, so that an index in this list is a channel number.
    channelVoices_.resize(size_t(Mix_AllocateChannels(voices)));
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // The order matters: playback stops first, then the chunks are freed, and only then does the
    // mixer close. A clip that lives on keeps a ChunkData without a chunk, which ChunkOf treats as
    // no data.
    Mix_HaltChannel(-1);
    // Clips may outlive the device; their chunks must not.
    for (const std::weak_ptr<ChunkData>& weak : chunks_) {
        if (std::shared_ptr<ChunkData> data = weak.lock()) {
            data->Release();
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioBackend::LoadClip(AudioClip& clip, const std::filesystem::path& file,
                                    std::string& problem) {
    Mix_Chunk* chunk = DecodeFile(file, problem);
    if (chunk == nullptr) {
        return false;
    }
    auto data = std::make_shared<ChunkData>();
    data->chunk = chunk;
    chunks_.push_back(data);
    // At 44100 Hz with 2 channels of 2 bytes this is 176400 bytes a second, so a chunk of 88200
    // bytes lasts 0.5 seconds.
    const double bytesPerSecond = double(frequency_) * channels_ * BytesPerSample(format_);
    clip.SetDecoded(file, channels_, frequency_, chunk->alen / bytesPerSecond);
    clip.SetBackendData(this, data);
    return true;
}

// A clip with a source file is decoded from it again; otherwise its float samples go through an
// SDL stream that changes rate, channels and sample format together. The result is not yet
// attached to the clip: ChunkOf does that.
std::shared_ptr<SdlMixerAudioBackend::ChunkData> SdlMixerAudioBackend::Convert(
    const AudioClip& clip) {
    if (!clip.GetSourceFile().empty()) {
        // Decoded before, by a backend that has gone since.
        std::string problem;
        Mix_Chunk* chunk = DecodeFile(clip.GetSourceFile(), problem);
        if (chunk == nullptr) {
            Log::ErrorF("Cannot play the sound \"{}\" from \"{}\": {}", clip.GetName(),
                        clip.GetSourceFile().string(), problem);
            return nullptr;
        }
        auto data = std::make_shared<ChunkData>();
        data->chunk = chunk;
        return data;
    }
    const std::vector<float>& samples = clip.GetSamples();
    if (samples.empty()) {
        Log::ErrorF("The sound \"{}\" has no samples to play", clip.GetName());
        return nullptr;
    }
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, Uint8(clip.GetChannels()), clip.GetFrequency(), format_,
                           Uint8(channels_), frequency_);
    if (stream == nullptr) {
        Log::ErrorF("Cannot convert the sound \"{}\": {}", clip.GetName(), SDL_GetError());
        return nullptr;
    }
    auto data = std::make_shared<ChunkData>();
    SDL_AudioStreamPut(stream, samples.data(), int(samples.size() * sizeof(float)));
    // The stream may hold back the last samples while it waits for more input; flushing releases
    // them, so that the size asked for next covers the whole sound.
    SDL_AudioStreamFlush(stream);
    data->converted.resize(size_t(SDL_AudioStreamAvailable(stream)));
    const int got = SDL_AudioStreamGet(stream, data->converted.data(), int(data->converted.size()));
    SDL_FreeAudioStream(stream);
    // A failed read returns -1, which becomes size 0 here and is caught by the check for
    // emptiness.
    data->converted.resize(size_t(std::max(got, 0)));
    if (data->converted.empty()) {
        Log::ErrorF("The sound \"{}\" converted to nothing", clip.GetName());
        return nullptr;
    }
    // The chunk refers to these bytes without copying them, so the vector must not be resized from
    // here on.
    data->chunk = Mix_QuickLoad_RAW(data->converted.data(), Uint32(data->converted.size()));
    if (data->chunk == nullptr) {
        Log::ErrorF("Cannot load the sound \"{}\": {}", clip.GetName(), Mix_GetError());
        return nullptr;
    }
    return data;
}

SdlMixerAudioBackend::ChunkData* SdlMixerAudioBackend::ChunkOf(AudioClip& clip) {
    auto* data = dynamic_cast<ChunkData*>(clip.GetBackendData(this));
    if (data != nullptr && data->chunk != nullptr) {
        return data;
    }
    std::shared_ptr<ChunkData> made = Convert(clip);
    if (!made) {
        return nullptr;
    }
    chunks_.push_back(made);
    // Entries of clips that have gone are dropped here; the new one stays because `made` still
    // holds it.
    std::erase_if(chunks_, [](const std::weak_ptr<ChunkData>& w) { return w.expired(); });
    clip.SetBackendData(this, made);
    return made.get();
}

int SdlMixerAudioBackend::FreeChannel() {
    for (size_t ch = 0; ch < channelVoices_.size(); ++ch) {
        if (Mix_Playing(int(ch)) == 0) {
            return int(ch);
        }
    }
    // With 32 channels all busy the mixer is asked for 64, and channel 32 is the first new one.
    // The limit keeps channel numbers within the id's low 16 bits; once it is reached, the result
    // is -1.
    const size_t grown = std::min<size_t>(channelVoices_.size() * 2, kChannelMask);
    if (grown <= channelVoices_.size()) {
        return -1;
    }
    const size_t first = channelVoices_.size();
    channelVoices_.resize(size_t(Mix_AllocateChannels(int(grown))));
    return first < channelVoices_.size() ? int(first) : -1;
}

VoiceId SdlMixerAudioBackend::Play(AudioClip& clip, float volume, PlayMode mode) {
    ChunkData* data = ChunkOf(clip);
    if (data == nullptr) {
        return {};
    }
    const int channel = FreeChannel();
    if (channel < 0) {
        Log::ErrorF("No mixer channel free for the sound \"{}\"", clip.GetName());
        return {};
    }
    // The channel keeps the volume of its previous sound, so the new one is set before playback
    // starts.
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, data->chunk, mode == PlayMode::Loop ? -1 : 0) < 0) {
        Log::ErrorF("Cannot play the sound \"{}\": {}", clip.GetName(), Mix_GetError());
        return {};
    }
    const VoiceId voice{(nextSerial_++ << kChannelBits) | uint64_t(channel)};
    // From here on the id of the channel's previous voice no longer resolves.
    channelVoices_[size_t(channel)] = voice;
    return voice;
}

int SdlMixerAudioBackend::ChannelOf(VoiceId voice) const {
    if (voice.IsNull()) {
        return -1;
    }
    const size_t channel = size_t(voice.value & kChannelMask);
    // If channel 5 went from serial 3 to serial 9, the older id still names channel 5 but differs
    // from the stored one, so stopping the old voice cannot cut off the new sound.
    return channel < channelVoices_.size() && channelVoices_[channel] == voice ? int(channel) : -1;
}

void SdlMixerAudioBackend::Stop(VoiceId voice) {
    if (int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        channelVoices_[size_t(channel)] = {};
    }
}

void SdlMixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (int channel = ChannelOf(voice); channel >= 0) {
        Mix_Volume(channel, MixerVolume(volume));
    }
}

bool SdlMixerAudioBackend::IsPlaying(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    // A voice that ended by itself keeps its channel until the channel is reused, so the mixer has
    // to be asked as well.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace platform
