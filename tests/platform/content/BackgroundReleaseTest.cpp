// The store's release of unused assets without holding up the frame that asks for it, and assets
// kept by plain holders.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ContentTestSupport.h"

using namespace platform;
using namespace platform::content_test;
using ::testing::ElementsAre;

namespace {

// Runs a callback in its Update.
class Probe : public Component {
public:
    // May be left empty, in which case Update does nothing.
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) {
            onUpdate();
        }
    }
    static void Reflect(ClassBuilder<Probe>& c) { c.Name("Probe").Base<Component>(); }
};

struct BackgroundRelease : ::testing::Test {
    ContentRig rig;
    // Refers into the rig, which must therefore be declared first.
    ResourceStore& store = rig.resources;
};

TEST_F(BackgroundRelease, RunsBeforeTheNextFrameUpdatesAndServesEveryRequestUntilThen) {
    rig.content.Png("Unused", 2, 2);
    Ref<Sprite> unused = store.Load<Sprite>("Unused");
    ASSERT_TRUE(unused);
    std::vector<bool> aliveAtUpdate;
    Probe& probe = rig.world.CreateObject("probe").AddComponent<Probe>();
    probe.onUpdate = [&] { aliveAtUpdate.push_back(unused.IsAlive()); };
    rig.world.Step();  // the probe starts

    store.UnloadUnusedAssetsInBackground();
    // A second request before the release has run joins the first; the count of 1 below shows it.
    store.UnloadUnusedAssetsInBackground();
    EXPECT_TRUE(store.IsUnloadPending());
    // The reference alone does not keep the sprite: it is still held here when the release takes
    // it away.
    EXPECT_TRUE(unused) << "the asking call does none of the work";
    rig.world.Step();
    rig.world.Step();

    // One entry for each of the three steps. The release falls between the first and second
    // update, so no update after the request sees the sprite.
    EXPECT_THAT(aliveAtUpdate, ElementsAre(true, false, false));
    EXPECT_FALSE(store.IsUnloadPending());
    EXPECT_EQ(store.BackgroundReleaseCount(), 1u);
    EXPECT_EQ(store.BackgroundUnloadedCount(), 2u);  // the sprite and its texture
    EXPECT_EQ(store.LoadedCount(), 0u);
}

TEST_F(BackgroundRelease, AStoreGoneBeforeItsReleaseRunsLeavesNothingToRun) {
    rig.content.Png("Unused", 2, 2);
    auto shortLived = std::make_unique<ResourceStore>(rig.world, rig.content.Path() / "Resources");
    Ref<Texture> texture = shortLived->Load<Texture>("Unused");
    shortLived->UnloadUnusedAssetsInBackground();
    // The request must go with its store, or the next step would work on a store that no longer
    // exists.
    shortLived.reset();
    rig.world.Step();
    EXPECT_TRUE(texture) << "nobody released it";
}

TEST_F(BackgroundRelease, AKeptAssetStaysUntilItsLastTokenGoes) {
    rig.content.Png("Held", 2, 2);
    Ref<Texture> held = store.Load<Texture>("Held");
    ResourceStore::KeepToken token = store.KeepLoaded(*held);
    // Copies of a token share one hold on the asset, so resetting the first is not enough to let
    // it go.
    ResourceStore::KeepToken copy = token;
    EXPECT_EQ(store.UnloadUnusedAssets(), 0u);
    token.reset();
    EXPECT_EQ(store.UnloadUnusedAssets(), 0u);
    EXPECT_TRUE(held);
    copy.reset();
    // Loaded as a plain texture, the asset counts once; the sprite above counted as two.
    EXPECT_EQ(store.UnloadUnusedAssets(), 1u);
    EXPECT_FALSE(held);
}

}  // namespace
