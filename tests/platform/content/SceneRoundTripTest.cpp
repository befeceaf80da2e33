/*
 * Puts small JSON scene and template files and an image into a content folder, loads them into a
 * live world and checks the resulting objects, then writes those objects back to text and loads
 * that in turn. In the RoundTrip tests SetUp prepares the files, a test loads a scene,
 * ExpectMainScene checks the live result and WriteScene turns the roots back into JSON. The
 * ContentWriter tests start from objects made in code instead: one pins the exact layout, the
 * other sends awkward texts through writer and loader.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "platform/content/ContentWriter.h"

using namespace platform;
using namespace platform::content_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The ids are what references from other files name: 1 is the root, 2 its Counter and 3 the child
// Brim. Changing one here breaks the "ref" values 2 and 3 in kMainScene.
constexpr std::string_view kHatTemplate = R"({
  "format": 1,
  "objects": [
    {
      "id": 1, "name": "Hat",
      "components": [{"id": 2, "class": "Counter", "fields": {"count": 5}}],
      "children": [{"id": 3, "name": "Brim"}]
    }
  ]
})";

// Objects and components with internal references (one pointing forward in the file), a
// template reference, asset references and a button binding.
constexpr std::string_view kMainScene = R"({
  "format": 1,
  "objects": [
    {
      "id": 10, "name": "Doll", "tag": "Player", "active": true,
      "position": [1, 2.5, 0], "rotation": 90, "scale": [2, 2, 1],
      "components": [
        {
          "id": 11, "class": "Holder",
          "fields": {
            "amount": 42, "speed": 0.1, "precise": 0.125, "flag": true, "mood": 1,
            "text": "hello", "offset": [0.5, -0.5], "tint": [1, 0, 0, 0.5],
            "numbers": [1, 2, 3], "weights": [0.25, 0.75],
            "target": {"ref": 20},
            "counter": {"ref": 21},
            "targets": [{"ref": 10}, null, {"template": "Items/hat", "ref": 3}],
            "sprite": {"asset": "Sprites/face"},
            "texture": {"asset": "Sprites/face"},
            "anyAsset": {"asset": "Sprites/face", "class": "Sprite"},
            "onPress": {"target": {"ref": 21}, "method": "Add", "argument": 3}
          }
        }
      ],
      "children": [{"id": 12, "name": "Hidden", "active": false, "rotation": [0, 1, 0, 0]}]
    },
    {
      "id": 20, "name": "Button",
      "components": [{"id": 21, "class": "Counter", "enabled": false, "fields": {"label": "clicks"}}]
    },
    {
      "id": 30, "name": "Wardrobe",
      "components": [
        {
          "id": 31, "class": "Holder",
          "fields": {"target": {"template": "Items/hat"}, "counter": {"template": "Items/hat", "ref": 2}}
        }
      ]
    }
  ]
})";

// GoogleTest makes a new fixture, and so a new rig, for each test. SetUp loads nothing itself, so
// a test can attach its LogCapture before the first load.
struct RoundTrip : ::testing::Test {
    ContentRig rig;

    void SetUp() override {
        rig.content.Template("Items/hat", kHatTemplate);
        rig.content.Scene("Main", kMainScene);
        rig.content.Png("Sprites/face", 4, 2);
    }

    // Saves the live roots in the order the world lists them. The tests rely on file ids such as
    // 21 and asset keys such as Sprites/face coming back, which is why the loader's index and the
    // resources are passed in. The loop is needed because a vector of pointers does not convert to
    // a vector of pointers to const.
    std::string WriteScene() {
        std::vector<const GameObject*> roots;
        for (GameObject* r : rig.world.RootObjects()) {
            roots.push_back(r);
        }
        ContentWriter writer(&rig.loader.Index(), &rig.resources);
        return writer.WriteText(roots);
    }

    // Everything kMainScene says, checked on the live objects.
    void ExpectMainScene() {
        // A failed ASSERT returns from this helper alone, so the calling test runs on after it.
        // The count comes first because the next lines index roots 0 to 2.
        std::vector<GameObject*> roots = rig.world.RootObjects();
        ASSERT_EQ(roots.size(), 3u);
        GameObject& doll = *roots[0];
        GameObject& button = *roots[1];
        GameObject& wardrobe = *roots[2];
        EXPECT_EQ(doll.GetName(), "Doll");
        EXPECT_EQ(button.GetName(), "Button");
        EXPECT_EQ(wardrobe.GetName(), "Wardrobe");

        EXPECT_EQ(doll.GetTag(), "Player");
        const Transform& t = doll.GetTransform();
        EXPECT_EQ(t.GetLocalPosition(), glm::vec3(1.0f, 2.5f, 0.0f));
        // Rotation 90 is in degrees about z: the x axis (1, 0, 0) must land on (0, 1, 0). The turn
        // involves rounding, hence a tolerance here where position and scale are compared exactly.
        glm::vec3 turned = t.GetLocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
        EXPECT_NEAR(turned.x, 0.0f, 1e-5f);
        EXPECT_NEAR(turned.y, 1.0f, 1e-5f);
        EXPECT_EQ(t.GetLocalScale(), glm::vec3(2.0f, 2.0f, 1.0f));
        ASSERT_EQ(doll.ChildCount(), 1u);
        GameObject& hidden = *doll.GetChild(0);
        EXPECT_EQ(hidden.GetName(), "Hidden");
        EXPECT_FALSE(hidden.IsActiveSelf());
        // The file gives this rotation as four numbers, [0, 1, 0, 0], which are the quaternion's
        // parts rather than an angle; the second is y.
        EXPECT_FLOAT_EQ(hidden.GetTransform().GetLocalRotation().y, 1.0f);

        const Holder* h = doll.GetComponent<Holder>();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->amount, 42);
        EXPECT_FLOAT_EQ(h->speed, 0.1f);
        EXPECT_DOUBLE_EQ(h->precise, 0.125);
        EXPECT_TRUE(h->flag);
        EXPECT_EQ(h->mood, Mood::Busy);
        EXPECT_EQ(h->text, "hello");
        EXPECT_EQ(h->offset, glm::vec2(0.5f, -0.5f));
        EXPECT_EQ(h->tint, (Color{1.0f, 0.0f, 0.0f, 0.5f}));
        EXPECT_THAT(h->numbers, ElementsAre(1, 2, 3));
        EXPECT_THAT(h->weights, ElementsAre(0.25f, 0.75f));

        // Internal references, the first one to an object later in the file; it was set
        // before Awake ran.
        EXPECT_EQ(h->target.Get(), &button);
        EXPECT_EQ(h->targetNameAtAwake, "Button");
        const Counter* clicks = button.GetComponent<Counter>();
        ASSERT_NE(clicks, nullptr);
        EXPECT_EQ(h->counter.Get(), clicks);
        EXPECT_FALSE(clicks->IsEnabled());
        EXPECT_EQ(clicks->label, "clicks");

        // A template, its root and objects inside it by id.
        GameObject* hat = rig.loader.LoadTemplate("Items/hat").Get();
        // The scene's references have already loaded this template. LoadTemplate must hand out
        // that same tree, or the pointer comparisons below would fail.
        ASSERT_NE(hat, nullptr);
        ASSERT_EQ(h->targets.size(), 3u);
        // Ref 10 is the very object that carries this Holder. The null entry must stay as an empty
        // element, or the template reference would slide from place 2 to place 1.
        EXPECT_EQ(h->targets[0].Get(), &doll);
        EXPECT_EQ(h->targets[1].Get(), nullptr);
        EXPECT_EQ(h->targets[2].Get(), hat->GetChild(0));
        const Holder* w = wardrobe.GetComponent<Holder>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->target.Get(), hat);
        EXPECT_TRUE(hat->IsTemplate());
        EXPECT_EQ(w->counter.Get(), hat->GetComponent<Counter>());
        EXPECT_EQ(hat->GetComponent<Counter>()->count, 5);

        // Assets by resource key: the sprite shows the texture of the same key.
        ASSERT_NE(h->sprite.Get(), nullptr);
        EXPECT_EQ(h->sprite->texture.Get(), h->texture.Get());
        EXPECT_EQ(h->anyAsset.Get(), h->sprite.Get());
        EXPECT_EQ(h->texture->GetWidth(), 4);
    }
};

TEST_F(RoundTrip, ASceneIsBuiltAsWritten) {
    LogCapture log;
    ASSERT_TRUE(rig.loader.LoadScene("Main"));
    EXPECT_THAT(log.Errors(), IsEmpty());
    ExpectMainScene();
}

// The scene saves only the Counter's label, so its count starts at 0; the binding passes 3, and
// two calls give 6. The Counter is disabled in the file, which does not stop Invoke.
TEST_F(RoundTrip, AButtonBindingCallsTheMethodWithItsArgument) {
    ASSERT_TRUE(rig.loader.LoadScene("Main"));
    const Holder* h = rig.Root("Doll")->GetComponent<Holder>();
    const Counter* clicks = rig.Root("Button")->GetComponent<Counter>();
    EXPECT_TRUE(h->onPress.Invoke());
    EXPECT_TRUE(h->onPress.Invoke());
    EXPECT_EQ(clicks->count, 6);
}

TEST_F(RoundTrip, WritingAndReadingAgainGivesTheSameSceneAndText) {
    ASSERT_TRUE(rig.loader.LoadScene("Main"));
    const std::string written = WriteScene();
    // Ids from the file are kept; references name ids, templates and resource keys.
    EXPECT_THAT(written, HasSubstr(R"("id": 21)"));
    EXPECT_THAT(written, HasSubstr(R"("target": {"ref": 20})"));
    EXPECT_THAT(written, HasSubstr(R"({"template": "Items/hat", "ref": 3})"));
    EXPECT_THAT(written, HasSubstr(R"("target": {"template": "Items/hat"})"));
    EXPECT_THAT(written, HasSubstr(R"("sprite": {"asset": "Sprites/face"})"));
    EXPECT_THAT(written, HasSubstr(R"("anyAsset": {"asset": "Sprites/face", "class": "Sprite"})"));
    // The comma pins the end of the number: the float 0.1 widened to a double would print as
    // 0.10000000149 and fail here.
    EXPECT_THAT(written, HasSubstr(R"("speed": 0.1,)"));

    // The first set of objects goes before the copy is loaded, since ExpectMainScene and
    // WriteScene look at the roots of the whole world and exactly three are expected.
    for (GameObject* root : rig.world.RootObjects()) {
        rig.world.Destroy(*root);
    }
    // The step releases the destroyed objects, so the roots listed later come from the copy alone.
    rig.world.Step();
    rig.content.Scene("Copy", written);
    LogCapture log;
    ASSERT_TRUE(rig.loader.LoadScene("Copy"));
    EXPECT_THAT(log.Errors(), IsEmpty());
    ExpectMainScene();
    // Equal text also covers what ExpectMainScene leaves out, such as the ids and the method name
    // in the button binding.
    EXPECT_EQ(WriteScene(), written);
}

TEST_F(RoundTrip, TheSceneLoaderReplacesTheSceneButNotSurvivors) {
    rig.world.SetSceneLoader(rig.loader.SceneLoader());
    GameObject& keeper = rig.world.CreateObject("Keeper");
    rig.world.DontDestroyOnLoad(keeper);
    ASSERT_TRUE(rig.world.LoadSceneNow("Main"));
    // Loading the same scene twice shows the replacement: if the first set stayed, Doll, Button
    // and Wardrobe would be listed twice. Keeper survives both loads.
    ASSERT_TRUE(rig.world.LoadSceneNow("Main"));
    std::vector<std::string> names;
    for (GameObject* root : rig.world.RootObjects()) {
        names.push_back(root->GetName());
    }
    EXPECT_THAT(names, ElementsAre("Keeper", "Doll", "Button", "Wardrobe"));

    LogCapture log;
    EXPECT_FALSE(rig.world.LoadSceneNow("Nowhere"));
    EXPECT_THAT(
        log.Errors(),
        ElementsAre(R"(Cannot load scene "Nowhere": there is no file Scenes/Nowhere.json)"));
}

// The writer's layout, pinned: keys in a fixed order, fresh ids for objects no file gave an
// id, short plain arrays on one line.
TEST(ContentWriter, WritesKeysInAFixedOrder) {
    // Ids are handed out from 1 in the order of writing, an object before its components and those
    // before its children: Root 1, Counter 2, Child 3, Holder 4.
    World world;
    GameObject& root = world.CreateObject("Root");
    root.GetTransform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    Counter& counter = root.AddComponent<Counter>();
    counter.count = 2;
    GameObject& child = world.CreateObject("Child", &root);
    child.SetTag("hair");
    // A turn about z is saved as one number in degrees, so this must come out as -30.0 in spite of
    // the trip through radians and a quaternion.
    child.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 0, 1)));
    Holder& holder = child.AddComponent<Holder>();
    holder.SetEnabled(false);
    holder.target = Ref<GameObject>(&root);
    holder.counter = Ref<Counter>(&counter);
    // The empty argument leaves no "argument" key in the saved binding, as the last field of the
    // expected text shows.
    holder.onPress = MethodCall{Ref<Component>(&counter), "Bump", {}};

    // Without an index there are no file ids to keep, so numbering starts fresh. The Holder's
    // asset references are empty and are written as null.
    ContentWriter writer(nullptr, nullptr);
    const std::string text = writer.WriteText({&root});
    // Values this test never sets are written too: amount 7, speed 1.5 and text "default" are the
    // Holder's initial ones. The Counter's few fields share a line, while the Holder's get a line
    // each.
    const std::string expected = R"({
  "format": 1,
  "objects": [
    {
      "id": 1,
      "name": "Root",
      "tag": "Untagged",
      "active": true,
      "position": [0.5, 0.0, 0.0],
      "rotation": 0.0,
      "scale": [1.0, 1.0, 1.0],
      "components": [
        {
          "id": 2,
          "class": "Counter",
          "enabled": true,
          "fields": {"count": 2, "label": ""}
        }
      ],
      "children": [
        {
          "id": 3,
          "name": "Child",
          "tag": "hair",
          "active": true,
          "position": [0.0, 0.0, 0.0],
          "rotation": -30.0,
          "scale": [1.0, 1.0, 1.0],
          "components": [
            {
              "id": 4,
              "class": "Holder",
              "enabled": false,
              "fields": {
                "amount": 7,
                "speed": 1.5,
                "precise": 0.25,
                "flag": false,
                "mood": 0,
                "text": "default",
                "offset": [0.0, 0.0],
                "tint": [1.0, 1.0, 1.0, 1.0],
                "numbers": [],
                "weights": [],
                "target": {"ref": 1},
                "counter": {"ref": 2},
                "targets": [],
                "sprite": null,
                "texture": null,
                "anyAsset": null,
                "onPress": {"target": {"ref": 2}, "method": "Bump"}
              }
            }
          ],
          "children": []
        }
      ]
    }
  ]
}
)";
    EXPECT_EQ(text, expected);
}

// Texts go through the writer's own escaping; they must read back as they were.
TEST(ContentWriter, TextsReadBackAsTheyWere) {
    const std::string names[] = {"Say \"hi\"", "back\\slash", "line\nbreak\ttab\x01",
                                 "caf\u00e9 \u2764", ""};
    ContentRig rig;
    std::vector<const GameObject*> roots;
    for (const std::string& name : names) {
        GameObject& o = rig.world.CreateObject(name);
        o.AddComponent<Counter>().label = name;
        roots.push_back(&o);
    }
    // The byte ff cannot occur in UTF-8. The space after it matters, since a hex escape runs on as
    // long as hex digits follow and b is one.
    GameObject& broken = rig.world.CreateObject("bad \xff byte");
    roots.push_back(&broken);
    rig.content.Scene("Texts", ContentWriter(nullptr, nullptr).WriteText(roots));
    // The writer takes pointers to const, so the list holds those; the objects themselves were
    // made non-const, which makes the cast valid for Destroy.
    for (const GameObject* o : roots) {
        rig.world.Destroy(*const_cast<GameObject*>(o));
    }
    rig.world.Step();

    LogCapture log;
    ASSERT_TRUE(rig.loader.LoadScene("Texts"));
    EXPECT_THAT(log.Errors(), IsEmpty());
    std::vector<GameObject*> loaded = rig.world.RootObjects();
    ASSERT_EQ(loaded.size(), std::size(names) + 1);
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(loaded[i]->GetName(), names[i]);
        EXPECT_EQ(loaded[i]->GetComponent<Counter>()->label, names[i]);
    }
    // Invalid UTF-8 cannot be written as it is; it comes back as the replacement character.
    EXPECT_EQ(loaded.back()->GetName(), "bad \xef\xbf\xbd byte");
}

}  // namespace
