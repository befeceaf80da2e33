// The music switch, the sound-effect switch and the sound helpers, and the rain effect that
// the music's AudioS places.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "effects/RainDrops.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Image.h"
#include "sound/AudioS.h"
#include "sound/AudioUtils.h"
#include "sound/Music.h"
#include "sound/MyAudioSettings.h"
#include "sound/SwitchIcon.h"

namespace {

using game::AudioS;
using game::AudioUtils;
using game::Music;
using game::MyAudioSettings;
using platform::AudioSource;
using platform::GameObject;
using platform::Ref;

// A world with a settings store and a silent audio backend that records what plays.
class SoundTest : public ::testing::Test {
protected:
    // The members below are already built when this body runs, so the store can be opened in the
    // folder and handed to the world. The world gets a plain pointer, and the fixture keeps
    // ownership.
    SoundTest() {
        std::string problem;
        settings = platform::SettingsStore::Open(folder.Path(), &problem);
        world.SetSettings(settings.get());
        // The switches are reached through static calls and cached between them, so without this
        // reset a value left by an earlier test in the same process could answer for this one.
        MyAudioSettings::ResetToStartValues();
    }

    // The clip holds 8000 zero samples, so it has content to play but is silent. Tests tell clips
    // apart by the name, which the backend reports in Played().
    platform::AudioClip& Clip(const std::string& name) {
        auto& clip = world.CreateAsset<platform::AudioClip>(name);
        clip.SetSamples(1, 8000, std::vector<float>(8000, 0.0f));
        return clip;
    }
    // With play-on-awake off the source does not start by itself, so entries in Played() come from
    // the calls a test makes.
    AudioSource& Source(const std::string& name) {
        auto& source = world.CreateObject(name).AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        return source;
    }
    // The music's object: its source plays `clip` in a loop, AudioS beside it.
    AudioSource& MusicSource() {
        // Nothing steps here: AudioS applies the stored music switch to the source's volume only
        // when the test calls world.Step(). The AudioSource has to be on the object by then, or
        // AudioS logs an error instead.
        GameObject& object = world.CreateObject("Music");
        auto& source = object.AddComponent<AudioSource>();
        source.SetClip(Ref<platform::AudioClip>(&Clip("music")));
        source.SetLoop(true);
        source.Play();
        object.AddComponent<AudioS>();
        return source;
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }

