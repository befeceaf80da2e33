/*
 * Checks what Instantiate copies from an object tree and when the copy wakes up. Trees are built
 * detached and handed to KeepAsTemplate, except in the last test, which copies a live scene
 * object. Recorder writes lifecycle calls to a journal that a test reads and clears with Take,
 * Outfit shows which saving options let a field through, and Linker shows which references move to
 * the copy. Where a test uses a JournalScope, it is declared before the world and so outlives it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "Recorder.h"
#include "platform/core/MethodCall.h"

using namespace platform;
using platform::testing::JournalScope;
using platform::testing::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Fields with every saving option, set to distinct values on the original.
class Outfit : public Component {
public:
    // The numbers start at 0 and the original gets 1 to 6, so a 0 in a copy means the field was
    // skipped.
    int32_t saved = 0;
    int32_t hidden = 0;
    int32_t savedPrivate = 0;
    int32_t notSaved = 0;
    int32_t privateField = 0;
    int32_t protectedField = 0;
    std::string text;
    std::vector<int32_t> sizes;
    glm::vec3 offset{0.0f};
    Color tint = Color::White();
    bool worn = false;

    // The members are all public in C++; the options given here decide. Plain, Hidden and
    // SavedPrivate fields are copied, while NotSaved, Private and Protected ones keep their
    // defaults in the copy.
    static void Reflect(ClassBuilder<Outfit>& c) {
        c.Name("Outfit").Base<Component>();
        c.Field<&Outfit::saved>("saved");
        c.Field<&Outfit::hidden>("hidden").Hidden();
        c.Field<&Outfit::savedPrivate>("savedPrivate").SavedPrivate();
        c.Field<&Outfit::notSaved>("notSaved").NotSaved();
        c.Field<&Outfit::privateField>("privateField").Private();
        c.Field<&Outfit::protectedField>("protectedField").Protected();
        c.Field<&Outfit::text>("text");
        c.Field<&Outfit::sizes>("sizes");
        c.Field<&Outfit::offset>("offset");
        c.Field<&Outfit::tint>("tint");
        c.Field<&Outfit::worn>("worn");
    }
};

// References of every shape, and what Awake saw of them.
class Linker : public Component {
public:
    Ref<GameObject> object;
    Ref<Recorder> recorder;
    Ref<GameObject> outside;
    std::vector<Ref<GameObject>> objects;
    MethodCall onPress;
    // Left out of Reflect because it is a result, not a saved field; the copy's own Awake fills it
    // in.
    GameObject* objectSeenInAwake = nullptr;

    void Awake() override { objectSeenInAwake = object.Get(); }

    static void Reflect(ClassBuilder<Linker>& c) {
        c.Name("Linker").Base<Component>();
        c.Field<&Linker::object>("object");
        c.Field<&Linker::recorder>("recorder");
        c.Field<&Linker::outside>("outside");
        c.Field<&Linker::objects>("objects");
        c.Field<&Linker::onPress>("onPress");
    }
};

// The tree as "name(child,child(grandchild))"; an object inactive itself is written "-name".
std::string Shape(const GameObject& o) {
    // The minus follows the object's own flag, so the children of an inactive object carry none on
    // its account.
    std::string out = (o.IsActiveSelf() ? "" : "-") + o.GetName();
    std::vector<GameObject*> children = o.Children();
    if (!children.empty()) {
        out += "(";
        for (size_t i = 0; i < children.size(); ++i) {
            out += (i ? "," : "") + Shape(*children[i]);
        }
        out += ")";
    }
    return out;
}

// doll -> body, hat -> (feather, ribbon), shoes; kept as a template.
struct DollTemplate {
    GameObject* doll;
    GameObject* body;
    GameObject* hat;
    GameObject* feather;

    explicit DollTemplate(World& world) {
        doll = &world.CreateDetached("doll");
        body = &world.CreateDetached("body", doll);
        hat = &world.CreateDetached("hat", doll);
        feather = &world.CreateDetached("feather", hat);
        world.CreateDetached("ribbon", hat);
        world.CreateDetached("shoes", doll);
        // Three of the six objects get a Recorder, so hat, ribbon and shoes do not appear in the
        // journal.
        for (GameObject* o : {doll, body, feather}) {
            o->AddComponent<Recorder>();
        }
        world.KeepAsTemplate(*doll);
    }
};

}  // namespace

TEST(Templates, AreNeverWokenUpdatedOrFound) {
    JournalScope j;
    World world;
    DollTemplate t(world);
    // Two steps, so that a Start in the first and an Update in either would have had a chance to
    // show.
    world.Step();
    world.Step();

    EXPECT_THAT(j.Take(), IsEmpty());
    EXPECT_EQ(world.Find("doll"), nullptr);
    EXPECT_EQ(world.Find("feather"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_THAT(world.RootObjects(), IsEmpty());
    EXPECT_THAT(world.Templates(), ElementsAre(t.doll));
    EXPECT_TRUE(t.doll->IsTemplate());
    EXPECT_TRUE(Ref<GameObject>(t.feather)) << "templates can be referred to";
}

TEST(Templates, CopyIsACloneThatWakesInsideTheCall) {
    JournalScope j;
    World world;
    DollTemplate t(world);

    GameObject& copy = world.Instantiate(*t.doll);

    // Objects wake from the root down, in child order, and one object gets both Awake and OnEnable
    // before the next gets its Awake. The root alone has (Clone) added to its name.
    EXPECT_THAT(j.Take(), ElementsAre("doll(Clone).Awake", "doll(Clone).OnEnable", "body.Awake",
                                      "body.OnEnable", "feather.Awake", "feather.OnEnable"));
    EXPECT_EQ(Shape(copy), "doll(Clone)(body,hat(feather,ribbon),shoes)");
    EXPECT_EQ(world.Find("doll(Clone)"), &copy);
    EXPECT_NE(copy.GetChild(0), t.body);
    EXPECT_FALSE(copy.IsTemplate());

    // The step goes phase by phase, not object by object: Start for the three Recorders, then
    // Update, LateUpdate and OnGUI, in tree order each time.
    world.Step();
    EXPECT_THAT(
        j.Take(),
        ElementsAre("doll(Clone).Start", "body.Start", "feather.Start", "doll(Clone).Update",
                    "body.Update", "feather.Update", "doll(Clone).LateUpdate", "body.LateUpdate",
                    "feather.LateUpdate", "doll(Clone).OnGUI", "body.OnGUI", "feather.OnGUI"));
    EXPECT_EQ(Shape(*t.doll), "doll(body,hat(feather,ribbon),shoes)") << "the template is intact";
}

TEST(Templates, CopyKeepsActiveFlagsEnabledFlagsAndPlacement) {
    JournalScope j;
    World world;
    GameObject& root = world.CreateDetached("root");
    root.GetTransform().SetLocalPosition({1, 2, 3});
    root.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& asleep = world.CreateDetached("asleep", &root);
    asleep.SetActive(false);
    asleep.AddComponent<Recorder>();
    GameObject& off = world.CreateDetached("off", &root);
    off.AddComponent<Recorder>().SetEnabled(false);
    world.KeepAsTemplate(root);

    GameObject& copy = world.Instantiate(root);

    // An inactive object gets neither call, so asleep is silent. A disabled component on an active
    // object still gets Awake but no OnEnable.
    EXPECT_THAT(j.Take(), ElementsAre("off.Awake"));
    EXPECT_EQ(Shape(copy), "root(Clone)(-asleep,off)");
    EXPECT_FALSE(copy.GetChild(1)->GetComponent<Recorder>()->IsEnabled());
    // The template's root has no parent, so its local placement is taken over as it stands.
    EXPECT_EQ(copy.GetTransform().GetLocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copy.GetTransform().GetLocalScale(), glm::vec3(2, 2, 2));
}

TEST(Templates, CopyTakesSavedFieldsOnly) {
    World world;
    GameObject& original = world.CreateDetached("item");
    Outfit& from = original.AddComponent<Outfit>();
    from.saved = 1;
    from.hidden = 2;
    from.savedPrivate = 3;
    from.notSaved = 4;
    from.privateField = 5;
    from.protectedField = 6;
    from.text = "silk";
    from.sizes = {36, 38};
    from.offset = {0.5f, -1.0f, 2.0f};
    from.tint = Color{0.25f, 0.5f, 0.75f, 1.0f};
    from.worn = true;
    world.KeepAsTemplate(original);

    const Outfit& to = *world.Instantiate(original).GetComponent<Outfit>();

    struct Case {
        int32_t Outfit::*field;
        const char* name;
        bool copied;
    };
    const Case cases[] = {
        {&Outfit::saved, "public", true},
        {&Outfit::hidden, "hidden from the designer", true},
        {&Outfit::savedPrivate, "private but saved", true},
        {&Outfit::notSaved, "not saved", false},
        {&Outfit::privateField, "private", false},
        {&Outfit::protectedField, "protected", false},
    };
    for (const Case& c : cases) {
        // The dot binds tighter than .*, so c.field is read first and then applied to the object.
        // Skipped fields must show the default 0, not the original's value.
        EXPECT_EQ(to.*c.field, c.copied ? from.*c.field : 0) << c.name;
    }
    EXPECT_EQ(to.text, "silk");
    EXPECT_THAT(to.sizes, ElementsAre(36, 38));
    EXPECT_EQ(to.offset, from.offset);
    EXPECT_EQ(to.tint, from.tint);
    EXPECT_TRUE(to.worn);
}

TEST(Templates, ReferencesIntoTheCopiedTreeAreRemappedAndOthersKept) {
    World world;
    GameObject& stage = world.CreateObject("stage");
    GameObject& doll = world.CreateDetached("doll");
    GameObject& body = world.CreateDetached("body", &doll);
    GameObject& hat = world.CreateDetached("hat", &doll);
    GameObject& feather = world.CreateDetached("feather", &hat);
    Recorder& featherRecorder = feather.AddComponent<Recorder>();
    Linker& links = body.AddComponent<Linker>();
    links.object = Ref<GameObject>(&hat);
    links.recorder = Ref<Recorder>(&featherRecorder);
    links.outside = Ref<GameObject>(&stage);
    // The list mixes targets inside the tree, outside it and none at all: doll and feather move to
    // the copy, stage stays, the empty entry stays empty, and the order is kept.
    links.objects = {Ref<GameObject>(&doll), Ref<GameObject>(&stage), Ref<GameObject>(),
                     Ref<GameObject>(&feather)};
    // The target component and the argument both lie inside the tree, so both have to move to the
    // copy.
    links.onPress = {Ref<Component>(&featherRecorder), "Press", Ref<GameObject>(&hat)};
    world.KeepAsTemplate(doll);

    GameObject& copy = world.Instantiate(doll);
    GameObject* copyHat = copy.FindChild("hat");
    ASSERT_NE(copyHat, nullptr);
    GameObject* copyFeather = copyHat->FindChild("feather");
    ASSERT_NE(copyFeather, nullptr);
    const Linker& copied = *copy.FindChild("body")->GetComponent<Linker>();

    EXPECT_EQ(copied.object.Get(), copyHat);
    EXPECT_EQ(copied.recorder.Get(), copyFeather->GetComponent<Recorder>());
    EXPECT_EQ(copied.outside.Get(), &stage);
    EXPECT_THAT(copied.objects, ElementsAre(Ref<GameObject>(&copy), Ref<GameObject>(&stage),
                                            Ref<GameObject>(), Ref<GameObject>(copyFeather)));
    EXPECT_EQ(copied.onPress.target.Get(), copyFeather->GetComponent<Recorder>());
    EXPECT_EQ(copied.onPress.method, "Press");
    EXPECT_EQ(std::get<Ref<GameObject>>(copied.onPress.argument).Get(), copyHat);
    EXPECT_EQ(copied.objectSeenInAwake, copyHat) << "fields are set before the first Awake";
    EXPECT_EQ(links.object.Get(), &hat) << "the template keeps its own references";
}

TEST(Templates, CopyingASceneObjectPlacesARootCopyWhereTheOriginalIs) {
    JournalScope j;
    World world;
    GameObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({5, 0, 0});
    parent.GetTransform().SetLocalRotation(
        glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1)));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = world.CreateObject("child", &parent);
    child.GetTransform().SetLocalPosition({1, 0, 0});
    Outfit& outfit = child.AddComponent<Outfit>();
    outfit.saved = 9;
    outfit.notSaved = 9;  // state of the running original, not part of a copy
    child.AddComponent<Recorder>();
    GameObject& below = world.CreateObject("below", &child);
    Linker& links = below.AddComponent<Linker>();
    links.object = Ref<GameObject>(&child);
    links.outside = Ref<GameObject>(&parent);
    // Live objects wake without a step, so the journal is emptied here to leave the copy's calls
    // alone in it.
    j.Take();

    GameObject& copy = world.Instantiate(child);

    EXPECT_THAT(j.Take(), ElementsAre("child(Clone).Awake", "child(Clone).OnEnable"));
    // With no parent above it, the copy has to carry the original's world position, rotation and
    // scale itself.
    EXPECT_EQ(copy.GetParent(), nullptr);
    EXPECT_EQ(world.RootObjects().back(), &copy);
    const glm::vec3 where = child.GetTransform().GetPosition();
    EXPECT_NEAR(glm::distance(copy.GetTransform().GetPosition(), where), 0.0f, 1e-5f);
    // By hand: the child's (1, 0, 0) doubled by the parent's scale is (2, 0, 0), turned by 90
    // degrees about z is (0, 2, 0), and moved by (5, 0, 0) is (5, 2, 0).
    EXPECT_NEAR(glm::distance(where, glm::vec3(5, 2, 0)), 0.0f, 1e-5f);
    // For unit quaternions a dot product of 1 means the same rotation.
    EXPECT_NEAR(glm::dot(copy.GetTransform().GetRotation(), child.GetTransform().GetRotation()),
                1.0f, 1e-5f);
    // The child's own scale was never set; the 2 comes from the parent, which the copy does not
    // have.
    EXPECT_EQ(copy.GetTransform().GetLossyScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(copy.GetComponent<Outfit>()->saved, 9);
    EXPECT_EQ(copy.GetComponent<Outfit>()->notSaved, 0);
    const Linker& copied = *copy.FindChild("below")->GetComponent<Linker>();
    // The reference to child points inside the copied tree and moves to the copy. The parent is
    // outside it, so that reference still names the original parent.
    EXPECT_EQ(copied.object.Get(), &copy);
    EXPECT_EQ(copied.outside.Get(), &parent);
    EXPECT_EQ(child.GetParent(), &parent) << "the original stays where it was";
    EXPECT_EQ(parent.ChildCount(), 1u);
}
