/*
 * Checks the names under which unlocks are stored and the lookup of the lock controller of a
 * World. The lookup goes by the object named "Canvas" and remembers what it found, so the tests
 * rename the object, load the scene again and switch worlds to pin down when the remembered
 * controller may still be returned. A failed lookup must give null and one error line.
 */
#include "locks/Locking.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace {

using game::Locking;
using platform::GameObject;
using platform::LogCapture;
using platform::World;

// The key is the overlay name, "index_group" and the tab number joined without separators. The
// number is not range-checked, so -1 keeps its sign.
TEST(LockingTest, UnlockKeysNameTheOverlayAndTheTab) {
    struct Case {
        const char* lock;
        int group;
        const char* key;
    };
    const Case cases[] = {
        {"Lock3", 5, "Lock3index_group5"},   {"Lock3", 2, "Lock3index_group2"},
        {"Lock12", 0, "Lock12index_group0"}, {"LockStar", 10, "LockStarindex_group10"},
        {"Lock0", -1, "Lock0index_group-1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Locking::UnlockKey(c.lock, c.group), c.key);
    }
}

TEST(LockingTest, TheControllerIsTheLockingOnTheCanvasAndStartsAtTabZero) {
    World world;
    // A decoy made first: a search by component type alone could return this one.
    world.CreateObject("Other").AddComponent<Locking>();
    Locking& onCanvas = world.CreateObject("Canvas").AddComponent<Locking>();

    Locking* found = Locking::Instance(world);
    EXPECT_EQ(found, &onCanvas);
    EXPECT_EQ(found->index_group, 0);
}

TEST(LockingTest, TheCachedControllerIsKeptWhileItLives) {
    World world;
    GameObject& canvas = world.CreateObject("Canvas");
    Locking& first = canvas.AddComponent<Locking>();
    ASSERT_EQ(Locking::Instance(world), &first);

    // Renamed away: the cache still answers, without a new lookup.
    canvas.SetName("Renamed");
    EXPECT_EQ(Locking::Instance(world), &first);
}

TEST(LockingTest, AfterTheSceneIsLoadedAgainTheNewControllerIsFound) {
    World world;
    world.SetSceneLoader([](World& w, std::string_view) {
        w.CreateObject("Canvas").AddComponent<Locking>();
        return true;
    });
    ASSERT_TRUE(world.LoadSceneNow("GameDressUp"));
    Locking* first = Locking::Instance(world);
    ASSERT_NE(first, nullptr);
    // Marks the old controller. The 0 read after the second load shows a fresh one, which
    // comparing addresses could not, since memory may be reused.
    first->index_group = 4;

    ASSERT_TRUE(world.LoadSceneNow("GameDressUp"));
    Locking* second = Locking::Instance(world);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, world.Find("Canvas")->GetComponent<Locking>());
    EXPECT_EQ(second->index_group, 0);
}

TEST(LockingTest, WithoutAControllerThereIsNoneAndAnErrorLine) {
    struct Case {
        bool canvas;
        const char* expectedFragment;
    };
    const Case cases[] = {
        {false, "no active object named \"Canvas\""},
        {true, "the object \"Canvas\" has no Locking"},
    };
    for (const Case& c : cases) {
        World world;
        if (c.canvas) {
            world.CreateObject("Canvas");
        }
        LogCapture log;
        EXPECT_EQ(Locking::Instance(world), nullptr);
        EXPECT_THAT(log.Errors(), ::testing::ElementsAre(::testing::HasSubstr(c.expectedFragment)));
    }
}

TEST(LockingTest, AControllerOfAnotherWorldIsNotThisWorlds) {
    World first;
    Locking& firstLocking = first.CreateObject("Canvas").AddComponent<Locking>();
    ASSERT_EQ(Locking::Instance(first), &firstLocking);

    // Both worlds are alive here, so it is not enough for the remembered controller to be living;
    // it must also belong to the world asked.
    World second;
    Locking& secondLocking = second.CreateObject("Canvas").AddComponent<Locking>();
    EXPECT_EQ(Locking::Instance(second), &secondLocking);
}

}  // namespace
