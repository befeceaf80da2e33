/*
 * Checks that doll cards act as a group in which opening one closes the card opened before it. The
 * cards are linked by the static openglass reference, which names the card opened last. Each test
 * has two cards in a world of its own, opens them with OpenDoll and reads the "Opened" flag back
 * from their animators.
 */
#include "screens/AnimDollSelection.h"

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace {

using game::AnimDollSelection;
using platform::Animator;
using platform::GameObject;
using platform::World;

class AnimDollSelectionTest : public ::testing::Test {
protected:
    AnimDollSelection& Card(const char* name) {
        GameObject& object = world.CreateObject(name);
        object.AddComponent<Animator>();
        return object.AddComponent<AnimDollSelection>();
    }
    static bool Opened(const AnimDollSelection& card) {
        return card.GetComponent<Animator>()->GetBool("Opened");
    }

    World world;
    // Members are initialised in declaration order, so world must stay above the cards, which Card
    // creates in it.
    AnimDollSelection& a = Card("CardA");
    AnimDollSelection& b = Card("CardB");
};

TEST_F(AnimDollSelectionTest, OpeningACardClosesTheCardOpenedBefore) {
    a.OpenDoll();
    EXPECT_TRUE(Opened(a));
    EXPECT_TRUE(a.open);

    b.OpenDoll();
    EXPECT_FALSE(Opened(a));
    EXPECT_TRUE(Opened(b));

    a.OpenDoll();
    EXPECT_TRUE(Opened(a));
    EXPECT_FALSE(Opened(b));
    // Nothing sets a card's own flag back.
    EXPECT_TRUE(b.open);
    EXPECT_EQ(AnimDollSelection::openglass.Get(), &a.GetGameObject());
}

TEST_F(AnimDollSelectionTest, OpeningTheOpenCardAgainLeavesItOpen) {
    a.OpenDoll();
    a.OpenDoll();
    EXPECT_TRUE(Opened(a));
}

TEST_F(AnimDollSelectionTest, ACardOpenedBeforeAndDestroyedSinceIsIgnored) {
    a.OpenDoll();
    world.Destroy(a.GetGameObject());
    world.Step();

    b.OpenDoll();
    EXPECT_TRUE(Opened(b));
    EXPECT_EQ(AnimDollSelection::openglass.Get(), &b.GetGameObject());
}

}  // namespace
