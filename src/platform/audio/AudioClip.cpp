/*
 * Keeps a clip's samples or source file, its shape and its backend data consistent as its content
 * is replaced.
 */
#include "platform/audio/AudioClip.h"

namespace platform {

void AudioClip::SetSamples(int channels, int frequency, std::vector<float> interleaved) {
    PLATFORM_CHECK(channels > 0 && frequency > 0, "a clip needs channels and a frequency");
    PLATFORM_CHECK(interleaved.size() % size_t(channels) == 0,
                   "interleaved samples must fill whole frames");
    samples_ = std::move(interleaved);
    sourceFile_.clear();
    channels_ = channels;
    frequency_ = frequency;
    // Counts whole frames before dividing: 88200 stereo values at 44100 Hz are 44100 frames, or 1
    // second.
    length_ = double(samples_.size() / size_t(channels)) / frequency;
    SetBackendData(nullptr, nullptr);
}

void AudioClip::SetDecoded(std::filesystem::path file, int channels, int frequency,
                           double seconds) {
    samples_.clear();
    sourceFile_ = std::move(file);
    channels_ = channels;
    frequency_ = frequency;
    length_ = seconds > 0.0 ? seconds : 0.0;
}

void AudioClip::SetBackendData(const void* backend, std::shared_ptr<AudioClipData> data) {
    // Ownership is decided before data is moved from; testing it afterwards would find it null.
    dataOwner_ = data ? backend : nullptr;
    data_ = std::move(data);
}

}  // namespace platform
