// The process-wide instance rules, with more than one world alive (the host's and a test's).

#include "framework/ProcessWide.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/World.h"

namespace {

using platform::ClassBuilder;
using platform::Component;
using platform::World;

class FirstKeeper : public Component {
public:
    static inline platform::Ref<FirstKeeper> instance;
    bool claimed = false;
    void Awake() override { claimed = game::ClaimInstanceFirstCreatedWins(instance, *this); }
    static void Reflect(ClassBuilder<FirstKeeper>& c) { c.Name("FirstKeeper").Base<Component>(); }
};

FirstKeeper& AddKeeper(World& world) {
    FirstKeeper& keeper = world.CreateObject("Keeper").AddComponent<FirstKeeper>();
    world.Step();
    return keeper;
}

TEST(ProcessWide, FirstCreatedWinsInItsWorldAndALaterCopyThereGoes) {
    World world;
    FirstKeeper& first = AddKeeper(world);
    // The copy's object goes at the end of the frame of its Awake, so it is only looked at
    // through a reference afterwards.
    const platform::Ref<FirstKeeper> copy(&world.CreateObject("Later").AddComponent<FirstKeeper>());
    world.Step();
    EXPECT_TRUE(first.claimed);
    EXPECT_FALSE(copy.IsAlive());
    EXPECT_EQ(game::InstanceIn(FirstKeeper::instance, world), &first);
    EXPECT_EQ(world.Find("Later"), nullptr);
}

// A world's first copy is that world's instance, whatever another live world holds.
TEST(ProcessWide, FirstCreatedWinsInEachWorldWhileAnotherWorldLives) {
    World host;
    FirstKeeper& hostKeeper = AddKeeper(host);
    {
        World other;
        FirstKeeper& otherKeeper = AddKeeper(other);
        EXPECT_TRUE(otherKeeper.claimed);
        EXPECT_NE(other.Find("Keeper"), nullptr);
        EXPECT_EQ(game::InstanceIn(FirstKeeper::instance, other), &otherKeeper);
    }
    EXPECT_TRUE(hostKeeper.claimed);
    auto later = std::make_unique<World>();
    EXPECT_TRUE(AddKeeper(*later).claimed);
}

}  // namespace
