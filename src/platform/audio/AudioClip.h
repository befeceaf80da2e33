#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Asset.h"

namespace platform {

// What an audio backend made of a clip to play it (a decoded buffer in the device's format);
// kept with the clip and released with it.
class AudioClipData {
public:
    virtual ~AudioClipData() = default;
};

// A sound: decoded from a file by the audio backend (see LoadAudioClip), or made in code from
// samples. Its length is known once it is decoded or has samples.
class AudioClip : public Asset {
public:
    // Samples made in code: interleaved frames of `channels` values in [-1, 1].
    void SetSamples(int channels, int frequency, std::vector<float> interleaved);
    const std::vector<float>& GetSamples() const { return samples_; }

    // For backends that decoded `file`: the clip's shape; the sound itself stays with them.
    void SetDecoded(std::filesystem::path file, int channels, int frequency, double seconds);
    // The file the clip came from; empty for clips made in code.
    const std::filesystem::path& GetSourceFile() const { return sourceFile_; }

    int GetChannels() const { return channels_; }
    int GetFrequency() const { return frequency_; }
    // Seconds; 0 while unknown (a clip loaded without a backend that could decode it).
    double GetLength() const { return length_; }

    // A backend's own form of the clip; `backend` identifies whose it is, so that a backend
    // only ever sees data it made. New samples drop it.
    void SetBackendData(const void* backend, std::shared_ptr<AudioClipData> data);
    AudioClipData* GetBackendData(const void* backend) const {
        return backend == dataOwner_ ? data_.get() : nullptr;
    }

    static void Reflect(ClassBuilder<AudioClip>& c) { c.Name("AudioClip").Base<Asset>(); }

private:
    std::vector<float> samples_;
    std::filesystem::path sourceFile_;
    int channels_ = 0;
    int frequency_ = 0;
    double length_ = 0.0;
    const void* dataOwner_ = nullptr;
    std::shared_ptr<AudioClipData> data_;
};

}  // namespace platform
