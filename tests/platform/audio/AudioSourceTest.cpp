/*
 * Checks audio sources against a silent backend that records each sound it is asked to play and
 * ends voices by the world's clock. The fixture ties the two together: the backend reads the time
 * of a world that moves a fixed step each frame, and the world offers the backend as a service. A
 * typical test plays a clip of silent samples, steps some frames and compares what the source says
 * with the backend's history and its count of live voices. The last two tests do without the
 * fixture and cover a world with no backend and the length of a clip.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/base/Log.h"

using namespace platform;
using platform::testing::MakeClip;
using ::testing::ElementsAre;
using ::testing::Field;

namespace {

// MakeClip uses 8 frames a second, so one step is one clip frame and a 0.5 s clip ends exactly on
// the fourth step.
constexpr double kFrame = 0.125;

class AudioSourceThroughSilentBackend : public ::testing::Test {
protected:
    AudioSourceThroughSilentBackend()
        : world(std::make_unique<FixedTimeSource>(kFrame)), backend(world.Time()) {
        world.SetService<AudioBackend>(&backend);
    }
    // The world's teardown stops its sources: it must not reach a backend that is gone.
    ~AudioSourceThroughSilentBackend() override { world.SetService<AudioBackend>(nullptr); }

    // A source on a new object, built detached so that its fields are set before it wakes.
    AudioSource& MakeSource(AudioClip* clip, bool playOnAwake = false) {
        GameObject& object = world.CreateDetached("speaker");
        auto& source = world.AddComponent<AudioSource>(object);
        // A null clip is allowed and gives an empty Ref, for sources that only play one-shots.
        source.SetClip(Ref<AudioClip>(clip));
        source.SetPlayOnAwake(playOnAwake);
        world.Spawn(object);
        return source;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step();
        }
    }

    // Declared before the backend, whose constructor needs world.Time(). Members are destroyed in
    // reverse order, so the backend goes first, and that is why the destructor has to detach it
    // from the world.
    World world;
    SilentAudioBackend backend;
};

TEST_F(AudioSourceThroughSilentBackend, PlayStartsTheClipWhichEndsAfterItsLength) {
    AudioClip& music = MakeClip(world, "music", 0.5);
    AudioSource& source = MakeSource(&music);
    source.SetVolume(0.8f);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    ASSERT_EQ(backend.Played().size(), 1u);
    EXPECT_EQ(backend.Played()[0].clip, "music");
    EXPECT_FLOAT_EQ(backend.Played()[0].volume, 0.8f);
    EXPECT_EQ(backend.Played()[0].mode, PlayMode::Once);
    EXPECT_TRUE(source.IsPlaying());
    Frames(3);
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);  // 0.5 s have passed
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceThroughSilentBackend, PlayAgainRestartsTheClip) {
    AudioClip& music = MakeClip(world, "music", 0.5);
    AudioSource& source = MakeSource(&music);
    source.Play();
    Frames(3);
    source.Play();
    EXPECT_EQ(backend.PlayingCount(), 1u);  // the first voice was stopped
    // Three more frames bring the restarted clip to 0.375 s of its 0.5 s. Had the second Play let
    // the old voice run on, it would have ended after one of them.
    Frames(3);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceThroughSilentBackend, LoopingClipPlaysUntilStopped) {
    AudioClip& music = MakeClip(world, "music", 0.25);
    AudioSource& source = MakeSource(&music);
    source.SetLoop(true);
    source.Play();
    EXPECT_EQ(backend.Played()[0].mode, PlayMode::Loop);
    // Ten frames are 1.25 s, five times the clip's length, so a clip played once would have ended.
    Frames(10);
    EXPECT_TRUE(source.IsPlaying());
    source.SetLoop(false);  // takes effect at the next Play
    // Two frames are one whole length of the clip, time enough for the voice to end if the change
    // of loop had reached it. A voice keeps the mode it started with.
    Frames(2);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(backend.PlayingCount(), 0u);
}

TEST_F(AudioSourceThroughSilentBackend, OneShotPlaysOverTheClipAtAScaledVolume) {
    AudioClip& music = MakeClip(world, "music", 2.0);
    AudioClip& shutter = MakeClip(world, "shutter", 0.25);
    AudioSource& source = MakeSource(&music);
    source.SetVolume(0.5f);
    source.SetLoop(true);
    source.Play();
    // The scale multiplies the source's volume: 0.5 * 0.5 = 0.25. The next shot gives 0.5 * 4 = 2,
    // cut to 1. The limit is on the product, as limiting the scale first would give 0.5.
    source.PlayOneShot(Ref<AudioClip>(&shutter), 0.5f);
    source.PlayOneShot(Ref<AudioClip>(&shutter), 4.0f);  // kept at full volume
    EXPECT_THAT(backend.Played(),
                ElementsAre(Field(&SilentAudioBackend::PlayedSound::volume, 0.5f),
                            Field(&SilentAudioBackend::PlayedSound::volume, 0.25f),
                            Field(&SilentAudioBackend::PlayedSound::volume, 1.0f)));
    EXPECT_EQ(backend.Played()[1].clip, "shutter");
    // The source loops, but that setting holds for its own clip and not for one-shots.
    EXPECT_EQ(backend.Played()[1].mode, PlayMode::Once);
    EXPECT_EQ(source.GetClip().Get(), &music);  // the source keeps its own clip
    EXPECT_EQ(backend.PlayingCount(), 3u);
    // Two frames are 0.25 s, exactly the length of the shutter clip.
    Frames(2);
    EXPECT_EQ(backend.PlayingCount(), 1u);  // the one-shots ended, the music goes on
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceThroughSilentBackend, OneShotAloneCountsAsPlaying) {
    AudioClip& shutter = MakeClip(world, "shutter", 0.25);
    AudioSource& source = MakeSource(nullptr);
    source.PlayOneShot(Ref<AudioClip>(&shutter));
    // The source has no clip of its own, so IsPlaying has to count one-shot voices too.
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(backend.Played()[0].volume, 1.0f);
    Frames(2);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceThroughSilentBackend, VolumeAndMuteReachEverythingPlaying) {
    AudioClip& music = MakeClip(world, "music", 5.0);
    AudioClip& shutter = MakeClip(world, "shutter", 5.0);
    AudioSource& source = MakeSource(&music);
    source.Play();
    source.PlayOneShot(Ref<AudioClip>(&shutter), 0.5f);
    const VoiceId musicVoice = backend.Played()[0].voice;
    const VoiceId shotVoice = backend.Played()[1].voice;

    source.SetVolume(0.0f);  // the music switch turned off: silent, still playing
    EXPECT_EQ(backend.GetVolume(musicVoice), 0.0f);
    EXPECT_TRUE(source.IsPlaying());
    // The source stores the volume already limited to 1. The shot returns to 1 * 0.5 = 0.5, so its
    // scale has outlived the volume of 0; scaling from its last volume would have left it silent.
    source.SetVolume(1.5f);
    EXPECT_EQ(source.GetVolume(), 1.0f);
    EXPECT_EQ(backend.GetVolume(musicVoice), 1.0f);
    EXPECT_EQ(backend.GetVolume(shotVoice), 0.5f);
    // Mute silences the voices without touching the stored volume or scales, so unmuting can bring
    // back 0.5.
    source.SetMute(true);
    EXPECT_EQ(backend.GetVolume(musicVoice), 0.0f);
    EXPECT_EQ(backend.GetVolume(shotVoice), 0.0f);
    source.SetMute(false);
    EXPECT_EQ(backend.GetVolume(shotVoice), 0.5f);
}

TEST_F(AudioSourceThroughSilentBackend, StopEndsTheClipAndItsOneShots) {
    AudioClip& music = MakeClip(world, "music", 5.0);
    AudioSource& source = MakeSource(&music);
    source.Play();
    source.PlayOneShot(Ref<AudioClip>(&music));
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(backend.PlayingCount(), 0u);
    source.Stop();  // stopping a silent source is harmless
    // Played() is a history that Stop does not shorten, while PlayingCount() counts live voices
    // only.
    EXPECT_EQ(backend.Played().size(), 2u);
}

TEST_F(AudioSourceThroughSilentBackend, ChangingTheClipStopsTheOldOne) {
    AudioClip& first = MakeClip(world, "first", 5.0);
    AudioClip& second = MakeClip(world, "second", 5.0);
    AudioSource& source = MakeSource(&first);
    source.Play();
    source.SetClip(Ref<AudioClip>(&first));  // the same clip changes nothing
    EXPECT_TRUE(source.IsPlaying());
    source.SetClip(Ref<AudioClip>(&second));
    EXPECT_FALSE(source.IsPlaying());
    // Setting another clip only stops the old one; the new one waits for a Play.
    source.Play();
    EXPECT_EQ(backend.Played().back().clip, "second");
}

TEST_F(AudioSourceThroughSilentBackend, PlayOnAwakePlaysOnEveryEnableAndDisablingStops) {
    AudioClip& music = MakeClip(world, "music", 5.0);
    AudioSource& source = MakeSource(&music, true);
    EXPECT_TRUE(source.IsPlaying());
    source.GetGameObject().SetActive(false);
    EXPECT_EQ(backend.PlayingCount(), 0u);
    source.GetGameObject().SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    // The history has a second entry, so enabling the object starts a new voice and does not
    // resume the old one.
    EXPECT_EQ(backend.Played().size(), 2u);
    EXPECT_FALSE(MakeSource(&music, false).IsPlaying());
}

TEST_F(AudioSourceThroughSilentBackend, DisabledSourceDoesNotPlay) {
    AudioClip& music = MakeClip(world, "music", 5.0);
    AudioSource& source = MakeSource(&music);
    // Disables the component alone; its object stays active. Both ways of playing must be refused.
    source.SetEnabled(false);
    LogCapture log;
    source.Play();
    source.PlayOneShot(Ref<AudioClip>(&music));
    EXPECT_TRUE(backend.Played().empty());
    EXPECT_TRUE(log.Contains("Can not play a disabled audio source"));
}

TEST_F(AudioSourceThroughSilentBackend, OneShotWithoutAClipIsAnError) {
    AudioSource& source = MakeSource(nullptr);
    LogCapture log;
    // The error is about the empty argument, since a source without a clip of its own may play
    // one-shots.
    source.PlayOneShot(Ref<AudioClip>());
    EXPECT_TRUE(backend.Played().empty());
    EXPECT_THAT(log.Errors(), ElementsAre(::testing::HasSubstr("without a clip")));
}

TEST_F(AudioSourceThroughSilentBackend, TemplateCopiesKeepTheSettings) {
    AudioClip& music = MakeClip(world, "music", 5.0);
    GameObject& templ = world.CreateDetached("speaker");
    auto& original = world.AddComponent<AudioSource>(templ);
    original.SetClip(Ref<AudioClip>(&music));
    // Volume, loop and mute are moved off the values a new source has, so a setting lost in
    // copying would show up as its default.
    original.SetVolume(0.25f);
    original.SetLoop(true);
    original.SetMute(true);
    original.SetPlayOnAwake(true);
    world.KeepAsTemplate(templ);
    EXPECT_TRUE(backend.Played().empty());  // templates never play

    auto* copy = world.Instantiate(templ).GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetClip().Get(), &music);
    EXPECT_EQ(copy->GetVolume(), 0.25f);
    EXPECT_TRUE(copy->GetLoop());
    EXPECT_TRUE(copy->GetMute());
    // The copy plays as soon as it is made, with its settings already in place: its voice starts
    // at volume 0 and in loop mode, not at 0.25 and muted later.
    ASSERT_EQ(backend.Played().size(), 1u);  // played on awake, muted and looping
    EXPECT_EQ(backend.Played()[0].volume, 0.0f);
    EXPECT_EQ(backend.Played()[0].mode, PlayMode::Loop);
}

// No audio service is set, so Play and PlayOneShot do nothing, and Stop must cope with having no
// voice to end.
TEST(AudioSource, WithoutABackendNothingPlays) {
    World world;
    AudioClip& music = MakeClip(world, "music", 5.0);
    auto& source = world.CreateObject("speaker").AddComponent<AudioSource>();
    source.SetClip(Ref<AudioClip>(&music));
    source.Play();
    source.PlayOneShot(Ref<AudioClip>(&music));
    EXPECT_FALSE(source.IsPlaying());
    source.Stop();
}

TEST(AudioClip, LengthFollowsSamples) {
    World world;
    AudioClip& clip = world.CreateAsset<AudioClip>("tone");
    // Length counts frames, not samples: 300 samples over 2 channels are 150 frames, and at 100 a
    // second that is 1.5 s. Counting samples would give 3 s.
    clip.SetSamples(2, 100, std::vector<float>(300, 0.0f));  // 150 stereo frames
    EXPECT_DOUBLE_EQ(clip.GetLength(), 1.5);
    EXPECT_EQ(clip.GetChannels(), 2);
    EXPECT_TRUE(clip.GetSourceFile().empty());
}

}  // namespace
