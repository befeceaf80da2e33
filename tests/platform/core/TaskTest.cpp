/*
 * Exercises frame tasks, coroutines that a component starts with StartTask and that World::Step
 * resumes. The first step runs inside StartTask itself; later ones run once per frame, or when an
 * awaited time or task is reached. The helper coroutines write to the same journal as the Recorder
 * hooks, and Local's destructor adds an entry when a coroutine's locals are destroyed, so the
 * expected lists show both when a task ran and when it was torn down. The parameterized suites run
 * one test body over clocks, owner changes and ways of stopping from inside.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "Recorder.h"
#include "platform/base/Log.h"

using namespace platform;
using platform::testing::Hook;
using platform::testing::JournalScope;
using platform::testing::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A component without hooks, so that the journal shows only what the tasks write.
class Owner : public Component {
public:
    // The name given here is what the logged task errors print after "of".
    static void Reflect(ClassBuilder<Owner>& c) { c.Name("Owner").Base<Component>(); }
};

// Journals its end, so a test sees that stopping a task runs its locals' destructors.
struct Local {
    std::string name;
    ~Local() { Recorder::Note(name + " ended"); }
};

// Never finishes by itself, so an "ended" entry means that something else destroyed it. The name
// is taken by value because the coroutine outlives the call that created it, and a reference could
// dangle after the first suspension.
Task Steps(std::string name) {
    Local local{name};
    for (int step = 1;; ++step) {
        Recorder::Note(name + " " + std::to_string(step));
        co_await NextFrame{};
    }
}

// With steps = 2 it writes "1" and "2" in two separate steps and "done" in a third. With steps = 0
// it never suspends and is over before StartTask returns.
Task StepsThenDone(std::string name, int steps) {
    for (int step = 1; step <= steps; ++step) {
        Recorder::Note(name + " " + std::to_string(step));
        co_await NextFrame{};
    }
    Recorder::Note(name + " done");
}

Task AfterGameSeconds(double seconds) {
    co_await WaitSeconds{seconds};
    Recorder::Note("resumed");
}

Task AfterRealSeconds(double seconds) {
    co_await WaitRealSeconds{seconds};
    Recorder::Note("resumed");
}

Task AwaitInner(Owner* owner) {
    Recorder::Note("outer waits");
    // Inner's first step runs during this call, so "inner 1" is journaled before outer suspends on
    // the next line.
    TaskRef inner = owner->StartTask("Inner", StepsThenDone("inner", 2));
    co_await inner;
    Recorder::Note("outer resumes");
}

Task AwaitThenNote(TaskRef awaited) {
    co_await awaited;
    Recorder::Note("went on");
}

// With step = 1 the loop is skipped and the throw comes before any suspension, so inside
// StartTask. With step = 2 it suspends once and throws when a frame resumes it. Unwinding destroys
// the local in both cases.
Task ThrowAtStep(int step, std::string what) {
    Local local{"faulty"};
    for (int i = 1; i < step; ++i) {
        co_await NextFrame{};
    }
    throw std::runtime_error(what);
}

Task StopAtStep(int stopAt, std::function<void()> stop) {
    Local local{"task"};
    for (int step = 1;; ++step) {
        Recorder::Note("step " + std::to_string(step));
        if (step == stopAt) {
            // Runs while this coroutine is executing, so its frame must not be destroyed during
            // the call. The entry written next proves that the step carries on to its co_await.
            stop();
            Recorder::Note("rest of the step");
        }
        co_await NextFrame{};
    }
}

// Each frame's journal, so that a test can say in which frame something happened.
std::vector<std::vector<std::string>> StepFrames(World& world, JournalScope& j, int frames) {
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < frames; ++i) {
        world.Step();
        // Taking after each Step gives every frame its own list, empty if nothing was written;
        // index 0 is the first frame stepped.
        out.push_back(j.Take());
    }
    return out;
}

}  // namespace

TEST(FrameTasks, FirstStepRunsInsideStartTaskAndLaterOnesInTheTaskPhase) {
    JournalScope j;
    World world;
    Recorder& r = world.CreateObject("o").AddComponent<Recorder>();
    // Gets Awake, OnEnable and Start out of the way, so the frames below hold only the repeating
    // hooks and the tasks.
    world.Step();
    j.Take();

    TaskRef early = r.StartTask("Early", Steps("early"));
    EXPECT_THAT(j.Take(), ElementsAre("early 1"));
    EXPECT_TRUE(early.IsRunning());

    r.On(Hook::Update, [&] {
        r.StartTask("Late", Steps("late"));
        // Clears the hook from within, so "late" is started once and not again in the second
        // frame.
        r.On(Hook::Update, {});
    });
    world.Step();
    // Started during Update, "late" waits for the next frame's task phase.
    EXPECT_THAT(j.Take(), ElementsAre("o.Update", "late 1", "early 2", "o.LateUpdate", "o.OnGUI"));
    world.Step();
    // Early resumes before late because it was started first. Both run after Update and before
    // LateUpdate, which places the task phase between the two.
    EXPECT_THAT(j.Take(), ElementsAre("o.Update", "early 3", "late 2", "o.LateUpdate", "o.OnGUI"));
}

TEST(FrameTasks, ResumeInStartOrderAcrossComponents) {
    JournalScope j;
    World world;
    Owner& a = world.CreateObject("a").AddComponent<Owner>();
    Owner& b = world.CreateObject("b").AddComponent<Owner>();
    a.StartTask("One", Steps("a1"));
    b.StartTask("One", Steps("b1"));
    a.StartTask("Two", Steps("a2"));
    j.Take();

    world.Step();

    // Order follows the StartTask calls across components: b's task runs between the two of a, not
    // after them.
    EXPECT_THAT(j.Take(), ElementsAre("a1 2", "b1 2", "a2 2"));
}

namespace {

struct WaitCase {
    const char* name;
    bool realTime;
    double timeScale;
    // Counted from 1, so the test subtracts 1 to index its list of frames.
    std::optional<int> resumesInFrame;  // none: not within the frames stepped
};

class Waits : public ::testing::TestWithParam<WaitCase> {};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WaitCase. Without it, failures would print the raw bytes of the struct.
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

TEST_P(Waits, ResumeWhenTheirClockReachesTheTarget) {
    const WaitCase& c = GetParam();
    JournalScope j;
    // Each Step advances real time by exactly 0.25 s, so the result does not depend on the
    // machine's speed. The steps and scales used are exact in binary, so their sums reach 0.5
    // without rounding error.
    World world(std::make_unique<ManualTimeSource>(0.25));
    world.SetTimeScale(c.timeScale);
    Owner& owner = world.CreateObject("o").AddComponent<Owner>();
    owner.StartTask("Wait", c.realTime ? AfterRealSeconds(0.5) : AfterGameSeconds(0.5));

    std::vector<std::vector<std::string>> frames = StepFrames(world, j, 12);

    // Starts as twelve empty frames; one is filled in if the case resumes at all. Comparing whole
    // lists also catches a resume that comes early, late or twice.
    std::vector<std::vector<std::string>> expected(12);
    if (c.resumesInFrame) {
        expected[*c.resumesInFrame - 1] = {"resumed"};
    }
    EXPECT_EQ(frames, expected);
}

// Game time grows by 0.25 times the scale per frame: at 1.0 the 0.5 s are reached in frame 2, at
// 0.5 each frame adds 0.125 s and it takes 4, at 0.0 they are never reached. Real time ignores the
// scale, so its three cases all resume in frame 2.
INSTANTIATE_TEST_SUITE_P(Clocks, Waits,
                         ::testing::Values(WaitCase{"GameTime", false, 1.0, 2},
                                           WaitCase{"GameTimeHalfSpeed", false, 0.5, 4},
                                           WaitCase{"GameTimeStopped", false, 0.0, std::nullopt},
                                           WaitCase{"RealTime", true, 1.0, 2},
                                           WaitCase{"RealTimeHalfSpeed", true, 0.5, 2},
                                           WaitCase{"RealTimeWhileGameTimeStopped", true, 0.0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameTasks, GameTimeWaitResumesOnceTheTimeScaleComesBack) {
    JournalScope j;
    World world(std::make_unique<ManualTimeSource>(0.25));
    world.SetTimeScale(0.0);
    Owner& owner = world.CreateObject("o").AddComponent<Owner>();
    owner.StartTask("Wait", AfterGameSeconds(0.5));
    // Five frames pass 1.25 s of real time but no game time, so the wait has made no progress when
    // the scale returns.
    StepFrames(world, j, 5);

    world.SetTimeScale(1.0);
    // The full 0.5 s are still due: the first frame adds 0.25 s and stays empty, the second
    // reaches the target.
    std::vector<std::vector<std::string>> frames = StepFrames(world, j, 2);

    EXPECT_THAT(frames, ElementsAre(IsEmpty(), ElementsAre("resumed")));
}

TEST(FrameTasks, StopByNameStopsEveryTaskOfThatNameOnThatComponentOnly) {
    JournalScope j;
    World world;
    Owner& a = world.CreateObject("a").AddComponent<Owner>();
    Owner& b = world.CreateObject("b").AddComponent<Owner>();
    TaskRef first = a.StartTask("Blink", Steps("a blink"));
    TaskRef second = a.StartTask("Blink", Steps("a blink again"));
    a.StartTask("Walk", Steps("a walk"));
    b.StartTask("Blink", Steps("b blink"));
    j.Take();

    a.StopTask("Blink");

    // Read before any Step, so both locals were destroyed inside StopTask itself, in start order.
    EXPECT_THAT(j.Take(), ElementsAre("a blink ended", "a blink again ended"));
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    world.Step();
    // Walk shares the component and b's Blink shares the name, yet both go on: a task is stopped
    // only if name and component both match.
    EXPECT_THAT(j.Take(), ElementsAre("a walk 2", "b blink 2"));
}

namespace {

// What happens to a running task when something happens to its owner.
struct OwnerChange {
    const char* name;
    std::function<void(World&, GameObject& parent, GameObject& object, Owner& owner)> apply;
    // True if the change must end the task at once, false if the task must go on undisturbed.
    bool endsTask;
};

class OwnerChanges : public ::testing::TestWithParam<OwnerChange> {};

void PrintTo(const OwnerChange& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

TEST_P(OwnerChanges, EndTheTaskOrNot) {
    const OwnerChange& c = GetParam();
    JournalScope j;
    World world;
    GameObject& parent = world.CreateObject("parent");
    GameObject& object = world.CreateObject("object", &parent);
    Owner& owner = object.AddComponent<Owner>();
    TaskRef task = owner.StartTask("Walk", Steps("walk"));
    j.Take();

    // Applied between frames, while the task is suspended, so its coroutine frame can be destroyed
    // during the call. The checks before the Step below rely on that.
    c.apply(world, parent, object, owner);

    EXPECT_EQ(task.IsRunning(), !c.endsTask);
    if (c.endsTask) {
        EXPECT_THAT(j.Take(), ElementsAre("walk ended")) << "stopping destroys the task's frame";
    } else {
        EXPECT_THAT(j.Take(), IsEmpty());
    }
    // A further frame shows that an ended task is not resumed and no longer counted, and that an
    // untouched one simply takes its second step.
    world.Step();
    if (c.endsTask) {
        EXPECT_THAT(j.Take(), IsEmpty());
        EXPECT_EQ(world.Tasks().LiveCount(), 0u);
    } else {
        EXPECT_THAT(j.Take(), ElementsAre("walk 2"));
    }
}

// Destroying or deactivating ends the task, whether it hits the object itself or its parent.
// Disabling just the owning component is the exception: the task keeps stepping.
INSTANTIATE_TEST_SUITE_P(
    Changes, OwnerChanges,
    ::testing::Values(
        OwnerChange{"OwnerDestroyed",
                    [](World& w, GameObject&, GameObject&, Owner& o) { w.Destroy(o); }, true},
        OwnerChange{"ObjectDestroyed",
                    [](World& w, GameObject&, GameObject& o, Owner&) { w.Destroy(o); }, true},
        OwnerChange{"ParentDestroyed",
                    [](World& w, GameObject& p, GameObject&, Owner&) { w.Destroy(p); }, true},
        OwnerChange{"ObjectDeactivated",
                    [](World&, GameObject&, GameObject& o, Owner&) { o.SetActive(false); }, true},
        OwnerChange{"ParentDeactivated",
                    [](World&, GameObject& p, GameObject&, Owner&) { p.SetActive(false); }, true},
        OwnerChange{"OwnerDisabled",
                    [](World&, GameObject&, GameObject&, Owner& o) { o.SetEnabled(false); },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// A task that stops itself, or takes its owner away, from inside one of its own steps.
struct SelfStop {
    const char* name;
    // Called from inside the running task, unlike the changes above, which come while it is
    // suspended.
    std::function<void(World&, Owner&)> apply;
};

class StopsFromInside : public ::testing::TestWithParam<std::tuple<SelfStop, int>> {};

void PrintTo(const SelfStop& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

TEST_P(StopsFromInside, EndsAtTheNextSuspensionNotWhileRunning) {
    const auto& [how, stopAt] = GetParam();
    JournalScope j;
    World world;
    GameObject& object = world.CreateObject("o");
    Owner& owner = object.AddComponent<Owner>();

    // With stopAt = 1 the stop happens inside this very call, before the TaskRef is returned. The
    // lambda captures by reference, which works because the test's locals outlive every step of
    // the task.
    TaskRef task = owner.StartTask("Self", StopAtStep(stopAt, [&] { how.apply(world, owner); }));
    // Even stopAt = 2 is reached in the first of these frames; the others would expose a task that
    // is resumed after its stop.
    for (int frame = 0; frame < 3; ++frame) {
        world.Step();
    }

    // For stopAt = 2 this gives "step 1", "step 2", "rest of the step", "task ended": the step
    // finishes first, and the local is destroyed only after it.
    std::vector<std::string> expected;
    for (int step = 1; step <= stopAt; ++step) {
        expected.push_back("step " + std::to_string(step));
    }
    expected.insert(expected.end(), {"rest of the step", "task ended"});
    EXPECT_EQ(j.Take(), expected);
    EXPECT_FALSE(task.IsRunning());
    EXPECT_EQ(world.Tasks().LiveCount(), 0u);
}

// Combine pairs each way of stopping with both steps, so every way is tried inside StartTask and
// again inside a frame.
INSTANTIATE_TEST_SUITE_P(
    Ways, StopsFromInside,
    ::testing::Combine(
        ::testing::Values(SelfStop{"StopTaskByName", [](World&, Owner& o) { o.StopTask("Self"); }},
                          SelfStop{"StopAllTasks", [](World&, Owner& o) { o.StopAllTasks(); }},
                          SelfStop{"DestroyOwner", [](World& w, Owner& o) { w.Destroy(o); }},
                          SelfStop{"DestroyObject",
                                   [](World& w, Owner& o) { w.Destroy(o.GetGameObject()); }},
                          SelfStop{"DeactivateObject",
                                   [](World&, Owner& o) { o.GetGameObject().SetActive(false); }}),
        ::testing::Values(1, 2)),
    [](const auto& info) {
        // Test names must be unique within the suite, so the step number is added to the name of
        // the way, as in "StopAllTasksAtStep2".
        return std::string(std::get<0>(info.param).name) + "AtStep" +
               std::to_string(std::get<1>(info.param));
    });

TEST(FrameTasks, AwaitingAnotherTaskResumesInTheFrameItEnds) {
    JournalScope j;
    World world;
    Owner& owner = world.CreateObject("o").AddComponent<Owner>();
    TaskRef outer = owner.StartTask("Outer", AwaitInner(&owner));
    EXPECT_THAT(j.Take(), ElementsAre("outer waits", "inner 1"));

    std::vector<std::vector<std::string>> frames = StepFrames(world, j, 3);

    // Outer was started before inner, yet it resumes after it in the same frame: the end of the
    // inner task wakes its waiter without costing another frame.
    EXPECT_THAT(frames, ElementsAre(ElementsAre("inner 2"),
                                    ElementsAre("inner done", "outer resumes"), IsEmpty()));
    EXPECT_FALSE(outer.IsRunning());
}

TEST(FrameTasks, AwaitingATaskThatHasEndedDoesNotWait) {
    JournalScope j;
    World world;
    Owner& owner = world.CreateObject("o").AddComponent<Owner>();
    TaskRef finished = owner.StartTask("Quick", StepsThenDone("quick", 0));
    ASSERT_FALSE(finished.IsRunning());
    j.Take();
    // The awaited task is already over, so co_await goes straight on and the entry is written
    // before StartTask returns.
    owner.StartTask("Waiter", AwaitThenNote(finished));
    EXPECT_THAT(j.Take(), ElementsAre("went on"));
}

TEST(FrameTasks, AnExceptionEndsOnlyThatTaskAndIsLoggedWithItsNameAndOwner) {
    LogCapture log;
    JournalScope j;
    World world;
    Owner& owner = world.CreateObject("wardrobe").AddComponent<Owner>();
    owner.StartTask("Steady", Steps("steady"));
    // The exception is caught and logged by the task system; it does not come out of StartTask,
    // which returns a ref to a task that has ended.
    TaskRef atOnce = owner.StartTask("FailsAtOnce", ThrowAtStep(1, "broken at once"));
    TaskRef later = owner.StartTask("FailsLater", ThrowAtStep(2, "broken later"));

    EXPECT_FALSE(atOnce.IsRunning());
    EXPECT_TRUE(later.IsRunning());
    world.Step();
    EXPECT_FALSE(later.IsRunning());
    world.Step();

    // The first "faulty ended" comes before any frame, the second in the first frame after "steady
    // 2". "steady 3" shows that the neighbouring task outlives both failures.
    EXPECT_THAT(j.Take(),
                ElementsAre("steady 1", "faulty ended", "steady 2", "faulty ended", "steady 3"));
    EXPECT_THAT(log.Errors(),
                ElementsAre("Frame task \"FailsAtOnce\" of Owner on object \"wardrobe\" failed: "
                            "broken at once",
                            "Frame task \"FailsLater\" of Owner on object \"wardrobe\" failed: "
                            "broken later"));
}

TEST(FrameTasks, ATaskCannotStartOnAnInactiveObject) {
    JournalScope j;
    World world;
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent);
    Owner& owner = child.AddComponent<Owner>();
    // The child's own flag stays true; being inactive through a parent is enough for StartTask to
    // refuse.
    parent.SetActive(false);
    LogCapture log;
    TaskRef ref = owner.StartTask("Steps", Steps("refused"));
    EXPECT_FALSE(ref.IsRunning());
    // Never started, yet its coroutine frame is released: the local never existed.
    EXPECT_THAT(j.Take(), IsEmpty());
    EXPECT_THAT(log.Errors(), ElementsAre("Frame task \"Steps\" of Owner cannot start: the "
                                          "object \"child\" is inactive"));
    // A refused task is dropped, not queued: reactivating the parent and stepping a frame must not
    // start it late.
    parent.SetActive(true);
    world.Step();
    EXPECT_THAT(j.Take(), IsEmpty());
}