    // The order of these members matters. Each is built from, or points to, ones above it, and
    // destruction runs in reverse: the attachment goes first, then the backend, the world, the
    // store and finally the folder.
    testsupport::TempFolder folder{"dressup-sound"};
    std::unique_ptr<platform::SettingsStore> settings;
    platform::World world;
    // Built on the world's clock, so it has to be declared after the world.
    platform::SilentAudioBackend audio{world.Time()};
    platform::ServiceAttachment attachAudio{world, static_cast<platform::AudioBackend&>(audio)};
};

TEST_F(SoundTest, ANewInstallationHasMusicAndSoundEffectsOn) {
    Music& music = world.CreateObject("BtnMusic").AddComponent<Music>();
    music.on = false;  // whatever it held, the first frame reads the store
    AudioSource& source = MusicSource();
    world.Step();
    EXPECT_TRUE(music.on);
    EXPECT_EQ(source.GetVolume(), 1.0f);
    EXPECT_TRUE(MyAudioSettings::IsSoundOn(world));
    EXPECT_TRUE(MyAudioSettings::IsMusicOn(world));
    // Reading a missing key counts as on but does not write that default back, so the store still
    // has no entry after the frame.
    EXPECT_FALSE(settings->HasKey("muz"));
}

TEST_F(SoundTest, TheMusicButtonStoresZeroThenOneAndTheVolumeFollowsAtTheNextFrame) {
    Music& music = world.CreateObject("BtnMusic").AddComponent<Music>();
    AudioSource& source = MusicSource();
    world.Step();

    music.BtnSound();
    // The fallback of -1 tells a stored 0 apart from a key that was not written.
    EXPECT_EQ(settings->GetInt("muz", -1), 0);
    // The press changes only the store; the source keeps its old volume until AudioS runs in the
    // next step.
    EXPECT_EQ(source.GetVolume(), 1.0f);
    world.Step();
    EXPECT_EQ(source.GetVolume(), 0.0f);
    EXPECT_TRUE(source.IsPlaying());  // silent, not stopped

    music.BtnSound();
    EXPECT_EQ(settings->GetInt("muz", -1), 1);
    world.Step();
    EXPECT_EQ(source.GetVolume(), 1.0f);
    // The button's key is "muz", while MyAudioSettings keeps its flags under "music" and "sound".
    // Pressing the button must not create either of those.
    EXPECT_FALSE(settings->HasKey("music"));
    EXPECT_FALSE(settings->HasKey("sound"));
}

TEST_F(SoundTest, AnyStoredMusicValueButZeroCountsAsOn) {
    struct Case {
        int stored;
        float volume;
    };
    // Each pass adds another button and another music object to the same world, and the earlier
    // ones stay. The checks therefore look at the pair just created. The -3 case shows that the
    // test is "not zero", not "greater than zero".
    for (const Case& c : {Case{0, 0.0f}, Case{1, 1.0f}, Case{5, 1.0f}, Case{-3, 1.0f}}) {
        SCOPED_TRACE(c.stored);
        settings->SetInt("muz", c.stored);
        Music& music = world.CreateObject("BtnMusic").AddComponent<Music>();
        AudioSource& source = MusicSource();
        world.Step();
        EXPECT_EQ(music.on, c.stored != 0);
        EXPECT_EQ(source.GetVolume(), c.volume);
    }
}

TEST_F(SoundTest, SwitchingTheMusicOffLeavesTheSoundEffectsAsTheyAre) {
    Music& music = world.CreateObject("BtnMusic").AddComponent<Music>();
    MusicSource();
    AudioSource& effects = Source("Camera");
    world.Step();
    music.BtnSound();
    world.Step();
    // Drops what the music has recorded so far, so the count of 1 below is the shutter alone.
    audio.ClearPlayed();

    AudioUtils::PlaySound(&effects, Ref<platform::AudioClip>(&Clip("shutter")));
    ASSERT_EQ(audio.Played().size(), 1u);
    EXPECT_EQ(audio.Played()[0].clip, "shutter");
    // The music source is at volume 0 by now; the effect plays at full volume because it goes
    // through another source and another switch.
    EXPECT_EQ(audio.Played()[0].volume, 1.0f);
}

TEST_F(SoundTest, TheSoundSwitchIsReadOnceAndASetWritesTheStoreAndTheCache) {
    EXPECT_TRUE(MyAudioSettings::IsSoundOn(world));
    // Writes the store directly, past MyAudioSettings, so the flag cached by the read above is now
    // out of date.
    settings->SetInt("sound", 0);
    EXPECT_TRUE(MyAudioSettings::IsSoundOn(world));  // answered from the cache

    MyAudioSettings::SetSoundOn(world, false);
    EXPECT_EQ(settings->GetInt("sound", -1), 0);
    EXPECT_FALSE(MyAudioSettings::IsSoundOn(world));
    MyAudioSettings::SetMusicOn(world, false);
    EXPECT_EQ(settings->GetInt("music", -1), 0);
    EXPECT_FALSE(MyAudioSettings::IsMusicOn(world));
}

TEST_F(SoundTest, ASetBeforeAnyReadLeavesTheLoadingToTheFirstRead) {
    settings->SetInt("music", 0);
    // If this set counted as the load, the cache would look filled and the 0 stored for "music"
    // above would go unread.
    MyAudioSettings::SetSoundOn(world, false);
    // The read loads both keys: the music flag from the store, the sound one just written.
    EXPECT_FALSE(MyAudioSettings::IsMusicOn(world));
    EXPECT_FALSE(MyAudioSettings::IsSoundOn(world));
}

TEST_F(SoundTest, AnotherWorldReadsTheStoreAgain) {
    MyAudioSettings::SetSoundOn(world, false);
    // Leaves "off" cached for the first world, so the last check passes only if the cache is tied
    // to the world it was read from.
    EXPECT_FALSE(MyAudioSettings::IsSoundOn(world));
    testsupport::TempFolder otherFolder{"dressup-sound"};
    std::string problem;
    auto otherSettings = platform::SettingsStore::Open(otherFolder.Path(), &problem);
    platform::World other;
    // The second store is empty, so its missing "sound" key counts as on. It is declared before
    // the second world and so outlives it.
    other.SetSettings(otherSettings.get());
    EXPECT_TRUE(MyAudioSettings::IsSoundOn(other));
}

TEST_F(SoundTest, WithSoundEffectsOffTheHelpersPlayNothingEvenWithoutASource) {
    MyAudioSettings::SetSoundOn(world, false);
    AudioSource& source = Source("Speaker");
    Ref<platform::AudioClip> clip(&Clip("pop"));
    platform::LogCapture log;
    AudioUtils::PlaySound(&source, clip);
    // With effects off the switch decides before the source is looked at: a null source neither
    // plays nor logs, as the empty log below confirms.
    AudioUtils::PlaySound(nullptr, clip);
    AudioUtils::PlayRandomSound(&source, {clip, clip});
    AudioUtils::StartLoopingSound(&source, clip);
    EXPECT_TRUE(audio.Played().empty());
    // The looping helper also leaves the source untouched, so no loop flag remains to take effect
    // once effects are switched on again.
    EXPECT_FALSE(source.GetLoop());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SoundTest, WithSoundEffectsOnTheHelpersPlay) {
    AudioSource& source = Source("Speaker");
    source.SetVolume(0.5f);
    Ref<platform::AudioClip> pop(&Clip("pop"));
    Ref<platform::AudioClip> click(&Clip("click"));

    AudioUtils::PlaySound(&source, pop, 0.5f);
    ASSERT_EQ(audio.Played().size(), 1u);
    // The source's volume and the call's volume multiply: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(audio.Played()[0].volume, 0.25f);
    EXPECT_FALSE(source.GetClip());  // a one-shot leaves the source's own clip alone

    // An empty list is a valid argument and plays nothing, so the count stays at 1.
    AudioUtils::PlayRandomSound(&source, {});
    EXPECT_EQ(audio.Played().size(), 1u);
    AudioUtils::PlayRandomSound(&source, {pop, click});
    ASSERT_EQ(audio.Played().size(), 2u);
    // The pick is random, so either clip is accepted.
    EXPECT_THAT(audio.Played()[1].clip, ::testing::AnyOf("pop", "click"));

    AudioUtils::StartLoopingSound(&source, click);
    EXPECT_TRUE(source.GetLoop());
    EXPECT_EQ(source.GetClip(), click);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(audio.Played().back().mode, platform::PlayMode::Loop);
}

TEST_F(SoundTest, StopLoopingStopsTheSourceEvenWithSoundEffectsOff) {
    AudioSource& source = Source("Speaker");
    AudioUtils::StartLoopingSound(&source, Ref<platform::AudioClip>(&Clip("hum")));
    ASSERT_TRUE(source.IsPlaying());
    MyAudioSettings::SetSoundOn(world, false);
    // Stopping does not consult the switch. Otherwise a hum started while effects were on could
    // not be ended after they were turned off.
    AudioUtils::StopLooping(&source);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.GetLoop());
}

