/*
 * Drives a callback scheduler whose clock moves only when a test calls AdvanceTo, so due times are
 * exact and no test has to sleep. Callbacks are queued for absolute times, run on a second thread,
 * and have finished by the time AdvanceTo or RunDueNow returns. The tests depend on that wait:
 * they read captured locals straight afterwards without a lock.
 */
#include "platform/services/CallbackThread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using platform::CallbackThread;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(CallbackThreadTest, RunsCallbacksOnItsOwnThreadOnlyWhenTheClockReachesThem) {
    CallbackThread thread;
    std::vector<std::string> ran;
    std::thread::id ranOn;
    thread.Schedule(1.0, [&] {
        ran.push_back("at 1");
        ranOn = std::this_thread::get_id();
    });
    thread.Schedule(0.5, [&] { ran.push_back("at 0.5"); });
    EXPECT_THAT(ran, IsEmpty()) << "nothing runs before the clock is moved on";
    thread.AdvanceTo(0.4);
    EXPECT_THAT(ran, IsEmpty());
    thread.AdvanceTo(0.9);
    EXPECT_THAT(ran, ElementsAre("at 0.5"));
    thread.AdvanceTo(2.0);
    EXPECT_THAT(ran, ElementsAre("at 0.5", "at 1"));
    EXPECT_NE(ranOn, std::this_thread::get_id());
    // A default-constructed id stands for no thread, so this rules out that ranOn was never
    // assigned; the check above would pass in that case too.
    EXPECT_NE(ranOn, std::thread::id());
}

TEST(CallbackThreadTest, SameDueTimeRunsInSchedulingOrderAndTheClockNeverGoesBack) {
    CallbackThread thread;
    std::vector<int> ran;
    for (int i = 0; i < 5; ++i) {
        thread.Schedule(1.0, [&ran, i] { ran.push_back(i); });
    }
    thread.AdvanceTo(1.0);
    EXPECT_THAT(ran, ElementsAre(0, 1, 2, 3, 4));
    thread.AdvanceTo(0.5);
    EXPECT_DOUBLE_EQ(thread.Now(), 1.0);
}

TEST(CallbackThreadTest, ACallbackDueNowThatSchedulesAnotherDueNowRunsBothInOnePass) {
    CallbackThread thread;
    std::vector<std::string> ran;
    thread.Schedule(1.0, [&] {
        ran.push_back("first");
        // Now() is 1.0 here, so this callback joins the pass already running, while the next one,
        // due at 2.0, waits for the second AdvanceTo.
        thread.Schedule(thread.Now(), [&] { ran.push_back("scheduled by the first"); });
        thread.Schedule(thread.Now() + 1.0, [&] { ran.push_back("a second later"); });
    });
    thread.AdvanceTo(1.0);
    EXPECT_THAT(ran, ElementsAre("first", "scheduled by the first"));
    thread.AdvanceTo(2.0);
    EXPECT_THAT(ran, ElementsAre("first", "scheduled by the first", "a second later"));
}

TEST(CallbackThreadTest, RunDueNowRunsWhatIsDueAtThePresentTimeBeforeItReturns) {
    CallbackThread thread;
    thread.AdvanceTo(3.0);
    bool ran = false;
    thread.Schedule(thread.Now(), [&] { ran = true; });
    thread.RunDueNow();
    EXPECT_TRUE(ran);
}

TEST(CallbackThreadTest, AFrameClockThatAddsUpToAHairBelowTheDueTimeStillRunsIt) {
    CallbackThread thread;
    bool ran = false;
    thread.Schedule(1.0, [&] { ran = true; });
    // Ten additions of 0.1 in double give 0.9999999999999999, so a plain comparison of the due
    // time with the clock would leave the callback waiting for another frame.
    double clock = 0.0;
    for (int frame = 0; frame < 10; ++frame) {
        clock += 0.1;
    }
    ASSERT_LT(clock, 1.0) << "the sum is meant to fall short";
    thread.AdvanceTo(clock);
    EXPECT_TRUE(ran);
}

TEST(CallbackThreadTest, CallbacksThatHaveNotRunAreDroppedWithTheThread) {
    bool ran = false;
    {
        // The inner block ends the thread's life before ran is read, with the callback for 5.0
        // still queued at clock time 1.0.
        CallbackThread thread;
        thread.Schedule(5.0, [&] { ran = true; });
        thread.AdvanceTo(1.0);
    }
    EXPECT_FALSE(ran);
}

}  // namespace
