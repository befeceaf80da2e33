/*
 * Exercises CallbackThread in both of its timings. By default the test moves the clock itself:
 * AdvanceTo and RunDueNow come back only after the due callbacks have run on the other thread, so
 * these tests read plain locals straight afterwards. With CallbackTiming::FreeRunning the thread
 * follows real time and neither call waits, so results come back through atomics, which the tests
 * poll with WaitFor. Both groups check order by due time, then by scheduling order, and that
 * destroying the thread drops what has not run.
 */
#include "platform/services/CallbackThread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::CallbackThread;
using platform::CallbackTiming;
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
    // Scheduled second but due first, so the expected order can only come from the due times.
    thread.Schedule(0.5, [&] { ran.push_back("at 0.5"); });
    EXPECT_THAT(ran, IsEmpty()) << "nothing runs before the clock is moved on";
    thread.AdvanceTo(0.4);
    EXPECT_THAT(ran, IsEmpty());
    thread.AdvanceTo(0.9);
    EXPECT_THAT(ran, ElementsAre("at 0.5"));
    thread.AdvanceTo(2.0);
    EXPECT_THAT(ran, ElementsAre("at 0.5", "at 1"));
    EXPECT_NE(ranOn, std::this_thread::get_id());
    // A default-constructed id belongs to no thread; without this check the previous one would
    // also pass if ranOn had never been set.
    EXPECT_NE(ranOn, std::thread::id());
}

TEST(CallbackThreadTest, SameDueTimeRunsInSchedulingOrderAndTheClockNeverGoesBack) {
    CallbackThread thread;
    std::vector<int> ran;
    for (int i = 0; i < 5; ++i) {
        thread.Schedule(1.0, [&ran, i] { ran.push_back(i); });
    }
    // Exactly the due time: a callback due at 1.0 runs when the clock reaches 1.0, not only once
    // it has passed it.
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
        // Scheduled from inside a running callback, so Schedule and Now must be callable on the
        // callback thread without a deadlock. The new item is due at 1.0, the time being advanced
        // to, so the same AdvanceTo(1.0) still has to pick it up; the one due at 2.0 waits for the
        // next call.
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
    double clock = 0.0;
    for (int frame = 0; frame < 10; ++frame) {
        // 0.1 has no exact binary form, so ten additions give 0.9999999999999999 rather than 1.0.
        // A strict comparison with the due time would leave the callback for a later frame.
        clock += 0.1;
    }
    ASSERT_LT(clock, 1.0) << "the sum is meant to fall short";
    thread.AdvanceTo(clock);
    EXPECT_TRUE(ran);
}

TEST(CallbackThreadTest, CallbacksThatHaveNotRunAreDroppedWithTheThread) {
    bool ran = false;
    {
        CallbackThread thread;
        thread.Schedule(5.0, [&] { ran = true; });
        thread.AdvanceTo(1.0);
    }
    EXPECT_FALSE(ran);
}

// Waits, for at most five seconds, until `done` holds.
template <typename Condition>
bool WaitFor(Condition done) {
    // The steady clock is unaffected by changes to the system time, so the limit holds even if
    // that is adjusted meanwhile.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(CallbackThreadFreeRunningTest, RunsCallbacksOnItsOwnThreadAtRealTimesWithoutBeingWaitedFor) {
    CallbackThread thread(CallbackTiming::FreeRunning);
    EXPECT_EQ(thread.Timing(), CallbackTiming::FreeRunning);
    std::atomic<int> ran{0};
    std::atomic<bool> onOwnThread{false};
    const double scheduledAt = thread.Now();
    std::atomic<double> ranAt{0.0};
    thread.Schedule(scheduledAt + 0.05, [&] {
        ranAt.store(thread.Now());
        onOwnThread.store(thread.IsCallbackThread());
        ran.fetch_add(1);
    });
    // Nothing is due yet: neither call waits, and neither moves the clock.
    thread.AdvanceTo(1000.0);
    thread.RunDueNow();
    // The clock here is real time, so a jump to 1000 seconds must have had no effect on it.
    EXPECT_LT(thread.Now(), 1000.0);
    ASSERT_TRUE(WaitFor([&] { return ran.load() == 1; }));
    EXPECT_GE(ranAt.load(), scheduledAt + 0.05);
    EXPECT_TRUE(onOwnThread.load());
}

TEST(CallbackThreadFreeRunningTest, AnEarlierItemScheduledLaterRunsFirstAndOrderHoldsAmongEquals) {
    CallbackThread thread(CallbackTiming::FreeRunning);
    std::vector<std::string> ran;  // written on the thread only, read after it ran all
    std::atomic<int> count{0};
    const double now = thread.Now();
    thread.Schedule(now + 0.3, [&] {
        ran.push_back("late");
        // Counted after the push_back, and the order matters: once the test sees a count of 3, all
        // three writes to the plain vector are finished and visible to it.
        count.fetch_add(1);
    });
    // While the thread waits for the late one, an earlier one comes in.
    thread.Schedule(now + 0.05, [&] {
        ran.push_back("early 1");
        count.fetch_add(1);
    });
    thread.Schedule(now + 0.05, [&] {
        ran.push_back("early 2");
        count.fetch_add(1);
    });
    ASSERT_TRUE(WaitFor([&] { return count.load() == 3; }));
    EXPECT_THAT(ran, ElementsAre("early 1", "early 2", "late"));
}

TEST(CallbackThreadFreeRunningTest, CallbacksThatHaveNotRunAreDroppedWithTheThread) {
    std::atomic<bool> ran{false};
    {
        CallbackThread thread(CallbackTiming::FreeRunning);
        // Due a minute ahead, so the thread is still waiting when the scope ends. The flag lives
        // outside that scope and can be read after the destructor is done.
        thread.Schedule(thread.Now() + 60.0, [&] { ran.store(true); });
    }
    EXPECT_FALSE(ran.load());
}

}  // namespace