// ---- the rain effect ------------------------------------------------------------------------

class RainTest : public SoundTest {
protected:
    // An orthographic size of 5 around y = 0 makes the view run from y = -5 to y = 5, which the
    // height limits in the falling test rely on.
    RainTest() {
        GameObject& camera = world.CreateObject("Camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0, 0, -10});
        camera.AddComponent<platform::Camera>().orthographicSize = 5.0f;
        sprite = &world.CreateAsset<platform::Sprite>("drop");
        sprite->rect = {0, 0, 1, 1};
    }
    // The rain effect's template, tagged "rain".
    GameObject& RainTemplate(int drops) {
        // Built detached and kept as a template, the original is not found by tag searches. That
        // is why the tests can expect exactly one "rain" object although the template carries the
        // tag too.
        GameObject& root = world.CreateDetached("Rain");
        root.SetTag("rain");
        auto& rain = world.AddComponent<game::RainDrops>(root);
        rain.dropCount = drops;
        rain.sprite = Ref<platform::Sprite>(sprite);
        world.KeepAsTemplate(root);
        return root;
    }
    // Passing nullptr leaves AudioS without a template. The AudioSource is there because AudioS
    // reports an error without one.
    GameObject& MusicWithRain(GameObject* rainTemplate) {
        GameObject& object = world.CreateObject("Music");
        object.AddComponent<AudioSource>().SetPlayOnAwake(false);
        object.AddComponent<AudioS>().rain = Ref<GameObject>(rainTemplate);
        return object;
    }
    platform::Sprite* sprite = nullptr;
};

TEST_F(RainTest, AudioSPlacesACopyOfTheRainTemplateOnItsFirstFrame) {
    MusicWithRain(&RainTemplate(12));
    world.Step();
    GameObject* rain = world.FindWithTag("rain");
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->GetName(), "Rain(Clone)");
    // One child per drop: dropCount 12 gives 12 children.
    EXPECT_EQ(rain->ChildCount(), 12u);
    world.Step();
    EXPECT_EQ(world.FindGameObjectsWithTag("rain").size(), 1u);  // once, on the first frame
}

