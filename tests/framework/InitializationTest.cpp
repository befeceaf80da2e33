/*
 * Checks how components get initialised: their fields are checked, the components they refer to
 * are reached in turn, and creation adds a broadcast over the object and its children. Most tests
 * build detached objects, set the fields, start capturing the log and then call Spawn, because
 * creation runs the checks at once. Error lines mark the components that were checked and info
 * lines those whose OnAwake ran, so their order in one log shows the path taken. Templates are not
 * created themselves, so an initialised template proves that a link led to it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CheckedComponent.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace {

using game::AutoLink;
using game::CanBeAddedInRuntime;
using game::CanBeEmpty;
using game::CanHaveNullElements;
using game::CheckedComponent;
using platform::ClassBuilder;
using platform::Component;
using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;
using platform::Ref;
using platform::World;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A checked component that refers to others in every way the linked-object pass knows. Its
// OnAwake writes an info line, so one log shows the checks and the creations in order.
class Node : public CheckedComponent {
public:
    // The default passes the check. Tests set it to 0 to make the node leave one error line when
    // it is initialised, which serves as the trace of the visit.
    int32_t weight = 1;
    Ref<Node> next;
    std::vector<Ref<Node>> more;
    Ref<CheckedComponent> plain;
    // One reference for all nodes in all worlds, so it has to be reset between tests and between
    // cases.
    static inline Ref<Node> shared;

    // Can also be called on a derived object, which lets a test fill the field where it is private
    // to a base class.
    void SetSecret(Node& node) { secret = Ref<Node>(&node); }

    static void Reflect(ClassBuilder<Node>& c) {
        c.Name("Node").Base<CheckedComponent>();
        c.Field<&Node::weight>("weight");
        c.Field<&Node::next>("next");
        // The marks permit an empty list, which most nodes here have, and null elements, such as
        // the one in the depth-first test.
        c.Field<&Node::more>("more").Mark<CanBeEmpty>().Mark<CanHaveNullElements>();
        c.Field<&Node::plain>("plain");
        c.StaticField<&Node::shared>("shared");
        c.Field<&Node::secret>("secret").Private();
    }

protected:
    void OnAwake() override { platform::Log::Info(GetGameObject().GetName() + ".OnAwake"); }

private:
    Ref<Node> secret;
};

// Adds no fields, so it differs from Node in its links only because secret is now private to its
// base.
class DerivedNode : public Node {
public:
    static void Reflect(ClassBuilder<DerivedNode>& c) { c.Name("DerivedNode").Base<Node>(); }
};

class RuntimeNode : public Node {
public:
    static void Reflect(ClassBuilder<RuntimeNode>& c) {
        c.Name("RuntimeNode").Base<Node>().Mark<CanBeAddedInRuntime>();
    }
};
// Carries no mark of its own; the runtime test shows that it inherits the one on RuntimeNode.
class DerivedRuntimeNode : public RuntimeNode {
public:
    static void Reflect(ClassBuilder<DerivedRuntimeNode>& c) {
        c.Name("DerivedRuntimeNode").Base<RuntimeNode>();
    }
};

std::string WeightLine(const std::string& location) {
    return "weight is 0 in " + location +
           ". It can't be 0. You should set it to something != 0 in the Inspector";
}

// "E: text" or "I: text", so that a test can compare the whole log in order.
std::vector<std::string> Journal(const LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.Lines()) {
        // Any level other than Error gets the "I: " prefix.
        out.push_back((line.level == LogLevel::Error ? "E: " : "I: ") + line.text);
    }
    return out;
}

class Initialization : public ::testing::Test {
protected:
    // The static reference outlives the fixture's world and would otherwise carry a node of this
    // test into the next.
    void TearDown() override { Node::shared = nullptr; }

    // A node on a template object: it is never created, so only being reached initialises it.
    Node& TemplateNode(const std::string& name, int32_t weight = 0) {
        // With the default weight of 0 the node reports an error when it is reached. A test that
        // merely asks IsInitialized() does not depend on that line.
        GameObject& object = world.CreateDetached(name);
        Node& node = object.AddComponent<Node>();
        node.weight = weight;
        world.KeepAsTemplate(object);
        return node;
    }

    World world;
};

TEST_F(Initialization, ACycleOfReferencesChecksEachComponentOnce) {
    Node& b = TemplateNode("B");
    GameObject& object = world.CreateDetached("A");
    Node& a = object.AddComponent<Node>();
    a.weight = 0;
    a.next = Ref<Node>(&b);
    // Closes the cycle. A is checked, its link leads to B, and B's link leads back to A, which
    // must already count as initialised or the walk would not end.
    b.next = Ref<Node>(&a);
    LogCapture log;

    world.Spawn(object);

    EXPECT_THAT(Journal(log), ElementsAre("E: " + WeightLine("Node on object A"),
                                          "E: " + WeightLine("Node on object B"), "I: A.OnAwake"));
    // Linked components are initialised, but only their own creation runs OnAwake.
    EXPECT_TRUE(b.IsInitialized());
}

TEST_F(Initialization, LinkedComponentsAreInitialisedDepthFirstInFieldOrder) {
    Node& c = TemplateNode("C");
    Node& b = TemplateNode("B");
    b.next = Ref<Node>(&c);
    GameObject& object = world.CreateDetached("A");
    Node& a = object.AddComponent<Node>();
    a.next = Ref<Node>(&c);
    // A's next field comes first and reaches C. The list then reaches B, whose own link to C adds
    // nothing, passes over the null and finds C done. The errors are therefore C, B; A has weight
    // 1 and reports none.
    a.more = {Ref<Node>(&b), Ref<Node>(), Ref<Node>(&c)};
    LogCapture log;

    world.Spawn(object);

    EXPECT_THAT(log.Errors(),
                ElementsAre(WeightLine("Node on object C"), WeightLine("Node on object B")));
}

TEST_F(Initialization, FollowsOnlyInstanceFieldsOfCheckedKindsVisibleToTheClass) {
    struct Case {
        const char* what;
        bool followed;
        void (*link)(Node& from, Node& to, World& world);
    };
    const Case cases[] = {
        {"a field of a checked kind", true, [](Node& f, Node& t, World&) { f.next = Ref(&t); }},
        {"a list element", true, [](Node& f, Node& t, World&) { f.more = {Ref(&t)}; }},
        {"a private field of the class itself", true,
         [](Node& f, Node& t, World&) { f.SetSecret(t); }},
        {"a field declared as CheckedComponent", false,
         [](Node& f, Node& t, World&) { f.plain = Ref<CheckedComponent>(&t); }},
        {"a static field", false, [](Node&, Node& t, World&) { Node::shared = Ref(&t); }},
        {"a destroyed component", false,
         [](Node& f, Node& t, World& w) {
             f.next = Ref(&t);
             // The link is set before the target is destroyed, so the field holds a reference to a
             // component that counts as absent. No frame is stepped, so the target can still be
             // read after the spawn.
             w.Destroy(t);
         }},
    };
    LogCapture quiet;
    for (const Case& c : cases) {
        World w;
        GameObject& targetObject = w.CreateDetached("Target");
        Node& target = targetObject.AddComponent<Node>();
        w.KeepAsTemplate(targetObject);
        GameObject& object = w.CreateDetached("Source");
        Node& source = object.AddComponent<Node>();
        c.link(source, target, w);

        w.Spawn(object);

        EXPECT_EQ(target.IsInitialized(), c.followed) << c.what;
        // The static reference would outlive w, which is destroyed at the end of this pass, and
        // leak into the next case. TearDown runs only after the whole table.
        Node::shared = nullptr;
    }
}

TEST_F(Initialization, APrivateFieldOfABaseClassIsNotFollowed) {
    Node& target = TemplateNode("Target");
    GameObject& object = world.CreateDetached("Source");
    auto& source = object.AddComponent<DerivedNode>();
    // The same link is followed in the table above, where the object is a plain Node; here the
    // class being initialised is DerivedNode, which cannot see the field.
    source.SetSecret(target);
    LogCapture quiet;

    world.Spawn(object);

    EXPECT_FALSE(target.IsInitialized());
}

TEST_F(Initialization, ABroadcastInitialisesTheSubtreeBeforeItsOwnCreation) {
    Node& linked = TemplateNode("T");
    GameObject& parent = world.CreateDetached("P");
    // P keeps its weight of 1 and so reports nothing itself; T's error line marks the moment when
    // P's own links are followed.
    parent.AddComponent<Node>().next = Ref<Node>(&linked);
    GameObject& child = world.CreateDetached("C", &parent);
    child.AddComponent<Node>().weight = 0;
    GameObject& hidden = world.CreateDetached("H", &child);
    // Keeps OnAwake from running on this object, so the journal has an error line for H but no "I:
    // H.OnAwake".
    hidden.SetActive(false);
    Node& inactive = hidden.AddComponent<Node>();
    inactive.weight = 0;
    LogCapture log;

    world.Spawn(parent);

    // The child's check comes from the parent's creation, before the parent's linked node;
    // the child's own creation then only links and runs OnAwake. The inactive object is reached
    // by the broadcast but never created.
    EXPECT_THAT(
        Journal(log),
        ElementsAre("E: " + WeightLine("Node on object C"), "E: " + WeightLine("Node on object H"),
                    "E: " + WeightLine("Node on object T"), "I: P.OnAwake", "I: C.OnAwake"));
    EXPECT_TRUE(inactive.IsInitialized());
}

TEST_F(Initialization, ComponentsOfOneObjectInitialiseEachOtherOnce) {
    GameObject& object = world.CreateDetached("O");
    // The three error lines are identical, so their place in the log is what counts: all of them
    // precede the first OnAwake, which means that the first creation initialised its siblings too.
    // Separate initialisation would alternate errors and info lines.
    for (int i = 0; i < 3; ++i) {
        object.AddComponent<Node>().weight = 0;
    }
    LogCapture log;

    world.Spawn(object);

    const std::string line = "E: " + WeightLine("Node on object O");
    EXPECT_THAT(Journal(log),
                ElementsAre(line, line, line, "I: O.OnAwake", "I: O.OnAwake", "I: O.OnAwake"));
}

TEST_F(Initialization, ARuntimeClassSkipsTheInitialisationAtCreation) {
    GameObject& object = world.CreateDetached("R");
    auto& runtime = object.AddComponent<RuntimeNode>();
    runtime.weight = 0;
    auto& derived = object.AddComponent<DerivedRuntimeNode>();
    derived.weight = 0;
    LogCapture log;

    world.Spawn(object);

    EXPECT_THAT(Journal(log),
                ElementsAre("I: RuntimeNode can be added in runtime, so its creation skips "
                            "InitCheckedComponent",
                            "I: R.OnAwake",
                            "I: DerivedRuntimeNode can be added in runtime, so its creation skips "
                            "InitCheckedComponent",
                            "I: R.OnAwake"));
    EXPECT_FALSE(runtime.IsInitialized());

    // Reaching it later still initialises it.
    log.Clear();
    // One call yields two errors, because the broadcast also reaches the other component on the
    // same object. The mark affects creation alone, not this path.
    runtime.InitCheckedComponent();
    EXPECT_THAT(log.Errors(), ElementsAre(WeightLine("RuntimeNode on object R"),
                                          WeightLine("DerivedRuntimeNode on object R")));
}

// The touch screen replaces the creation handling: it is initialised by the screen that
// requires it. The screen requires a camera and a touch screen and links the latter.
class Camera : public Component {
public:
    static void Reflect(ClassBuilder<Camera>& c) { c.Name("Camera").Base<Component>(); }
};

class TouchScreen : public CheckedComponent {
public:
    float tapTolerancePixels = 10;

    // Overrides the base's creation handling without calling it, so neither the checks nor OnAwake
    // run when the component is created. The flag proves that creation did take place.
    void Awake() override { created = true; }
    bool created = false;

    static void Reflect(ClassBuilder<TouchScreen>& c) {
        c.Name("TouchScreen").Base<CheckedComponent>();
        c.Field<&TouchScreen::tapTolerancePixels>("tapTolerancePixels");
    }

protected:
    // Logs so that a test can show that this hook is not called.
    void OnAwake() override { platform::Log::Info("TouchScreen.OnAwake"); }
};

class DressUpScreen : public CheckedComponent {
public:
    Ref<TouchScreen> LinkedTouchScreen() const { return touchScreen; }

    static void Reflect(ClassBuilder<DressUpScreen>& c) {
        c.Name("DressUpScreen").Base<CheckedComponent>().Requires<Camera, TouchScreen>();
        // AutoLink has the field filled from the component on the same object, so tests do not
        // assign it. Since TouchScreen is a checked kind, the linked component is then initialised
        // through this field.
        c.Field<&DressUpScreen::touchScreen>("touchScreen").Private().Mark<AutoLink>();
    }

private:
    Ref<TouchScreen> touchScreen;
};

TEST_F(Initialization, AMissingTouchScreenIsReportedByTheScreenThatRequiresIt) {
    GameObject& object = world.CreateObject("Main");
    object.AddComponent<Camera>();
    LogCapture log;

    // The object already exists in the world, so adding the component creates it at once and the
    // log must be capturing before this line. The camera is present, so the errors name
    // TouchScreen alone.
    auto& screen = object.AddComponent<DressUpScreen>();

    // Linked at creation and again when the creation's broadcast reaches the screen itself.
    const std::string line =
        "Component TouchScreen is required by DressUpScreen on object Main but the component is "
        "missing";
    EXPECT_THAT(log.Errors(), ElementsAre(line, line));
    EXPECT_EQ(screen.LinkedTouchScreen().Get(), nullptr);
}

TEST_F(Initialization, TheTouchScreenIsCheckedWhenTheScreenInitialisesIt) {
    struct Case {
        float tolerance;
        std::vector<std::string> errors;
    };
    const std::string location = " in TouchScreen on object Main. ";
    const Case cases[] = {
        {10, {}},
        {0,
         {"tapTolerancePixels is 0" + location +
          "It can't be 0. You should set it to something != 0 in the Inspector"}},
        {-1,
         {"tapTolerancePixels is -1" + location +
          "It can't be < 0. You should set it to something >= 0 in the Inspector"}},
    };
    for (const Case& c : cases) {
        World w;
        GameObject& object = w.CreateObject("Main");
        object.AddComponent<Camera>();
        LogCapture log;
        auto& touch = object.AddComponent<TouchScreen>();
        // Must come between the two AddComponent calls: creating the touch screen checks nothing,
        // and creating the dress-up screen checks the value. A tolerance of 0 gives the "can't be
        // 0" error, -1 gives just the "can't be < 0" one, and 10 gives none.
        touch.tapTolerancePixels = c.tolerance;
        // Its own creation checks nothing.
        EXPECT_TRUE(touch.created);
        EXPECT_FALSE(touch.IsInitialized());
        EXPECT_THAT(log.Lines(), IsEmpty());

        auto& screen = object.AddComponent<DressUpScreen>();

        EXPECT_THAT(log.Errors(), ::testing::ElementsAreArray(c.errors)) << c.tolerance;
        // Being initialised through a link does not run the hook, even though IsInitialized()
        // turns true.
        EXPECT_FALSE(log.Contains("TouchScreen.OnAwake"));
        EXPECT_TRUE(touch.IsInitialized());
        EXPECT_EQ(screen.LinkedTouchScreen().Get(), &touch);
    }
}

}  // namespace
