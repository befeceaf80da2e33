/*
 * Tests that `Spawn` clones a template card under a parent object and keeps one card shown at a
 * time. The fixture builds the template outside the world's objects, and the holder serves both as
 * the spawner's object and as the parent, so its children are exactly the cards shown. Nothing
 * here steps the world: results are read as soon as `Spawn` returns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TexturesTestSupport.h"
#include "platform/base/Log.h"
#include "platform/ui/RectTransform.h"
#include "textures/CardSpawner.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Ref;

struct Cards : ::testing::Test {
    textures_test::TexturesRig rig;
    platform::World& world = rig.world;
    GameObject& holder = world.CreateObject("LookCards");
    CardSpawner& spawner = holder.AddComponent<CardSpawner>();
    GameObject* card = nullptr;

    Cards() {
        auto& holderRect = holder.AddComponent<platform::RectTransform>();
        holderRect.SetSizeDelta({400, 800});
        GameObject& detached = world.CreateDetached("LookCard");
        auto& rect = detached.AddComponent<platform::RectTransform>();
        // With both anchors and the pivot at (0, 1), the anchored position is the offset between
        // the two top-left corners, and the 100 x 200 size has no part in it.
        rect.SetAnchorMin({0, 1});
        rect.SetAnchorMax({0, 1});
        rect.SetPivot({0, 1});
        rect.SetSizeDelta({100, 200});
        rect.SetAnchoredPosition({30, -40});
        world.KeepAsTemplate(detached);
        card = &detached;
        spawner.card = Ref<GameObject>(card);
        spawner.parent = Ref<GameObject>(&holder);
    }
    std::vector<GameObject*> Shown() { return holder.Children(); }
};

TEST_F(Cards, EachSpawnReplacesTheCardShownBefore) {
    spawner.Spawn();
    ASSERT_EQ(Shown().size(), 1u);
    GameObject* first = Shown()[0];
    EXPECT_EQ(first->GetName(), "LookCard(Clone)");
    // No frame passes between the two calls, so the old card must have left the children by the
    // time the second one returns.
    spawner.Spawn();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0], first);
}

TEST_F(Cards, TheCopySitsInItsParentWhereTheTemplatePlacesIt) {
    // From the corner (-200, 400), the template's offset (30, -40) leads to (-200 + 30, 400 - 40)
    // = (-170, 360) in local space.
    spawner.Spawn();
    auto* rect = Shown()[0]->GetComponent<platform::RectTransform>();
    EXPECT_EQ(rect->GetAnchoredPosition(), glm::vec2(30, -40));
    // The holder's rectangle is 400 x 800 around its centre: its top-left corner is (-200, 400).
    EXPECT_EQ(glm::vec2(Shown()[0]->GetTransform().GetLocalPosition()), glm::vec2(-170, 360));
}

TEST_F(Cards, WithoutACardOrAPlaceOneLineAndNoCopy) {
    for (int missing = 0; missing < 2; ++missing) {
        // Both fields are set again in each round, so exactly one is missing: the card in round 0,
        // the parent in round 1.
        spawner.card = missing == 0 ? nullptr : Ref<GameObject>(card);
        spawner.parent = missing == 1 ? nullptr : Ref<GameObject>(&holder);
        platform::LogCapture log;
        spawner.Spawn();
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("\"LookCards\""));
        EXPECT_TRUE(Shown().empty());
    }
}

}  // namespace
}  // namespace game
