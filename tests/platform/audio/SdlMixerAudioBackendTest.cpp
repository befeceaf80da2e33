/*
 * Checks the SDL mixer backend at its own interface, with no audio source in between. Clips made
 * in code, or files written to a temporary folder, go to the backend, and the tests then ask it
 * about the voices it returned. They cover stopping, growing past the first channels, voice ids,
 * decoding and error messages. The last test closes the backend and opens another to see that a
 * clip survives the change.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "AudioTestSupport.h"
#include "platform/backends/sdl/SdlMixerAudioBackend.h"
#include "platform/base/Log.h"

using namespace platform;
using platform::testing::MakeClip;
using platform::testing::TempFolder;

namespace {

// A mono 16-bit PCM WAV file of `frames` silent frames.
void WriteWav(const std::filesystem::path& file, int frequency, int frames) {
    // The two helpers write integers as they lie in memory. WAV is little-endian, so this relies
    // on a little-endian host.
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = uint32_t(frames) * 2;
    out.write("RIFF", 4);
    // This size counts all that follows it: 4 bytes for "WAVE", 8 + 16 for the format chunk and 8
    // for the data header make 36, plus the samples. 11025 frames give 36 + 22050 = 22086.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The length of the six format fields that follow, up to the bits per sample.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(uint32_t(frequency));
    // Bytes a second: the frequency times the 2 bytes of one mono frame.
    u32(uint32_t(frequency) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    const std::vector<char> silence(dataBytes, 0);
    out.write(silence.data(), std::streamsize(silence.size()));
}

// Runs on SDL's dummy audio driver: real mixing, no sound card needed.
class SdlMixerBackend : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL reads the driver variable when audio is opened, so it has to be set by now. A skip
        // below also skips the test body, which may therefore use the backend without a null
        // check.
        backend = SdlMixerAudioBackend::Open({.voices = 2});
        if (!backend) {
            GTEST_SKIP() << "SDL cannot open even its dummy audio driver here";
        }
    }
    // Declared before the backend and so destroyed after it: the world's clips outlive the device
    // in each of these tests.
    World world;
    std::unique_ptr<SdlMixerAudioBackend> backend;
};

TEST_F(SdlMixerBackend, PlaysClipsMadeInCodeUntilStopped) {
    AudioClip& clip = MakeClip(world, "tone", 10.0);
    // Looping keeps the voice from ending by itself between the checks.
    const VoiceId voice = backend->Play(clip, 0.5f, PlayMode::Loop);
    ASSERT_FALSE(voice.IsNull());
    EXPECT_TRUE(backend->IsPlaying(voice));
    backend->SetVolume(voice, 1.0f);
    backend->Stop(voice);
    EXPECT_FALSE(backend->IsPlaying(voice));
    backend->Stop(voice);  // an ended voice is ignored
}

TEST_F(SdlMixerBackend, GrowsItsChannelsAndNeverReusesAVoiceId) {
    AudioClip& clip = MakeClip(world, "tone", 10.0);
    std::vector<VoiceId> voices;
    for (int i = 0; i < 5; ++i) {  // more than the two channels it opened with
        voices.push_back(backend->Play(clip, 1.0f, PlayMode::Loop));
        ASSERT_FALSE(voices.back().IsNull());
    }
    for (const VoiceId& v : voices) {
        EXPECT_TRUE(backend->IsPlaying(v));
    }
    // Frees a channel for the next Play. If the id came back with the channel, a holder of the old
    // id could stop or change a sound that is not its own.
    backend->Stop(voices[0]);
    const VoiceId again = backend->Play(clip, 1.0f, PlayMode::Once);
    EXPECT_NE(again, voices[0]);
    EXPECT_FALSE(backend->IsPlaying(voices[0]));  // its channel now belongs to `again`
    EXPECT_TRUE(backend->IsPlaying(again));
}

TEST_F(SdlMixerBackend, DecodesWavFilesWithTheirLength) {
    TempFolder folder;
    WriteWav(folder.Path() / "beep.wav", 22050, 11025);
    AudioClip& clip = world.CreateAsset<AudioClip>("beep");
    std::string problem;
    ASSERT_TRUE(backend->LoadClip(clip, folder.Path() / "beep.wav", problem)) << problem;
    // 11025 frames at 22050 a second are 0.5 s; the tolerance leaves room for conversion to the
    // device's format.
    EXPECT_NEAR(clip.GetLength(), 0.5, 0.01);
    EXPECT_EQ(clip.GetSourceFile(), folder.Path() / "beep.wav");
    const VoiceId voice = backend->Play(clip, 1.0f, PlayMode::Loop);
    EXPECT_TRUE(backend->IsPlaying(voice));
}

TEST_F(SdlMixerBackend, UnreadableFilesSayWhyAndEmptyClipsDoNotPlay) {
    TempFolder folder;
    std::ofstream(folder.Path() / "noise.ogg") << "not a sound";
    AudioClip& clip = world.CreateAsset<AudioClip>("noise");
    std::string problem;
    EXPECT_FALSE(backend->LoadClip(clip, folder.Path() / "noise.ogg", problem));
    EXPECT_THAT(problem, ::testing::HasSubstr("cannot be decoded"));
    // A file that is absent gets another message than one that opens but holds no sound.
    EXPECT_FALSE(backend->LoadClip(clip, folder.Path() / "absent.wav", problem));
    EXPECT_THAT(problem, ::testing::HasSubstr("cannot be read"));

    AudioClip& empty = world.CreateAsset<AudioClip>("empty");
    LogCapture log;
    EXPECT_TRUE(backend->Play(empty, 1.0f, PlayMode::Once).IsNull());
    EXPECT_THAT(log.Errors(), ::testing::ElementsAre(::testing::HasSubstr("\"empty\"")));
}

TEST_F(SdlMixerBackend, ClipsMayOutliveTheBackend) {
    AudioClip& clip = MakeClip(world, "tone", 1.0);
    backend->Play(clip, 1.0f, PlayMode::Loop);
    backend.reset();  // closes the device while the clip still holds its chunk
    // The new backend gets a clip already played through the closed one, and whatever the clip
    // kept from that must not stop it from playing.
    backend = SdlMixerAudioBackend::Open({});
    ASSERT_NE(backend, nullptr);
    EXPECT_TRUE(backend->IsPlaying(backend->Play(clip, 1.0f, PlayMode::Loop)));
}

}  // namespace
