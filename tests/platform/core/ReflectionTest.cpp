/*
 * Checks how C++ classes describe themselves for use by name: fields with their value kinds and
 * options, markers, required components, the base class chain, methods, and static fields. Each
 * test class lists its members in a static Reflect function, and ClassOf gives the resulting
 * ClassInfo, which the tests search with FindField and FindMethod. Dancer derives from Puppet, so
 * most tests can compare what a class declares with what it inherits. Puppet and Dancer write each
 * call made by name into `calls`, where the tests read which method ran and with what argument.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/Log.h"
#include "platform/core/MethodCall.h"
#include "platform/core/World.h"

using namespace platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Each marker passes itself to Marker, so each gets a base of its own. Markers carry no data:
// Has<> asks for one by its type.
struct CanBeEmpty : Marker<CanBeEmpty> {};
struct MustBeSet : Marker<MustBeSet> {};
struct OnePerScene : Marker<OnePerScene> {};

enum class Mood { Calm, Happy };
// The one-byte underlying type matters: Mood, with the default int, counts as Int32, while a Size
// field is reported as Other.
enum class Size : uint8_t { Small, Large };

// Helper, Partner and Stand have no members. They serve as distinct component types for the
// requirement lists, and Helper also as the target type of a reference field.
class Helper : public Component {
public:
    static void Reflect(ClassBuilder<Helper>& c) { c.Name("Helper").Base<Component>(); }
};
class Partner : public Component {
public:
    static void Reflect(ClassBuilder<Partner>& c) { c.Name("Partner").Base<Component>(); }
};
class Stand : public Component {
public:
    static void Reflect(ClassBuilder<Stand>& c) { c.Name("Stand").Base<Component>(); }
};

// Records the calls made by name, so that a test can see which method ran with what.
class Puppet : public Component {
public:
    int32_t count = 0;
    // Left out of Reflect on purpose of the tests alone: it is their record of calls and not a
    // described field.
    std::vector<std::string> calls;

    void Reset() { calls.push_back("Reset()"); }
    void SetCount(int n) { calls.push_back("SetCount(" + std::to_string(n) + ")"); }

    // The member pointer gives the type and access, while the string is the name used in lookups,
    // so the two have to be kept in step by hand. The marker and the requirement set here also
    // reach Dancer through its base class.
    static void Reflect(ClassBuilder<Puppet>& c) {
        c.Name("Puppet").Base<Component>().Mark<OnePerScene>().Requires<Helper>();
        c.Field<&Puppet::count>("count");
        c.Method<&Puppet::Reset>("Reset");
        c.Method<&Puppet::SetCount>("SetCount");
    }
};

class Dancer : public Puppet {
public:
    // Static, so one value is shared by all dancers and outlives each World. Nothing here counts
    // with it; the tests set it themselves.
    inline static int32_t instances = 0;

    // The members from here to `big` cover one C++ type after another for the value kinds; those
    // from `secret` on are plain integers that differ only in the options given to them in
    // Reflect.
    Mood mood = Mood::Calm;
    Size size = Size::Small;
    float speed = 0;
    double weight = 0;
    std::string title;
    std::vector<int32_t> sizes;
    std::vector<std::string> names;
    std::vector<Ref<GameObject>> targets;
    Ref<GameObject> target;
    Ref<Helper> helper;
    glm::vec3 offset{0.0f};
    glm::quat turn{1, 0, 0, 0};
    Color tint;
    bool visible = true;
    int64_t big = 0;
    int32_t secret = 0;
    int32_t guarded = 0;
    int32_t tuning = 0;
    int32_t cache = 0;
    int32_t designerPrivate = 0;

    void Say(std::string text) { calls.push_back("Say(" + text + ")"); }
    // std::to_string writes a float with six decimals, so 1.5f is recorded as "Scale(1.500000)".
    void Scale(float f) { calls.push_back("Scale(" + std::to_string(f) + ")"); }
    // The reference is tested before it is followed, so an empty one is recorded as "none".
    void Pick(Ref<GameObject> o) { calls.push_back("Pick(" + (o ? o->GetName() : "none") + ")"); }
    void Show(bool on) { calls.push_back(on ? "Show(true)" : "Show(false)"); }

    static void Reflect(ClassBuilder<Dancer>& c) {
        // Partner and Stand are named in a single Requires call and so form one group of two, not
        // two groups.
        c.Name("Dancer").Base<Puppet>().Requires<Partner, Stand>();
        c.Field<&Dancer::mood>("mood");
        c.Field<&Dancer::size>("size");
        c.Field<&Dancer::speed>("speed");
        c.Field<&Dancer::weight>("weight");
        c.Field<&Dancer::title>("title").Mark<CanBeEmpty>();
        c.Field<&Dancer::sizes>("sizes");
        c.Field<&Dancer::names>("names");
        c.Field<&Dancer::targets>("targets");
        c.Field<&Dancer::target>("target").Mark<MustBeSet>();
        // Marks add up: this field carries both, and the marker test expects to find each of them.
        c.Field<&Dancer::helper>("helper").Mark<MustBeSet>().Mark<CanBeEmpty>();
        c.Field<&Dancer::offset>("offset");
        c.Field<&Dancer::turn>("turn");
        c.Field<&Dancer::tint>("tint");
        c.Field<&Dancer::visible>("visible");
        c.Field<&Dancer::big>("big");
        c.Field<&Dancer::secret>("secret").Private();
        c.Field<&Dancer::guarded>("guarded").Protected();
        c.Field<&Dancer::tuning>("tuning").Hidden();
        c.Field<&Dancer::cache>("cache").NotSaved();
        c.Field<&Dancer::designerPrivate>("designerPrivate").SavedPrivate();
        c.StaticField<&Dancer::instances>("instances");
        c.Method<&Dancer::Say>("Say");
        c.Method<&Dancer::Scale>("Scale");
        c.Method<&Dancer::Pick>("Pick");
        c.Method<&Dancer::Show>("Show");
    }
};

// The search starts at Dancer but covers its bases too, so "count", declared in Puppet, is found.
// A misspelt name stops at the check with a message and does not lead to a null dereference.
const FieldInfo& FieldOf(std::string_view name) {
    const FieldInfo* f = ClassOf<Dancer>().FindField(name);
    PLATFORM_CHECK(f != nullptr, "the test names a declared field");
    return *f;
}

// Turns class pointers into names, so that expectations can be written as text and failures are
// readable. The nesting is kept: one inner list for each group, in the same order.
std::vector<std::vector<std::string>> Names(const std::vector<std::vector<const ClassInfo*>>& in) {
    std::vector<std::vector<std::string>> out;
    for (const auto& alternatives : in) {
        // Opens the inner list before its names are added, so an empty group would still show up
        // as an empty list.
        out.emplace_back();
        for (const ClassInfo* c : alternatives) {
            out.back().push_back(c->name);
        }
    }
    return out;
}

}  // namespace

TEST(Reflection, ValueKindsFollowTheCppTypes) {
    struct Case {
        const char* field;
        ValueKind kind;
        ValueKind elementKind;
        const ClassInfo* referenceClass;
    };
    // Other has two uses in this table: the kind of a field of no listed type, such as bool or
    // int64_t, and the element kind of a field that is not a list.
    const ValueKind none = ValueKind::Other;
    const Case cases[] = {
        {"count", ValueKind::Int32, none, nullptr},
        {"mood", ValueKind::Int32, none, nullptr},
        {"size", ValueKind::Other, none, nullptr},
        {"speed", ValueKind::Float, none, nullptr},
        {"weight", ValueKind::Double, none, nullptr},
        {"title", ValueKind::Text, none, nullptr},
        {"sizes", ValueKind::List, ValueKind::Int32, nullptr},
        {"names", ValueKind::List, ValueKind::Text, nullptr},
        {"targets", ValueKind::List, ValueKind::Reference, &ClassOf<GameObject>()},
        {"target", ValueKind::Reference, none, &ClassOf<GameObject>()},
        {"helper", ValueKind::Reference, none, &ClassOf<Helper>()},
        {"offset", ValueKind::Record, none, nullptr},
        {"turn", ValueKind::Record, none, nullptr},
        {"tint", ValueKind::Record, none, nullptr},
        {"visible", ValueKind::Other, none, nullptr},
        {"big", ValueKind::Other, none, nullptr},
    };
    for (const Case& c : cases) {
        const FieldInfo& f = FieldOf(c.field);
        EXPECT_EQ(f.Kind(), c.kind) << c.field;
        EXPECT_EQ(f.ops->elementKind, c.elementKind) << c.field;
        // For a list of references this is the class of its elements, so `targets` and `target`
        // both give GameObject. Pointers are compared, which relies on ClassOf returning the same
        // ClassInfo for a class each time.
        EXPECT_EQ(f.ops->referenceClass(), c.referenceClass) << c.field;
    }
}

TEST(Reflection, FieldOptions) {
    struct Case {
        const char* field;
        Visibility visibility;
        bool hidden;
        bool notSaved;
        bool isStatic;
        // What IsSaved should answer, given the other columns: static fields, NotSaved fields and
        // non-public fields are left out, except that SavedPrivate keeps a private one in. Being
        // hidden makes no difference, so `tuning` is saved.
        bool saved;
    };
    const Case cases[] = {
        {"count", Visibility::Public, false, false, false, true},
        {"secret", Visibility::Private, false, false, false, false},
        {"guarded", Visibility::Protected, false, false, false, false},
        {"tuning", Visibility::Public, true, false, false, true},
        {"cache", Visibility::Public, false, true, false, false},
        {"designerPrivate", Visibility::Private, false, false, false, true},
        {"instances", Visibility::Public, false, false, true, false},
    };
    for (const Case& c : cases) {
        const FieldInfo& f = FieldOf(c.field);
        EXPECT_EQ(f.visibility, c.visibility) << c.field;
        EXPECT_EQ(f.hiddenFromDesigner, c.hidden) << c.field;
        EXPECT_EQ(f.notSaved, c.notSaved) << c.field;
        EXPECT_EQ(f.isStatic, c.isStatic) << c.field;
        EXPECT_EQ(f.IsSaved(), c.saved) << c.field;
    }
}

TEST(Reflection, FieldAddressesReachTheMembers) {
    // A plain local object without a World is enough, since finding a field's address needs
    // nothing but the object itself.
    Dancer d;
    d.count = 4;
    d.title = "lead";
    Dancer::instances = 2;
    // AddressIn returns an untyped pointer, so the cast must name the member's exact type. `count`
    // also shows that a field of the base class is reached through a Dancer.
    EXPECT_EQ(*static_cast<int32_t*>(FieldOf("count").AddressIn(d)), 4);
    EXPECT_EQ(*static_cast<std::string*>(FieldOf("title").AddressIn(d)), "lead");
    // For a static field the result is the address of the one shared variable, whichever object is
    // passed.
    EXPECT_EQ(FieldOf("instances").AddressIn(d), &Dancer::instances);
    // asNumber takes the address of the value, not of the object. The integer 4 comes back as 4.0,
    // and text gives no value at all, which differs from a zero.
    EXPECT_EQ(FieldOf("count").ops->asNumber(&d.count), 4.0);
    EXPECT_EQ(FieldOf("title").ops->asNumber(&d.title), std::nullopt);
}

TEST(Reflection, MarkersOnFieldsAndClasses) {
    EXPECT_TRUE(FieldOf("title").Has<CanBeEmpty>());
    EXPECT_FALSE(FieldOf("title").Has<MustBeSet>());
    EXPECT_TRUE(FieldOf("helper").Has<CanBeEmpty>());
    EXPECT_TRUE(FieldOf("helper").Has<MustBeSet>());
    // A field without any Mark call has none, although its class Puppet is marked: class markers
    // do not pass to fields.
    EXPECT_FALSE(FieldOf("count").Has<MustBeSet>());

    EXPECT_TRUE(ClassOf<Puppet>().Has<OnePerScene>());
    EXPECT_TRUE(ClassOf<Dancer>().Has<OnePerScene>()) << "class markers are inherited";
    EXPECT_FALSE(ClassOf<Helper>().Has<OnePerScene>());
}

TEST(Reflection, RequiredComponentsIncludeThoseOfTheBaseClasses) {
    // The plain member holds only what Dancer itself asks for.
    EXPECT_THAT(Names(ClassOf<Dancer>().requiredComponents),
                ElementsAre(ElementsAre("Partner", "Stand")));
    // The class's own group comes first and that of its base Puppet after it, each still a
    // separate group.
    EXPECT_THAT(Names(ClassOf<Dancer>().AllRequiredComponents()),
                ElementsAre(ElementsAre("Partner", "Stand"), ElementsAre("Helper")));
    EXPECT_THAT(Names(ClassOf<Helper>().AllRequiredComponents()), IsEmpty());
}

TEST(Reflection, ClassChain) {
    const ClassInfo& dancer = ClassOf<Dancer>();
    const ClassInfo& puppet = ClassOf<Puppet>();
    const ClassInfo& component = ClassOf<Component>();
    EXPECT_EQ(dancer.base, &puppet);
    EXPECT_EQ(puppet.base, &component);
    // Component ends the chain, so a walk along `base` stops at null there.
    EXPECT_EQ(component.base, nullptr);
    EXPECT_TRUE(dancer.isComponent);

    struct Case {
        const ClassInfo& cls;
        const ClassInfo& other;
        // IsA counts a class as one of its own kind and IsDerivedFrom does not: for dancer against
        // dancer the first is true and the second false. Neither holds from base to derived, nor
        // between classes that share only Component.
        bool isA;
        bool derived;
    };
    const Case cases[] = {
        {dancer, dancer, true, false},
        {dancer, puppet, true, true},
        {dancer, component, true, true},
        {puppet, dancer, false, false},
        {ClassOf<Helper>(), puppet, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cls.IsA(c.other), c.isA) << c.cls.name << " / " << c.other.name;
        EXPECT_EQ(c.cls.IsDerivedFrom(c.other), c.derived) << c.cls.name << " / " << c.other.name;
    }

    // The whole chain's fields, base class first; a field names the class that declares it.
    ASSERT_GE(dancer.allFields.size(), 2u);
    EXPECT_EQ(dancer.allFields[0]->name, "count");
    EXPECT_EQ(dancer.allFields[1]->name, "mood");
    // Puppet's and Dancer's own fields make up the whole list, so Component adds none and no field
    // is listed twice.
    EXPECT_EQ(dancer.allFields.size(), puppet.fields.size() + dancer.fields.size());
    EXPECT_EQ(FieldOf("count").declaringClass, &puppet);
    EXPECT_EQ(FieldOf("mood").declaringClass, &dancer);
}

TEST(Reflection, MethodsByNameWithArguments) {
    World world;
    GameObject& stage = world.CreateObject("stage");
    Dancer& d = stage.AddComponent<Dancer>();
    const ClassInfo& cls = ClassOf<Dancer>();

    struct Case {
        const char* method;
        MethodInfo::Parameter parameter;
        MethodArgument argument;
        // Whether invoke accepts the argument as it is. Nothing is converted at this level: text
        // "3" is refused for an int, the whole number 2 for a float and 1 for a bool, and a
        // missing argument does not stand for an empty reference.
        bool fits;
    };
    const Case cases[] = {
        {"Reset", MethodInfo::Parameter::None, {}, true},
        {"SetCount", MethodInfo::Parameter::Int, 3, true},
        {"SetCount", MethodInfo::Parameter::Int, std::string("3"), false},
        {"Say", MethodInfo::Parameter::Text, std::string("hi"), true},
        {"Scale", MethodInfo::Parameter::Float, 1.5f, true},
        {"Scale", MethodInfo::Parameter::Float, 2, false},
        {"Pick", MethodInfo::Parameter::SceneObject, Ref<GameObject>(&stage), true},
        {"Pick", MethodInfo::Parameter::SceneObject, {}, false},
        {"Show", MethodInfo::Parameter::Bool, false, true},
        {"Show", MethodInfo::Parameter::Bool, 1, false},
    };
    for (const Case& c : cases) {
        const MethodInfo* m = cls.FindMethod(c.method);
        // Stops the test before a null method would be dereferenced on the next lines.
        ASSERT_NE(m, nullptr) << c.method;
        EXPECT_EQ(m->parameter, c.parameter) << c.method;
        EXPECT_EQ(m->invoke(d, c.argument), c.fits) << c.method;
    }
    // Six of the ten cases fit, and six calls are recorded: a refused argument must not reach the
    // method.
    EXPECT_THAT(d.calls, ElementsAre("Reset()", "SetCount(3)", "Say(hi)", "Scale(1.500000)",
                                     "Pick(stage)", "Show(false)"));
    // An inherited method is found through the derived class but still names the class that
    // declared it.
    EXPECT_EQ(cls.FindMethod("Reset")->declaringClass, &ClassOf<Puppet>());
    EXPECT_EQ(cls.FindMethod("Dance"), nullptr);
    EXPECT_EQ(ClassOf<Puppet>().FindMethod("Say"), nullptr)
        << "a base does not see derived methods";
}

TEST(Reflection, MessagesReachTheSubtreeAndPassOverComponentsWithoutTheMethod) {
    // Captures the log for the whole test, so that the last line can require that nothing was
    // written.
    LogCapture log;
    World world;
    // root (Dancer, Helper) -> child (Helper) -> grandchild (Puppet, inactive); other (Puppet).
    GameObject& root = world.CreateObject("root");
    Dancer& rootDancer = root.AddComponent<Dancer>();
    root.AddComponent<Helper>();
    GameObject& child = world.CreateObject("child", &root);
    child.AddComponent<Helper>();
    GameObject& grandchild = world.CreateObject("grandchild", &child);
    // Inactive objects are not left out of a broadcast: this puppet still receives SetCount(2) and
    // Reset.
    grandchild.SetActive(false);
    Puppet& asleep = grandchild.AddComponent<Puppet>();
    Puppet& elsewhere = world.CreateObject("other").AddComponent<Puppet>();

    // The result is the number of calls made. SendMessage stays on the one object, so the
    // grandchild's Puppet is not reached.
    EXPECT_EQ(root.SendMessage("SetCount", 1), 1);
    // The child has no component with SetCount, and the message goes neither up to root nor down
    // to grandchild.
    EXPECT_EQ(child.SendMessage("SetCount", 1), 0);
    // One call for the Dancer on root and one for the Puppet on grandchild. The child between them
    // lacks the method but does not stop the message.
    EXPECT_EQ(root.BroadcastMessage("SetCount", 2), 2);
    EXPECT_EQ(root.BroadcastMessage("Reset"), 2);
    EXPECT_EQ(root.BroadcastMessage("Say", std::string("hi")), 1) << "only the Dancer has Say";
    EXPECT_EQ(root.BroadcastMessage("NoSuchMethod"), 0);

    EXPECT_THAT(rootDancer.calls, ElementsAre("SetCount(1)", "SetCount(2)", "Reset()", "Say(hi)"));
    EXPECT_THAT(asleep.calls, ElementsAre("SetCount(2)", "Reset()"));
    // This puppet has both methods but lies outside root's subtree.
    EXPECT_THAT(elsewhere.calls, IsEmpty());
    EXPECT_THAT(log.Lines(), IsEmpty()) << "objects without the method are passed over silently";
}

TEST(Reflection, MethodCallInvokesWithAnArgument) {
    LogCapture log;
    World world;
    GameObject& stage = world.CreateObject("stage");
    Dancer& d = stage.AddComponent<Dancer>();
    // Typed as the base class Component, yet the methods are looked up in the object's real class,
    // so those of Dancer and Puppet can both be called.
    Ref<Component> target(&d);

    struct Case {
        MethodCall call;
        // The argument handed over at the time of the call. It is used only when the call holds
        // none of its own: {} with 8 gives SetCount(8), while 7 with 8 gives SetCount(7).
        MethodArgument supplied;
        bool ok;
        const char* error;  // a fragment of the logged line, when the call fails
    };
    const Case cases[] = {
        {{target, "SetCount", 7}, {}, true, nullptr},
        {{target, "SetCount", {}}, 8, true, nullptr},
        {{target, "SetCount", 7}, 8, true, nullptr},  // the content's argument wins
        {{target, "Scale", 2}, {}, true, nullptr},    // whole numbers fit a float parameter
        {{target, "Pick", Ref<GameObject>(&stage)}, {}, true, nullptr},
        {{target, "Reset", {}}, {}, true, nullptr},
        {{target, "Show", true}, {}, true, nullptr},
        {{target, "Show", 1},
         {},
         false,
         "Cannot call Show on Dancer of object \"stage\": the argument does not fit"},
        {{target, "Say", 3},
         {},
         false,
         "Cannot call Say on Dancer of object \"stage\": the argument does not fit"},
        {{target, "Dance", {}},
         {},
         false,
         "Cannot call Dance on Dancer of object \"stage\": there is no such method"},
        {{Ref<Component>(), "Reset", {}}, {}, false, "Cannot call Reset: its target is missing"},
    };
    for (const Case& c : cases) {
        // Empties the log between cases, so that each one is checked against its own errors and
        // not those of earlier rows.
        log.Clear();
        EXPECT_EQ(c.call.Invoke(c.supplied), c.ok) << c.call.method;
        if (c.error != nullptr) {
            // A failing call returns false and logs exactly one error.
            EXPECT_THAT(log.Errors(), ElementsAre(c.error));
        } else {
            EXPECT_THAT(log.Errors(), IsEmpty()) << c.call.method;
        }
    }
    // The seven calls that succeed, in table order; the four failing ones leave no trace. The 2
    // given to Scale arrives as 2.000000, a conversion that MethodInfo::invoke by itself refuses.
    EXPECT_THAT(d.calls, ElementsAre("SetCount(7)", "SetCount(8)", "SetCount(7)", "Scale(2.000000)",
                                     "Pick(stage)", "Reset()", "Show(true)"));
}

namespace {
class Keeper : public Component {
public:
    // Starts at a value other than zero, so that restoring the start value can be told apart from
    // merely clearing the variable.
    inline static int32_t state = -1;
    // Shows that a static which is not a plain number is restored too. Left alone, it would carry
    // a reference from one run's World into the next.
    inline static Ref<GameObject> cached;
    static void Reflect(ClassBuilder<Keeper>& c) {
        c.Name("Keeper").Base<Component>();
        c.StaticField<&Keeper::state>("state");
        c.StaticField<&Keeper::cached>("cached");
    }
};
}  // namespace

TEST(Reflection, StaticFieldsGoBackToTheirProgramStartValuesForTheNextRun) {
    // Must come before any static is changed in this test. Dancer is not used as a component here,
    // so this call is what makes sure its static fields are known to the restore.
    ClassOf<Dancer>();  // described, as registering the class does at start-up
    World world;
    world.CreateObject("keeper").AddComponent<Keeper>();
    Keeper::state = 2;
    Keeper::cached = Ref<GameObject>(&world.CreateObject("kept"));
    RestoreStaticFieldsToProgramStart();
    // The World is still open and the keeper still exists: the restore acts on the static
    // variables and does not depend on the objects being gone.
    EXPECT_EQ(Keeper::state, -1);
    EXPECT_EQ(Keeper::cached, Ref<GameObject>());
    Dancer::instances = 7;  // every reflected class, not only the last one
    // A second restore works like the first, so the start values are kept and not used up.
    RestoreStaticFieldsToProgramStart();
    EXPECT_EQ(Dancer::instances, 0);
}
