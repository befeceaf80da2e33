/*
 * Checks how a sound key becomes an audio clip: first the search for a matching file under a
 * folder, then the load that hands the file to the world's audio backend. Each test works in a
 * temporary folder of its own, and those that load also build a world with a silent backend, a
 * refusing one or none. A failed load returns null and leaves the reason in the caller's string.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "AudioTestSupport.h"
#include "platform/audio/AudioClipLoading.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/base/Log.h"

using namespace platform;
using platform::testing::TempFolder;
using ::testing::HasSubstr;

namespace {

// The parent folders are made first because ofstream does not create them. Four bytes will do, as
// no test here decodes the file.
void Touch(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "RIFF";
}

TEST(AudioClipLoading, FindsTheKeyWithTheFirstExtensionThatExists) {
    TempFolder folder;
    Touch(folder.Path() / "Sounds/click.wav");
    EXPECT_EQ(FindAudioClipFile(folder.Path(), "Sounds/click"), folder.Path() / "Sounds/click.wav");
    // With both files present the .ogg wins, so adding a file can change what an existing key
    // finds.
    Touch(folder.Path() / "Sounds/click.ogg");
    EXPECT_EQ(FindAudioClipFile(folder.Path(), "Sounds/click"), folder.Path() / "Sounds/click.ogg");
    EXPECT_TRUE(FindAudioClipFile(folder.Path(), "Sounds/missing").empty());
    std::filesystem::create_directories(folder.Path() / "folder.ogg");
    EXPECT_TRUE(FindAudioClipFile(folder.Path(), "folder").empty());  // folders are no sounds
}

TEST(AudioClipLoading, LoadsThroughTheWorldsBackendNamedAfterTheKey) {
    TempFolder folder;
    Touch(folder.Path() / "Sounds/shutter.ogg");
    World world;
    SilentAudioBackend backend(world.Time());
    world.SetService<AudioBackend>(&backend);

    std::string problem;
    AudioClip* clip = LoadAudioClip(world, folder.Path(), "Sounds/shutter", problem);
    ASSERT_NE(clip, nullptr) << problem;
    EXPECT_EQ(clip->GetName(), "Sounds/shutter");
    EXPECT_EQ(clip->GetSourceFile(), folder.Path() / "Sounds/shutter.ogg");
}

TEST(AudioClipLoading, MissingFileGivesNoClipAndSaysWhy) {
    TempFolder folder;
    World world;
    LogCapture log;
    std::string problem;
    EXPECT_EQ(LoadAudioClip(world, folder.Path(), "Sounds/none", problem), nullptr);
    EXPECT_THAT(problem, HasSubstr("Sounds/none.ogg"));
    EXPECT_TRUE(log.Lines().empty());  // the caller reports it, with its own context
    // No step is needed before this check, unlike after a refused decode: a missing file leaves no
    // asset in the world at all.
    EXPECT_TRUE(world.Assets().empty());
}

// Finds fault with every file but otherwise acts as the silent backend, so a test can see its
// reason reach the caller unchanged.
class RefusingBackend : public SilentAudioBackend {
public:
    using SilentAudioBackend::SilentAudioBackend;
    bool LoadClip(AudioClip&, const std::filesystem::path&, std::string& problem) override {
        problem = "not a sound";
        return false;
    }
};

TEST(AudioClipLoading, UndecodableFileGivesNoClip) {
    TempFolder folder;
    Touch(folder.Path() / "bad.wav");
    World world;
    RefusingBackend backend(world.Time());
    world.SetService<AudioBackend>(&backend);
    std::string problem;
    EXPECT_EQ(LoadAudioClip(world, folder.Path(), "bad", problem), nullptr);
    EXPECT_EQ(problem, "not a sound");
    world.Step();  // the half-made clip goes at the end of the frame
    EXPECT_TRUE(world.Assets().empty());
}

TEST(AudioClipLoading, WithoutABackendTheClipKnowsOnlyItsFile) {
    TempFolder folder;
    Touch(folder.Path() / "music.wav");
    World world;
    std::string problem;
    AudioClip* clip = LoadAudioClip(world, folder.Path(), "music", problem);
    ASSERT_NE(clip, nullptr) << problem;
    EXPECT_EQ(clip->GetSourceFile(), folder.Path() / "music.wav");
    // With no backend nothing decodes the file, so the length stays 0 and the load still succeeds.
    EXPECT_EQ(clip->GetLength(), 0.0);
}

}  // namespace
