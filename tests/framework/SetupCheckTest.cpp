/*
 * Checks which reflected fields CheckedComponent reports when a component is created, and the
 * exact text of each report. A component is built detached, its fields are spoiled, and spawning
 * it runs the check, whose error lines a LogCapture collects. Probe supplies the checked fields
 * and their markers, Unchecked the fields that must be passed over, and the line builders the
 * expected text. Fields have to be changed before the spawn, since the check reads them at that
 * moment. The one piece of state shared between cases is Probe's static count, which the fixture
 * puts back to 1.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/CheckedComponent.h"
#include "platform/assets/Sprite.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace {

using game::CanBeEmpty;
using game::CanBeNegative;
using game::CanBeNull;
using game::CanBeZero;
using game::CanHaveNullElements;
using game::CheckedComponent;
using platform::ClassBuilder;
using platform::ClassOf;
using platform::Component;
using platform::GameObject;
using platform::LogCapture;
using platform::Ref;
using platform::World;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Something for the reference fields to point at; it has no fields of its own and so adds nothing
// to the log.
class Target : public Component {
public:
    static void Reflect(ClassBuilder<Target>& c) { c.Name("Target").Base<Component>(); }
};

// First has to be 0: the cases use it both as a single value that is reported and as list elements
// that are not.
enum class Kind : int32_t { First = 0, Second = 1 };

// One public field of every kind the check knows, each valid until a test case spoils it.
class Probe : public CheckedComponent {
public:
    int32_t count = 1;
    float speed = 1;
    double ratio = 1;
    float duration = 1;
    int32_t offset = 1;
    float shift = 1;
    std::string title = "title";
    std::string note = "note";
    std::vector<Ref<Target>> targets;  // filled with one target by the fixture
    std::vector<Ref<Target>> optionalTargets;
    std::vector<Ref<Target>> sparseTargets;  // filled with one target by the fixture
    std::vector<Kind> kinds{Kind::First};
    Kind kind = Kind::Second;
    // Stays null in nearly all cases, including the one that expects no errors, because a null
    // single reference is not reported even without CanBeNull.
    Ref<Target> target;
    Ref<Target> optionalTarget;
    platform::Color tint = platform::Color::Clear();
    // This flag and the two integers below stay at 0 in the case that expects no errors, so the
    // rule against 0 does not reach bool, int64_t or uint8_t fields.
    bool flag = false;
    int64_t wide = 0;
    uint8_t small = 0;
    // Shared by all probes, so a case that sets it to 0 would spoil later ones if it were not put
    // back.
    static inline int32_t sharedCount = 1;

    static void Reflect(ClassBuilder<Probe>& c) {
        c.Name("Probe").Base<CheckedComponent>();
        c.Field<&Probe::count>("count");
        c.Field<&Probe::speed>("speed");
        c.Field<&Probe::ratio>("ratio");
        c.Field<&Probe::duration>("duration").Mark<CanBeZero>();
        c.Field<&Probe::offset>("offset").Mark<CanBeNegative>();
        c.Field<&Probe::shift>("shift").Mark<CanBeZero>().Mark<CanBeNegative>();
        c.Field<&Probe::title>("title");
        c.Field<&Probe::note>("note").Mark<CanBeEmpty>();
        c.Field<&Probe::targets>("targets");
        c.Field<&Probe::optionalTargets>("optionalTargets").Mark<CanBeEmpty>();
        c.Field<&Probe::sparseTargets>("sparseTargets").Mark<CanHaveNullElements>();
        c.Field<&Probe::kinds>("kinds");
        c.Field<&Probe::kind>("kind");
        c.Field<&Probe::target>("target");
        c.Field<&Probe::optionalTarget>("optionalTarget").Mark<CanBeNull>();
        c.Field<&Probe::tint>("tint");
        c.Field<&Probe::flag>("flag");
        c.Field<&Probe::wide>("wide");
        c.Field<&Probe::small>("small");
        c.StaticField<&Probe::sharedCount>("sharedCount");
    }
};

// Adds no fields; it exists to show which class name a report gives for an inherited field.
class DerivedProbe : public Probe {
public:
    static void Reflect(ClassBuilder<DerivedProbe>& c) { c.Name("DerivedProbe").Base<Probe>(); }
};

// Every field is at a value the check would report, but none of them is one it looks at.
class Unchecked : public CheckedComponent {
public:
    int32_t hiddenFromPanel = 0;
    std::string notSaved;
    // Public in C++ but declared Protected in Reflect. The check goes by the reflected access,
    // which is why this empty list is passed over.
    std::vector<Ref<Target>> protectedList;

    static void Reflect(ClassBuilder<Unchecked>& c) {
        c.Name("Unchecked").Base<CheckedComponent>();
        c.Field<&Unchecked::privateCount>("privateCount").Private();
        c.Field<&Unchecked::savedPrivateText>("savedPrivateText").SavedPrivate();
        c.Field<&Unchecked::protectedList>("protectedList").Protected();
        c.Field<&Unchecked::hiddenFromPanel>("hiddenFromPanel").Hidden();
        c.Field<&Unchecked::notSaved>("notSaved").NotSaved();
    }

private:
    int32_t privateCount = 0;
    std::string savedPrivateText;
};

class SetupCheck : public ::testing::Test {
protected:
    // The static count outlives the world of each case, so it is restored even after the last case
    // of a test.
    void TearDown() override { Probe::sharedCount = 1; }

    // Builds the component outside the scene, lets `spoil` change it, then creates it.
    template <typename T = Probe>
    std::vector<std::string> ErrorsOnCreation(const std::function<void(T&)>& spoil,
                                              const std::string& objectName = "Probe") {
        // World, target and component live only for this call, and just the error texts leave it.
        // Cases can therefore run in any order without affecting each other.
        World world;
        GameObject& targetObject = world.CreateObject("Target");
        auto& valid = targetObject.AddComponent<Target>();
        GameObject& object = world.CreateDetached(objectName);
        T& probe = object.AddComponent<T>();
        // Only Probe and classes derived from it have these lists. Both need one live target to be
        // valid, because neither may be empty; for other types, such as Unchecked, the block is
        // not compiled.
        if constexpr (std::is_base_of_v<Probe, T>) {
            probe.targets = {Ref<Target>(&valid)};
            probe.sparseTargets = {Ref<Target>(&valid)};
        }
        // Comes before `spoil`, which may set the count to 0 itself; after it, the reset would
        // undo the case.
        Probe::sharedCount = 1;
        // Starts after the scene is set up, so the result holds only what is logged by `spoil` and
        // the spawn.
        LogCapture log;
        spoil(probe);
        world.Spawn(object);
        return log.Errors();
    }
};

// Fits only a Probe on an object of that same name, which is the default object name in
// ErrorsOnCreation.
const char* const kLocation = "in Probe on object Probe";

// The value is passed as text because the sign of a zero shows in the message: 0.0f gives "0" and
// -0.0f gives "-0".
std::string ZeroLine(const std::string& field, const std::string& value) {
    return field + " is " + value + " " + kLocation +
           ". It can't be 0. You should set it to something != 0 in the Inspector";
}
std::string NegativeLine(const std::string& field, const std::string& value) {
    return field + " is " + value + " " + kLocation +
           ". It can't be < 0. You should set it to something >= 0 in the Inspector";
}
std::string EmptyTextLine(const std::string& field) {
    return field + " is empty " + kLocation + ". You should set some text for it in the Inspector";
}
std::string EmptyArrayLine(const std::string& field) {
    return field + " array empty " + kLocation +
           ". Make sure you have filled the array in Inspector";
}
// Names the list but no index, so several absent elements in one list share a single line.
std::string NullElementLine(const std::string& field) {
    return "A null element found in array " + field + " " + kLocation +
           ". Make sure you set up the links to all array elemens in Inspector";
}

// The name is printed when a case fails; `errors` lists every expected line in order, and an empty
// list means that nothing may be logged.
struct Case {
    const char* what;
    std::function<void(Probe&)> spoil;
    std::vector<std::string> errors;
};

TEST_F(SetupCheck, WritesOneLinePerProblemWithTheExactText) {
    const Ref<Target> none;
    // Some number cases rest on floating-point rules. A negative zero equals 0, so it is reported
    // as 0 and not as negative. NaN is neither equal to 0 nor below it, so it passes both tests. A
    // float is widened to double before it is printed, which turns -0.1f into
    // -0.10000000149011612, while -1.5f is exact and stays short. Each marker lifts one rule only:
    // CanBeZero still refuses -1, and CanBeNegative still refuses 0.
    const Case cases[] = {
        {"all valid", [](Probe&) {}, {}},
        {"int at 0", [](Probe& p) { p.count = 0; }, {ZeroLine("count", "0")}},
        {"float at 0", [](Probe& p) { p.speed = 0.0f; }, {ZeroLine("speed", "0")}},
        {"float at -0", [](Probe& p) { p.speed = -0.0f; }, {ZeroLine("speed", "-0")}},
        {"negative float", [](Probe& p) { p.speed = -1.5f; }, {NegativeLine("speed", "-1.5")}},
        {"negative double", [](Probe& p) { p.ratio = -2; }, {NegativeLine("ratio", "-2")}},
        {"negative int", [](Probe& p) { p.count = -1; }, {NegativeLine("count", "-1")}},
        {"float widened",
         [](Probe& p) { p.speed = -0.1f; },
         {NegativeLine("speed", "-0.10000000149011612")}},
        {"not a number passes", [](Probe& p) { p.ratio = std::nan(""); }, {}},
        {"CanBeZero at 0", [](Probe& p) { p.duration = 0; }, {}},
        {"CanBeZero still not negative",
         [](Probe& p) { p.duration = -1; },
         {NegativeLine("duration", "-1")}},
        {"CanBeNegative below 0", [](Probe& p) { p.offset = -3; }, {}},
        {"CanBeNegative still not 0", [](Probe& p) { p.offset = 0; }, {ZeroLine("offset", "0")}},
        {"both markers", [](Probe& p) { p.shift = 0; }, {}},
        {"an enum counts as an int",
         [](Probe& p) { p.kind = Kind::First; },
         {ZeroLine("kind", "0")}},
        {"public static field",
         [](Probe&) { Probe::sharedCount = 0; },
         {ZeroLine("sharedCount", "0")}},
        {"empty text", [](Probe& p) { p.title.clear(); }, {EmptyTextLine("title")}},
        {"CanBeEmpty text", [](Probe& p) { p.note.clear(); }, {}},
        {"empty list: one line only",
         [](Probe& p) { p.targets.clear(); },
         {EmptyArrayLine("targets")}},
        {"two absent elements: one line",
         [none](Probe& p) {
             // The fixture's valid target stays in front, so the list has three elements of which
             // two are absent.
             p.targets.insert(p.targets.end(), {none, none});
         },
         {NullElementLine("targets")}},
        {"CanBeEmpty with an absent element",
         [none](Probe& p) { p.optionalTargets = {none}; },
         {NullElementLine("optionalTargets")}},
        {"CanBeEmpty and empty", [](Probe& p) { p.optionalTargets.clear(); }, {}},
        {"CanHaveNullElements", [none](Probe& p) { p.sparseTargets.push_back(none); }, {}},
        {"CanHaveNullElements but empty",
         [](Probe& p) { p.sparseTargets.clear(); },
         {EmptyArrayLine("sparseTargets")}},
        {"empty list of plain values",
         [](Probe& p) { p.kinds.clear(); },
         {EmptyArrayLine("kinds")}},
        {"plain values at 0 are no absent elements",
         [](Probe& p) {
             // Both elements are 0, yet the search for absent elements concerns references, not
             // plain values.
             p.kinds = {Kind::First, Kind::First};
         },
         {}},
        {"absent references are not reported",
         [none](Probe& p) {
             p.target = none;
             p.optionalTarget = none;
         },
         {}},
        {"declaration order",
         [](Probe& p) {
             // Spoiled in the reverse of the declaration order, so the expected lines show that
             // the fields' order decides and not the order of the changes.
             p.title.clear();
             p.count = 0;
         },
         {ZeroLine("count", "0"), EmptyTextLine("title")}},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(ErrorsOnCreation(c.spoil), ElementsAreArray(c.errors)) << c.what;
    }
}

TEST_F(SetupCheck, ADestroyedListElementCountsAsAbsent) {
    World world;
    GameObject& object = world.CreateDetached("Probe");
    Probe& probe = object.AddComponent<Probe>();
    auto& gone = world.CreateObject("Gone").AddComponent<Target>();
    probe.targets = {Ref<Target>(&gone)};
    // Both lists hold the same reference. Only `targets` is expected in the log, since
    // `sparseTargets` carries CanHaveNullElements.
    probe.sparseTargets = probe.targets;
    // Must follow the filling of the lists: the references are valid when stored and lose their
    // target afterwards.
    world.Destroy(gone);
    LogCapture log;
    world.Spawn(object);
    EXPECT_THAT(log.Errors(), ElementsAre(NullElementLine("targets")));
}

TEST_F(SetupCheck, TheLocationNamesTheMostDerivedClassAndTheObject) {
    auto errors =
        ErrorsOnCreation<DerivedProbe>([](DerivedProbe& p) { p.title.clear(); }, "Main Panel");
    EXPECT_THAT(errors, ElementsAre("title is empty in DerivedProbe on object Main Panel. You "
                                    "should set some text for it in the Inspector"));
}

TEST_F(SetupCheck, PrivateHiddenNotSavedAndProtectedFieldsAreNeverChecked) {
    // Nothing needs spoiling, as the default values are already 0 or empty.
    auto errors = ErrorsOnCreation<Unchecked>([](Unchecked&) {});
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(SetupCheck, OnlyFieldsDeclaredBelowTheFrameworkAreChecked) {
    // A copy, so that changing the declaring class below leaves the reflected data of Probe as it
    // is for other tests.
    platform::FieldInfo field = *ClassOf<Probe>().FindField("count");
    EXPECT_TRUE(CheckedComponent::ShouldCheckField(field));
    // The field is otherwise unchanged, so the declaring class alone turns the answer from true to
    // false.
    field.declaringClass = &ClassOf<CheckedComponent>();
    EXPECT_FALSE(CheckedComponent::ShouldCheckField(field));
    field.declaringClass = &ClassOf<Component>();
    EXPECT_FALSE(CheckedComponent::ShouldCheckField(field));
    // A field of a platform class that is no component is refused as well.
    EXPECT_FALSE(CheckedComponent::ShouldCheckField(
        *ClassOf<platform::Sprite>().FindField("pixelsPerUnit")));
}

}  // namespace
