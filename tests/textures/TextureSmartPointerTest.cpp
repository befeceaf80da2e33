/*
 * Tests a handle that loads a texture from the resource store by path and carries a use count
 * beside it. `Get` makes the handle and loads in one go; `Grab` and `Release` move the count and
 * nothing more, so reaching zero frees nothing. A texture leaves the store through `Unload`, or
 * through the store's release of unused assets once no handle holds it. The log lines are compared
 * in full and in order, so their wording is part of what is checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TexturesTestSupport.h"
#include "platform/base/Log.h"
#include "textures/TextureSmartPointer.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// `Lines` puts the level before each text, so one comparison covers level, wording and order.
// Every level other than Error is labelled "info: ".
struct TextureHandle : ::testing::Test {
    textures_test::TexturesRig rig;
    std::vector<std::string> Lines(const LogCapture& log) {
        std::vector<std::string> out;
        for (const platform::LogLine& line : log.Lines()) {
            out.push_back((line.level == LogLevel::Error ? "error: " : "info: ") + line.text);
        }
        return out;
    }
};

// A failed load still returns a handle, never null, and its count is 1 as after a successful one.
// Callers have to look at `texture` to learn the outcome.
TEST_F(TextureHandle, GetOfAMissingPictureLogsTheKeyTwiceAndCountsOne) {
    LogCapture log;
    auto handle = TextureSmartPointer::Get(rig.store, "Assets/Resources/Icons/none.png");
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(handle->texture);
    EXPECT_EQ(handle->GetUsedCount(), 1);
    EXPECT_THAT(Lines(log), ElementsAre("info: path cutted Icons/none",
                                        "error: Texture was not loaded. 'Icons/none'"));
}

TEST_F(TextureHandle, APathOutsideTheFolderIsSaidAndStillLoaded) {
    rig.content.Png("Icons/hat", 3, 2);
    LogCapture log;
    auto handle = TextureSmartPointer::Get(rig.store, "Icons/hat.png");
    ASSERT_TRUE(handle->texture);
    EXPECT_EQ(handle->texture->GetWidth(), 3);
    EXPECT_THAT(Lines(log),
                ElementsAre("info: Texture 'Icons/hat.png' is not in Resources/ folder.",
                            "info: path cutted Icons/hat"));
}

TEST_F(TextureHandle, CountsFollowGrabAndReleaseWithoutBoundsAndTouchNothingElse) {
    rig.content.Png("Icons/hat", 2, 2);
    struct Case {
        std::string steps;  // g: Grab, r: Release, each after Get
        int count;
    };
    // Counting starts at 1 after `Get`: "ggr" gives 1 + 2 - 1 = 2, and "rrrg" gives 1 - 3 + 1 =
    // -1. The count is not held at zero, so a later `Grab` climbs from the negative value.
    const Case cases[] = {{"", 1}, {"ggr", 2}, {"r", 0}, {"rr", -1}, {"rrrg", -1}};
    for (const Case& c : cases) {
        auto handle = TextureSmartPointer::Get(rig.store, "Assets/Resources/Icons/hat.png");
        const platform::Ref<platform::Texture> loaded = handle->texture;
        for (char step : c.steps) {
            step == 'g' ? handle->Grab() : handle->Release();
        }
        EXPECT_EQ(handle->GetUsedCount(), c.count) << c.steps;
        EXPECT_TRUE(handle->texture == loaded && loaded) << c.steps;
    }
}

TEST_F(TextureHandle, UnloadFreesTheTextureAndKeepsTheCount) {
    rig.content.Png("Icons/hat", 2, 2);
    auto handle = TextureSmartPointer::Get(rig.store, "Assets/Resources/Icons/hat.png");
    const platform::Ref<platform::Texture> loaded = handle->texture;
    handle->Grab();
    // The count is 2 here, from `Get` and one `Grab`. `Unload` frees the texture regardless of it,
    // and the later `Load` sets the count to 1 rather than adding to the 2.
    handle->Unload();
    EXPECT_FALSE(handle->texture);
    EXPECT_FALSE(loaded) << "freed in the store";
    EXPECT_EQ(handle->GetUsedCount(), 2);
    EXPECT_EQ(rig.store.LoadedCount(), 0u);

    // A later Load loads again and counts 1 again.
    handle->Load("Assets/Resources/Icons/hat.png");
    EXPECT_TRUE(handle->texture);
    EXPECT_EQ(handle->GetUsedCount(), 1);
}

TEST_F(TextureHandle, UnloadOfAnEmptyHandleIsOneErrorLineAndChangesNothing) {
    rig.content.Png("Icons/hat", 2, 2);
    auto missing = TextureSmartPointer::Get(rig.store, "Assets/Resources/Icons/none.png");
    auto unloaded = TextureSmartPointer::Get(rig.store, "Assets/Resources/Icons/hat.png");
    unloaded->Unload();
    // Covers both ways to be empty: a load that found nothing and a texture already unloaded. The
    // capture is made anew for each handle, so each must log its own single error.
    for (TextureSmartPointer* handle : {missing.get(), unloaded.get()}) {
        const int count = handle->GetUsedCount();
        LogCapture log;
        handle->Unload();
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("holds no texture"));
        EXPECT_EQ(handle->GetUsedCount(), count);
    }
}

TEST_F(TextureHandle, ALiveHandleKeepsItsTextureFromTheReleaseOfUnusedAssets) {
    rig.content.Png("Icons/hat", 2, 2);
    auto handle = TextureSmartPointer::Get(rig.store, "Assets/Resources/Icons/hat.png");
    // This `Ref` only observes. It does not keep the texture in use, as the last release shows by
    // freeing it while `loaded` still refers to it.
    const platform::Ref<platform::Texture> loaded = handle->texture;
    EXPECT_EQ(rig.store.UnloadUnusedAssets(), 0u);
    EXPECT_TRUE(loaded);
    // Dropped without Unload: the texture stays until the next release.
    handle.reset();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(rig.store.UnloadUnusedAssets(), 1u);
    EXPECT_FALSE(loaded);
}

}  // namespace
}  // namespace game
