/*
 * Drives a World one Step at a time and compares the hook calls that Recorder components write
 * into a shared journal with the exact sequence expected. Tests that read the journal open a
 * JournalScope before their World, so the journal outlives the components that write to it, even
 * when closing the World runs hooks. Take hands over the lines gathered so far and leaves the
 * journal empty, so a check covers only what happened since the previous Take; where its result is
 * dropped, it clears lines written by the setup. Actions attached with On run inside a hook, which
 * lets a test create, destroy or disable things at a chosen point of the frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "CallbackFrameBackend.h"
#include "Recorder.h"

using namespace platform;
using platform::testing::Hook;
using platform::testing::JournalScope;
using platform::testing::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The line is taken by value so that the coroutine keeps its own copy across suspensions; a
// reference to the caller's temporary would dangle after the first one.
Task NoteEveryFrame(std::string line) {
    for (;;) {
        Recorder::Note(line);
        // Gives control back to the frame loop. Without it the endless loop would hold up the
        // first frame for good.
        co_await NextFrame{};
    }
}

// Tells recorders apart when one object carries several. With an empty label the journal shows the
// object's name instead. The returned reference lets the caller attach actions.
Recorder& AddRecorder(GameObject& object, std::string label = {}) {
    Recorder& r = object.AddComponent<Recorder>();
    r.label = std::move(label);
    return r;
}

}  // namespace

// Awake and OnEnable come straight from AddComponent, before any Step, while Start waits for the
// first Step and is absent from the second.
TEST(Lifecycle, HooksRunInTheDocumentedOrder) {
    JournalScope j;
    {
        // The inner block closes the world while the journal is still installed, so hooks run by
        // the destructor would show up in the last check.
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
        // The object was destroyed between frames, so this Step brings no Update, LateUpdate or
        // OnGUI for it, only the teardown.
        world.Step();
        EXPECT_THAT(j.Take(), ElementsAre("a.OnDisable", "a.OnDestroy"));
    }
    EXPECT_THAT(j.Take(), IsEmpty());
}

// Frame hooks, a queue callback, a task, a scene loader and two recorders all write into one
// journal, so their order relative to each other can be checked as a single sequence.
TEST(Lifecycle, OneFrameRunsItsPhasesInOrder) {
    JournalScope j;
    World world;
    testsupport::CallbackFrameBackend platform(
        world, {
                   .beginFrame = [] { Recorder::Note("input"); },
                   .drawFrame = [] { Recorder::Note("render"); },
                   .finishFrame = [] { Recorder::Note("end of frame"); },
               });
    // Creates nothing and only notes the name, so the journal shows at which point of the frame
    // the load takes place.
    world.SetSceneLoader([](World&, std::string_view name) {
        Recorder::Note("load " + std::string(name));
        return true;
    });
    GameObject& a = world.CreateObject("a");
    world.DontDestroyOnLoad(a);
    Recorder& ra = a.AddComponent<Recorder>();
    GameObject& b = world.CreateObject("b");
    b.AddComponent<Recorder>();
    ra.StartTask("Tick", NoteEveryFrame("task"));
    world.GetMainThreadQueue().Post([] { Recorder::Note("main-thread callback"); });
    // Both requests are made in the middle of the frame but carried out later: "render" and
    // a.OnGUI still come before b's teardown and the load.
    ra.On(Hook::LateUpdate, [&] {
        world.Destroy(b);
        world.LoadScene("next");
    });
    // Drops what the setup wrote, such as the Awake and OnEnable lines of both recorders.
    j.Take();

    world.Step();

    // b is destroyed during a's LateUpdate, so it misses its own LateUpdate and OnGUI; its
    // teardown comes before the scene load, and the load before the end-of-frame hook.
    EXPECT_THAT(j.Take(),
                ElementsAre("input", "main-thread callback", "a.Start", "b.Start", "a.Update",
                            "b.Update", "task", "a.LateUpdate", "render", "a.OnGUI", "b.OnDisable",
                            "b.OnDestroy", "load next", "end of frame"));
}

// The list is ordered by when each component was added. "first.b" therefore runs last although its
// object is the oldest, and "child" runs after "second" although its parent comes before it. Each
// phase goes through the whole list before the next phase begins.
TEST(Lifecycle, ComponentsRunInCreationOrderNotHierarchyOrder) {
    JournalScope j;
    World world;
    GameObject& first = world.CreateObject("first");
    AddRecorder(first, "first.a");
    GameObject& second = world.CreateObject("second");
    AddRecorder(second, "second");
    GameObject& child = world.CreateObject("child", &first);
    AddRecorder(child, "child");
    AddRecorder(first, "first.b");
    // Uses up the frame that contains the Start calls, so the next one shows just the three
    // repeating phases.
    world.Step();
    j.Take();

    world.Step();

    EXPECT_THAT(j.Take(), ElementsAre("first.a.Update", "second.Update", "child.Update",
                                      "first.b.Update", "first.a.LateUpdate", "second.LateUpdate",
                                      "child.LateUpdate", "first.b.LateUpdate", "first.a.OnGUI",
                                      "second.OnGUI", "child.OnGUI", "first.b.OnGUI"));
}

namespace {

// An object created by a hook wakes at once and joins the frame loop the next frame, whichever
// phase created it.
class CreatedMidFrame : public ::testing::TestWithParam<std::pair<Hook, const char*>> {};

}  // namespace

// The first frame's journal is the host's four lines with the new object's Awake and OnEnable
// inserted right after the hook that created it. For Update that gives host.Start, host.Update,
// new.Awake, new.OnEnable, host.LateUpdate, host.OnGUI.
TEST_P(CreatedMidFrame, WakesAtOnceAndStartsNextFrame) {
    auto [hook, hookName] = GetParam();
    JournalScope j;
    World world;
    Recorder& host = world.CreateObject("host").AddComponent<Recorder>();
    bool created = false;
    host.On(hook, [&] {
        // Update, LateUpdate and OnGUI are called again in the second Step; the flag keeps the
        // action to one new object.
        if (!created) {
            created = true;
            world.CreateObject("new").AddComponent<Recorder>();
        }
    });
    j.Take();

    world.Step();

    std::vector<std::string> firstFrame = {"host.Start", "host.Update", "host.LateUpdate",
                                           "host.OnGUI"};
    auto at = std::find(firstFrame.begin(), firstFrame.end(), std::string("host.") + hookName);
    // Ends the test if the parameter's name matches none of the four lines, since at + 1 would
    // then point past the end of the vector.
    ASSERT_NE(at, firstFrame.end());
    firstFrame.insert(at + 1, {"new.Awake", "new.OnEnable"});
    EXPECT_EQ(j.Take(), firstFrame);

    world.Step();
    // new.Start comes ahead of host.Update because the Start calls form a phase of their own
    // before the first Update. From then on the new object follows the host in every phase.
    EXPECT_THAT(j.Take(), ElementsAre("new.Start", "host.Update", "new.Update", "host.LateUpdate",
                                      "new.LateUpdate", "host.OnGUI", "new.OnGUI"));
}

// The string serves twice: it is the suffix of the test's name, and it is looked up in the journal
// after "host.", so it must match the spelling Recorder uses.
INSTANTIATE_TEST_SUITE_P(Phases, CreatedMidFrame,
                         ::testing::Values(std::pair{Hook::Start, "Start"},
                                           std::pair{Hook::Update, "Update"},
                                           std::pair{Hook::LateUpdate, "LateUpdate"},
                                           std::pair{Hook::OnGUI, "OnGUI"}),
                         [](const auto& info) { return std::string(info.param.second); });

// The child's own flag is left on; it is the inactive parent that holds back its Awake, both at
// AddComponent and during a whole Step.
TEST(Lifecycle, ComponentOfAnInactiveObjectWakesAtFirstActivation) {
    JournalScope j;
    World world;
    GameObject& parent = world.CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = world.CreateObject("child", &parent);
    child.AddComponent<Recorder>();
    world.Step();
    EXPECT_THAT(j.Take(), IsEmpty());

    // Activation wakes and enables the child within this call, without waiting for a Step. Only
    // Start is left for the next frame.
    parent.SetActive(true);
    EXPECT_THAT(j.Take(), ElementsAre("child.Awake", "child.OnEnable"));
    world.Step();
    EXPECT_THAT(j.Take(),
                ElementsAre("child.Start", "child.Update", "child.LateUpdate", "child.OnGUI"));
}

// Teardown hooks answer earlier wake-up hooks. This recorder had no Awake, so it gets neither
// OnDisable nor OnDestroy. The Step before Destroy shows that a passing frame does not wake it
// either.
TEST(Lifecycle, ObjectDestroyedBeforeItWasEverActiveGetsNoHooks) {
    JournalScope j;
    World world;
    GameObject& sleeper = world.CreateObject("sleeper");
    sleeper.SetActive(false);
    sleeper.AddComponent<Recorder>();
    world.Step();
    world.Destroy(sleeper);
    world.Step();
    EXPECT_THAT(j.Take(), IsEmpty());
}

// Switching off a parent reaches the whole subtree, parent before child, but leaves the children's
// own flags alone: c still reports IsActiveSelf while IsActiveInHierarchy is false.
TEST(Lifecycle, DeactivationDisablesTheSubtreeAndReactivationDoesNotWakeAgain) {
    JournalScope j;
    World world;
    // a -> (b -> c), d; d is inactive itself and never wakes.
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b", &a);
    GameObject& c = world.CreateObject("c", &b);
    GameObject& d = world.CreateObject("d", &a);
    // Switched off before it gets its recorder, so d appears in none of the lists, not even once a
    // is active again.
    d.SetActive(false);
    for (GameObject* o : {&a, &b, &c, &d}) {
        o->AddComponent<Recorder>();
    }
    world.Step();
    j.Take();

    a.SetActive(false);
    EXPECT_THAT(j.Take(), ElementsAre("a.OnDisable", "b.OnDisable", "c.OnDisable"));
    EXPECT_FALSE(c.IsActiveInHierarchy());
    EXPECT_TRUE(c.IsActiveSelf());
    world.Step();
    EXPECT_THAT(j.Take(), IsEmpty());

    // Brings back OnEnable alone. Awake and Start already ran for these three before the journal
    // was cleared, and neither this call nor the next Step repeats them.
    a.SetActive(true);
    EXPECT_THAT(j.Take(), ElementsAre("a.OnEnable", "b.OnEnable", "c.OnEnable"));
    world.Step();
    EXPECT_THAT(j.Take(),
                ElementsAre("a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                            "c.LateUpdate", "a.OnGUI", "b.OnGUI", "c.OnGUI"));
}

namespace {

// Two ways to have a component that is disabled from the start; both wake it without enabling.
struct DisabledFromStart {
    const char* name;
    // Called after the recorder is added and before the object is spawned, so it can act ahead of
    // Awake. As a plain function pointer it accepts only lambdas that capture nothing.
    void (*setUp)(World& world, GameObject& detached, Recorder& r);
};

class DisabledComponent : public ::testing::TestWithParam<DisabledFromStart> {};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the type. Without it a failure would print the parameter as raw bytes.
void PrintTo(const DisabledFromStart& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

// Building the object detached puts a gap between adding the component and waking it: AddComponent
// writes nothing here, and Awake comes with Spawn. Start waits for the first frame in which the
// component is enabled, not merely awake.
TEST_P(DisabledComponent, WakesButIsNotEnabledOrStartedUntilEnabled) {
    JournalScope j;
    World world;
    GameObject& object = world.CreateDetached("x");
    Recorder& r = object.AddComponent<Recorder>();
    GetParam().setUp(world, object, r);
    world.Spawn(object);
    EXPECT_THAT(j.Take(), ElementsAre("x.Awake"));
    world.Step();
    EXPECT_THAT(j.Take(), IsEmpty());

    r.SetEnabled(true);
    EXPECT_THAT(j.Take(), ElementsAre("x.OnEnable"));
    world.Step();
    EXPECT_THAT(j.Take(), ElementsAre("x.Start", "x.Update", "x.LateUpdate", "x.OnGUI"));

    // Disabling the component gives OnDisable at once and keeps it out of the following frame,
    // though its object stays active.
    r.SetEnabled(false);
    EXPECT_THAT(j.Take(), ElementsAre("x.OnDisable"));
    world.Step();
    EXPECT_THAT(j.Take(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, DisabledComponent,
                         ::testing::Values(DisabledFromStart{"DisabledBeforeSpawn",
                                                             [](World&, GameObject&, Recorder& r) {
                                                                 r.SetEnabled(false);
                                                             }},
                                           DisabledFromStart{"DisablesItselfInAwake",
                                                             [](World&, GameObject&, Recorder& r) {
                                                                 // The action runs later, during Spawn, when this
                                                                 // call has returned, so it holds a pointer by value
                                                                 // and nothing that belongs to the call. Since only
                                                                 // x.Awake is journalled, the enabled flag must be
                                                                 // read after Awake returns.
                                                                 Recorder* self = &r;
                                                                 r.On(Hook::Awake, [self] {
                                                                     self->SetEnabled(false);
                                                                 });
                                                             }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Destroy has two stages. Lookups, child lists and Refs stop seeing the object and what is below
// it at once, while OnDisable and OnDestroy wait until the rest of the frame has run.
TEST(Lifecycle, ObjectDestroyedInUpdateIsAbsentAtOnceAndTornDownAtTheEndOfTheFrame) {
    JournalScope j;
    World world;
    GameObject& holder = world.CreateObject("holder");
    GameObject& killer = world.CreateObject("killer");
    Recorder& killerRecorder = killer.AddComponent<Recorder>();
    GameObject& victim = world.CreateObject("victim", &holder);
    victim.AddComponent<Recorder>();
    GameObject& below = world.CreateObject("below", &victim);
    below.AddComponent<Recorder>();
    // Both Refs are taken while the objects are alive, so they can show the change from alive to
    // dead.
    Ref<GameObject> victimRef(&victim);
    Ref<Recorder> belowRecorderRef(below.GetComponent<Recorder>());
    world.Step();
    j.Take();

    // Holds what was visible right after Destroy. The checks follow once the Step is over, when
    // the teardown has already happened and would hide a late change.
    struct Seen {
        bool found, foundBelow, listedAsChild, hasComponent, refAlive, belowRefAlive;
        size_t childCount;
    } seen{};
    killerRecorder.On(Hook::Update, [&] {
        world.Destroy(victim);
        // The values are matched to the fields of Seen by position, so both lists must be changed
        // together. Calling victim is still possible here because the object is not released
        // before the end of the frame.
        seen = {world.Find("victim") != nullptr,
                world.Find("below") != nullptr,
                holder.FindChild("victim") != nullptr || holder.GetChild(0) != nullptr,
                victim.GetComponent<Recorder>() != nullptr,
                victimRef.IsAlive(),
                belowRecorderRef.IsAlive(),
                holder.ChildCount()};
        // Because seen starts out zeroed, the checks below would also hold if this action had not
        // run. This line in the journal proves that it did.
        Recorder::Note("destroyed");
    });
    world.Step();

    EXPECT_FALSE(seen.found);
    EXPECT_FALSE(seen.foundBelow);
    EXPECT_FALSE(seen.listedAsChild);
    EXPECT_FALSE(seen.hasComponent);
    EXPECT_FALSE(seen.refAlive);
    EXPECT_FALSE(seen.belowRefAlive);
    EXPECT_EQ(seen.childCount, 0u);
    // victim comes after killer in the update list and is skipped once destroyed.
    EXPECT_THAT(j.Take(), ElementsAre("killer.Update", "destroyed", "killer.LateUpdate",
                                      "killer.OnGUI", "victim.OnDisable", "victim.OnDestroy",
                                      "below.OnDisable", "below.OnDestroy"));
    EXPECT_TRUE(holder.Children().empty());
}

namespace {

struct DestroyOrder {
    const char* name;
    bool parentFirst;
    // The part of the journal that follows the frame's normal phases, in the order in which the
    // two objects are torn down.
    std::vector<std::string> teardown;
};

class ParentAndChildDestroyed : public ::testing::TestWithParam<DestroyOrder> {};

void PrintTo(const DestroyOrder& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

// Destroying the parent takes the child along, so with the parent first the second request meets a
// child that is already destroyed. With the child first, the parent's request must not tear the
// child down again. Either way each hook may appear once.
TEST_P(ParentAndChildDestroyed, EachIsTornDownOnce) {
    JournalScope j;
    World world;
    // `other` comes first in the update list, so the two miss their Update once destroyed.
    GameObject& other = world.CreateObject("other");
    Recorder& destroyer = other.AddComponent<Recorder>();
    GameObject& parent = world.CreateObject("parent");
    parent.AddComponent<Recorder>();
    GameObject& child = world.CreateObject("child", &parent);
    child.AddComponent<Recorder>();
    world.Step();
    j.Take();
    destroyer.On(Hook::Update, [&] {
        if (GetParam().parentFirst) {
            world.Destroy(parent);
            world.Destroy(child);
        } else {
            world.Destroy(child);
            world.Destroy(parent);
        }
    });

    world.Step();

    std::vector<std::string> expected = {"other.Update", "other.LateUpdate", "other.OnGUI"};
    expected.insert(expected.end(), GetParam().teardown.begin(), GetParam().teardown.end());
    EXPECT_EQ(j.Take(), expected);
    EXPECT_THAT(world.RootObjects(), ElementsAre(&other));
    // Each slot was freed once: new objects get slots of their own.
    EXPECT_EQ(world.Registry().LiveCount(), 2u);
    // Two objects and their two recorders gave up their slots. Had one slot been freed twice, it
    // could be handed out twice, and the four new objects would show fewer than four different
    // indices.
    std::set<uint32_t> slots;
    for (int i = 0; i < 4; ++i) {
        slots.insert(world.CreateObject("new").GetHandle().index);
    }
    EXPECT_EQ(slots.size(), 4u);
}

// The teardown follows the order of the requests, not the hierarchy: ChildFirst finishes both of
// the child's hooks before the parent's OnDisable.
INSTANTIATE_TEST_SUITE_P(Orders, ParentAndChildDestroyed,
                         ::testing::Values(DestroyOrder{"ParentFirst",
                                                        true,
                                                        {"parent.OnDisable", "parent.OnDestroy",
                                                         "child.OnDisable", "child.OnDestroy"}},
                                           DestroyOrder{"ChildFirst",
                                                        false,
                                                        {"child.OnDisable", "child.OnDestroy",
                                                         "parent.OnDisable", "parent.OnDestroy"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The second recorder comes later in the update list, so it misses its Update in the very frame in
// which the first one destroys it, and lookups inside that hook already skip it.
TEST(Lifecycle, ComponentDestroyedAloneLeavesItsObjectRunning) {
    JournalScope j;
    World world;
    GameObject& object = world.CreateObject("o");
    Recorder& first = AddRecorder(object, "first");
    Recorder& second = AddRecorder(object, "second");
    world.Step();
    j.Take();

    size_t componentsSeen = 0;
    Recorder* lookedUp = nullptr;
    first.On(Hook::Update, [&] {
        world.Destroy(second);
        componentsSeen = object.GetComponents<Recorder>().size();
        lookedUp = object.GetComponent<Recorder>();
        // Removes the action after one use; otherwise the next Step would call Destroy on a
        // component that has been torn down by then.
        first.On(Hook::Update, {});
    });
    world.Step();
    EXPECT_EQ(componentsSeen, 1u);
    EXPECT_EQ(lookedUp, &first);
    EXPECT_THAT(j.Take(), ElementsAre("first.Update", "first.LateUpdate", "first.OnGUI",
                                      "second.OnDisable", "second.OnDestroy"));

    world.Step();
    EXPECT_THAT(j.Take(), ElementsAre("first.Update", "first.LateUpdate", "first.OnGUI"));
    EXPECT_EQ(object.ComponentCount(), 1u);
    EXPECT_EQ(world.Find("o"), &object);
}

// The end-of-frame flush goes on until no requests are left, so b does not have to wait for
// another Step. It was still alive through all the phases of this frame, hence its Update,
// LateUpdate and OnGUI.
TEST(Lifecycle, DestroysRequestedDuringTeardownAreFlushedInTheSameFrame) {
    JournalScope j;
    World world;
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    a.AddComponent<Recorder>().On(Hook::OnDestroy, [&] { world.Destroy(b); });
    b.AddComponent<Recorder>();
    world.Step();
    j.Take();

    world.Destroy(a);
    world.Step();

    EXPECT_THAT(j.Take(), ElementsAre("b.Update", "b.LateUpdate", "b.OnGUI", "a.OnDisable",
                                      "a.OnDestroy", "b.OnDisable", "b.OnDestroy"));
    EXPECT_THAT(world.RootObjects(), IsEmpty());
}

// Only the object that was spawned into the scene had hooks on the way in, so only it gets them on
// the way out. The template and the detached object that was not spawned go silently.
TEST(Lifecycle, ClosingTheWorldTearsDownSceneObjectsOnly) {
    JournalScope j;
    {
        // The block ends the world's life before the final check, while the journal can still
        // record it.
        World world;
        world.CreateObject("scene").AddComponent<Recorder>();
        GameObject& templ = world.CreateDetached("template");
        templ.AddComponent<Recorder>();
        world.KeepAsTemplate(templ);
        world.CreateDetached("unfinished").AddComponent<Recorder>();
        world.Step();
        j.Take();
    }
    EXPECT_THAT(j.Take(), ElementsAre("scene.OnDisable", "scene.OnDestroy"));
}

// Spawn wakes components one by one and stops once the object is destroyed: neither the second
// recorder nor the child gets Awake. The first was not enabled yet, so its teardown is OnDestroy
// without OnDisable.
TEST(Lifecycle, AwakeThatDestroysItsObjectStopsTheRestOfTheWaking) {
    JournalScope j;
    World world;
    // Detached, so that all three recorders are in place before the first Awake runs.
    GameObject& object = world.CreateDetached("o");
    Recorder& first = object.AddComponent<Recorder>();
    first.label = "first";
    first.On(Hook::Awake, [&] { world.Destroy(object); });
    object.AddComponent<Recorder>().label = "second";
    GameObject& child = world.CreateDetached("child", &object);
    child.AddComponent<Recorder>();

    world.Spawn(object);
    EXPECT_THAT(j.Take(), ElementsAre("first.Awake"));
    world.Step();
    EXPECT_THAT(j.Take(), ElementsAre("first.OnDestroy")) << "only what woke is torn down";
}

// The queue is emptied between input and Start, and a callback posted by a running callback is
// left for the next frame, so a callback that keeps posting cannot hold up the current one.
TEST(Lifecycle, CallbacksPostedFromOtherThreadsRunAfterInputBeforeStart) {
    JournalScope j;
    World world;
    testsupport::CallbackFrameBackend platform(world,
                                               {.beginFrame = [] { Recorder::Note("input"); }});
    world.CreateObject("o").AddComponent<Recorder>();
    j.Take();
    MainThreadQueue& queue = world.GetMainThreadQueue();
    std::thread worker([&queue] {
        queue.Post([&queue] {
            Recorder::Note("first callback");
            queue.Post([] { Recorder::Note("posted by a callback"); });
        });
    });
    // Makes sure the post has happened before the Step; without it the callback could land in
    // either frame.
    worker.join();

    world.Step();
    EXPECT_THAT(j.Take(), ElementsAre("input", "first callback", "o.Start", "o.Update",
                                      "o.LateUpdate", "o.OnGUI"));
    world.Step();
    EXPECT_THAT(j.Take(), ElementsAre("input", "posted by a callback", "o.Update", "o.LateUpdate",
                                      "o.OnGUI"));
}

// Whatever is put below a destroyed object would be released with it at the end of the frame
// while the frame loop still listed it, so that is a programmer error that stops at once.
TEST(LifecycleDeathTest, DestroyedObjectTakesNoNewChildren) {
    const char* message = "a destroyed object takes no new children";
    World world;
    GameObject& doll = world.CreateObject("doll");
    GameObject& item = world.CreateObject("item");
    GameObject& detached = world.CreateDetached("detached");
    // There is no Step after this, so doll is marked as destroyed but not yet released, and the
    // reference can still be passed on.
    world.Destroy(doll);

    EXPECT_DEATH(world.CreateObject("late", &doll), message);
    EXPECT_DEATH(item.GetTransform().SetParentKeepingLocal(&doll.GetTransform()), message);
    EXPECT_DEATH(world.Spawn(detached, &doll), message);
}