TEST_F(RainTest, WithoutATemplateAudioSRemovesTheScenesRainObject) {
    world.CreateObject("Rain").SetTag("rain");
    MusicWithRain(nullptr);
    world.Step();
    EXPECT_EQ(world.FindWithTag("rain"), nullptr);
}

TEST_F(RainTest, DropsFallThroughTheViewOnGameTimeAndComeBackAtTheTop) {
    MusicWithRain(&RainTemplate(20));
    world.Step();
    GameObject* rain = world.FindWithTag("rain");
    ASSERT_NE(rain, nullptr);
    // Heights come back in child order, so index i means the same drop in two samples as long as
    // the children keep their order.
    auto heights = [&] {
        std::vector<float> y;
        for (GameObject* drop : rain->Children()) {
            y.push_back(drop->GetTransform().GetPosition().y);
        }
        return y;
    };
    world.Step();
    const std::vector<float> before = heights();
    world.Step();
    const std::vector<float> after = heights();
    int fell = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        fell += after[i] < before[i] ? 1 : 0;
    }
    // A drop that wraps to the top between the samples ends higher than it began, so up to 2 of
    // the 20 may fail the "lower than before" test.
    EXPECT_GE(fell, 18);  // the others came back at the top

    // A long rain keeps every drop within the view (5 units above and below the camera).
    Steps(300);
    for (float y : heights()) {
        // The limits allow half a unit beyond the view's edge at 5, for drops that are just
        // leaving or entering.
        EXPECT_GE(y, -5.5f);
        EXPECT_LE(y, 5.5f);
    }
    // Paused: nothing moves.
    world.SetTimeScale(0.0);
    const std::vector<float> paused = heights();
    Steps(5);
    // Exact float comparison works here because at time scale 0 the heights must not change at
    // all.
    EXPECT_EQ(heights(), paused);
}

TEST_F(SoundTest, AudioSWithoutAnAudioSourceSaysSoOnce) {
    world.CreateObject("Music").AddComponent<AudioS>();
    // Capturing starts before the first step. ElementsAre with a single matcher demands exactly
    // one error over the three frames, so a message repeated each frame would fail.
    platform::LogCapture log;
    Steps(3);
    EXPECT_THAT(log.Errors(),
                ::testing::ElementsAre(::testing::HasSubstr(
                    "AudioS on \"Music\" sets the volume of the music's AudioSource")));
}

}  // namespace

namespace {

// The switch buttons' pictures follow the store from the first frame on, whoever writes it;
// the sound-effects button turns the effects off and on.
TEST_F(SoundTest, SwitchPicturesFollowTheStoredSwitchAndTheSoundEffectsButtonTogglesIt) {
    settings->SetInt("muz", 0);
    auto& on = world.CreateAsset<platform::Sprite>("btn_on");
    auto& off = world.CreateAsset<platform::Sprite>("btn_off");
    GameObject& button = world.CreateObject("BtnSoundEffects");
    auto& image = button.AddComponent<platform::Image>();
    // Every call adds one more SwitchIcon to the same button, all drawing on the one image and
    // differing only in the key they follow.
    auto icon = [&](const std::string& key) -> game::SwitchIcon& {
        auto& switchIcon = button.AddComponent<game::SwitchIcon>();
        switchIcon.key = key;
        switchIcon.image = Ref<platform::Image>(&image);
        switchIcon.onSprite = Ref<platform::Sprite>(&on);
        switchIcon.offSprite = Ref<platform::Sprite>(&off);
        return switchIcon;
    };
    game::SwitchIcon& music = icon("muz");
    world.Step();
    EXPECT_TRUE(image.sprite.Get() == &off);  // "muz" 0, from the first frame

    // Both icons would otherwise set the same image, and the "muz" icon's off picture could hide
    // what the "sound" icon shows.
    music.SetEnabled(false);
    icon("sound");
    auto& effects = button.AddComponent<game::SoundEffectsSwitch>();
    world.Step();
    EXPECT_TRUE(image.sprite.Get() == &on);  // "sound" absent counts as on
    effects.BtnSoundEffects();
    EXPECT_FALSE(MyAudioSettings::IsSoundOn(world));
    // The fallback here is 1, so a key that was not written would fail the check instead of
    // passing as off.
    EXPECT_EQ(settings->GetInt("sound", 1), 0);
    // The press updates the switch at once, but the picture changes only when the icon runs in the
    // next step.
    world.Step();
    EXPECT_TRUE(image.sprite.Get() == &off);
    effects.BtnSoundEffects();
    world.Step();
    EXPECT_TRUE(MyAudioSettings::IsSoundOn(world));
    EXPECT_TRUE(image.sprite.Get() == &on);
}

}  // namespace
