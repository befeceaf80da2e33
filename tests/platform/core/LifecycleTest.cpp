#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace platform;
using platform::testing::JournalScope;
using platform::testing::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Lifecycle, HooksRunInTheDocumentedOrder) {
    JournalScope j;
    {
        World world;
        GameObject& a = world.CreateObject("a");
        a.AddComponent<Recorder>();
        EXPECT_THAT(j.Take(), ElementsAre("a.Awake", "a.OnEnable"));
        world.Step();
        EXPECT_THAT(j.Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.OnGUI"));
        world.Step();
        EXPECT_THAT(j.Take(), ElementsAre("a.Update", "a.LateUpdate", "a.OnGUI"));
        world.Destroy(a);
        EXPECT_THAT(j.Take(), IsEmpty());  // hooks wait for the end of the frame
        world.Step();
        EXPECT_THAT(j.Take(), ElementsAre("a.OnDisable", "a.OnDestroy"));
    }
    EXPECT_THAT(j.Take(), IsEmpty());
}
