/*
 * Builds a small world in code, dumps it and checks the resulting JSON: the object tree, the
 * reflected fields, references, handles and the header values. The fixture makes the same scene
 * for each test, and a probe component on its first root object holds one field for each case the
 * dump tells apart. Most tests write the dump to a file and parse it back, so the file text is
 * covered too. Expected handles are computed from the live objects and never written as constants.
 */
#include "app/SceneDump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "platform/assets/Sprite.h"
#include "platform/content/ContentIndex.h"
#include "platform/content/ImageLoaders.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/World.h"

namespace app {
namespace {

using nlohmann::json;

// Fields of every kind of declaration the dump must show.
class Probe : public platform::Component {
public:
    // The initial values are the ones the tests expect back, so changing one here means changing
    // its expectation too.
    int32_t count = 3;
    std::vector<float> weights{0.1f, 2.0f};
    platform::Ref<platform::GameObject> target;
    platform::Ref<platform::Component> partner;
    platform::Ref<platform::Sprite> loaded;
    platform::Ref<platform::Sprite> made;
    platform::Ref<platform::GameObject> hat;
    std::vector<platform::Ref<platform::GameObject>> gone;
    static int32_t madeCount;

    // The flags set here decide the marks in the dump: a plain field comes out public and saved,
    // Private with NotSaved as private and unsaved, SavedPrivate with Hidden as private, saved and
    // hidden.
    static void Reflect(platform::ClassBuilder<Probe>& c) {
        c.Name("Probe").Base<platform::Component>();
        c.Field<&Probe::count>("count");
        c.Field<&Probe::weights>("weights");
        c.Field<&Probe::target>("target");
        c.Field<&Probe::partner>("partner");
        c.Field<&Probe::loaded>("loaded");
        c.Field<&Probe::made>("made");
        c.Field<&Probe::hat>("hat");
        c.Field<&Probe::gone>("gone");
        c.Field<&Probe::secret_>("secret").Private().NotSaved();
        c.Field<&Probe::note_>("note").SavedPrivate().Hidden();
        c.StaticField<&Probe::madeCount>("madeCount");
    }

private:
    float secret_ = 0.5f;
    std::string note_ = "kept";
};
// Shared by all probes and written by no test, so it is 7 whatever order the tests run in.
int32_t Probe::madeCount = 7;

// Has no fields of its own. It is referenced through a Ref to the base Component, which shows that
// the dump names the actual class, "Partner", and not the declared one.
class Partner : public platform::Component {
public:
    static void Reflect(platform::ClassBuilder<Partner>& c) {
        c.Name("Partner").Base<platform::Component>();
    }
};

// The scene is Root > Arm > Hand, with Hand inactive, then Second as another root. Hat > Feather
// is kept as a template outside the scene, and Doomed is destroyed before any test body runs.
class SceneDumpTest : public ::testing::Test {
protected:
    SceneDumpTest() {
        platform::RegisterImageLoaders(resources);
        root = &world.CreateObject("Root");
        root->SetTag("Player");
        root->GetTransform().SetLocalPosition({1, 2, 0});
        arm = &world.CreateObject("Arm", root);
        arm->GetTransform().SetLocalPosition({3, 0, 0});
        hand = &world.CreateObject("Hand", arm);
        hand->SetActive(false);
        partner = &hand->AddComponent<Partner>();
        world.CreateObject("Second");

        platform::GameObject& hatRoot = world.CreateDetached("Hat");
        platform::GameObject& feather = world.CreateDetached("Feather", &hatRoot);
        world.KeepAsTemplate(hatRoot);
        // The reference goes to the child, not to the template's root, so the dump has to climb to
        // Hat to find the recorded name and still give the path "Hat/Feather".
        hatObject = &feather;
        index.Record(hatRoot, "Items/Hat", 1, true);

        probe = &root->AddComponent<Probe>();
        probe->target = platform::Ref<platform::GameObject>(hand);
        probe->partner = platform::Ref<platform::Component>(partner);
        // One sprite comes from the store and so has a key to be named by; the next is made in the
        // world and has only its class and name.
        probe->loaded = resources.Load<platform::Sprite>("Sprites/dot");
        probe->made =
            platform::Ref<platform::Sprite>(&world.CreateAsset<platform::Sprite>("drawn"));
        probe->hat = platform::Ref<platform::GameObject>(hatObject);
        platform::GameObject& doomed = world.CreateObject("Doomed");
        // Doomed is referenced first and destroyed afterwards, so the list holds one reference
        // that has gone stale beside one that still resolves.
        probe->gone = {platform::Ref<platform::GameObject>(&doomed),
                       platform::Ref<platform::GameObject>(arm)};
        world.Destroy(doomed);
        probe->SetEnabled(false);
    }

    json Dump(SceneDumpNames names) {
        // Through the file text, as a developer reads it.
        std::string problem;
        // Neither "deep" nor "er" exists in the fresh folder, so writing must create the parents.
        // A second dump in the same test goes to the same path and must replace the first.
        std::filesystem::path file = folder / "deep/er/dump.json";
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(WriteSceneDump(world, names, file, problem)) << problem;
        return testing::ReadJson(file);
    }
    json Dump() { return Dump({&index, &resources}); }
    // Returns a copy, since callers pass a piece of a temporary dump that is gone at the end of
    // their statement.
    static json Fields(const json& object, size_t component) {
        return object["components"][component]["fields"];
    }

    testing::TempFolder folder;
    // Declared before the store, which takes the world in its constructor; members are destroyed
    // in reverse, so the world also outlives the store.
    platform::World world;
    platform::ResourceStore resources{world, testing::TestData("game") / "Resources"};
    platform::ContentIndex index;
    platform::GameObject* root = nullptr;
    platform::GameObject* arm = nullptr;
    platform::GameObject* hand = nullptr;
    platform::GameObject* hatObject = nullptr;
    Partner* partner = nullptr;
    Probe* probe = nullptr;
};

TEST_F(SceneDumpTest, ListsEveryLiveObjectInOrderWithItsState) {
    json dump = Dump();
    // Two roots also means that the Hat template is not listed as a scene object.
    ASSERT_EQ(dump["objects"].size(), 2u);  // the destroyed one is gone at once
    const json& r = dump["objects"][0];
    EXPECT_EQ(r["name"], "Root");
    EXPECT_EQ(r["tag"], "Player");
    EXPECT_EQ(r["activeSelf"], true);
    EXPECT_EQ(r["activeInHierarchy"], true);
    EXPECT_EQ(dump["objects"][1]["name"], "Second");
    const json& a = r["children"][0];
    EXPECT_EQ(a["name"], "Arm");
    // "position" is in world space: Arm's local (3, 0, 0) added to Root's (1, 2, 0) gives (4, 2,
    // 0).
    EXPECT_EQ(a["position"], json::parse("[4.0, 2.0, 0.0]"));
    EXPECT_EQ(a["localPosition"], json::parse("[3.0, 0.0, 0.0]"));
    const json& h = a["children"][0];
    EXPECT_EQ(h["name"], "Hand");
    EXPECT_EQ(h["activeSelf"], false);
    EXPECT_EQ(h["activeInHierarchy"], false);
    EXPECT_EQ(h["components"][0]["class"], "Partner");
    // "enabled" is the component's own flag: it stays true on the inactive Hand, while the
    // switched-off probe shows false on the active Root.
    EXPECT_EQ(h["components"][0]["enabled"], true);
    EXPECT_EQ(r["components"][0]["class"], "Probe");
    EXPECT_EQ(r["components"][0]["enabled"], false);
}

TEST_F(SceneDumpTest, WritesAllReflectedFieldsMarkedByVisibility) {
    json fields = Fields(Dump()["objects"][0], 0);
    // The whole entry is compared, so "hidden" and "static" must be absent where they do not
    // apply.
    EXPECT_EQ(fields["count"],
              json::parse(R"({"visibility": "public", "saved": true, "value": 3})"));
    // Passes only if floats are written in short form: 0.1f simply widened to a double would read
    // 0.10000000149 and differ from 0.1.
    EXPECT_EQ(fields["weights"]["value"], json::parse("[0.1, 2.0]"));
    EXPECT_EQ(fields["secret"],
              json::parse(R"({"visibility": "private", "saved": false, "value": 0.5})"));
    EXPECT_EQ(fields["note"], json::parse(R"({"visibility": "private", "saved": true,
                                              "hidden": true, "value": "kept"})"));
    EXPECT_EQ(fields["madeCount"], json::parse(R"({"visibility": "public", "saved": false,
                                                   "static": true, "value": 7})"));
}

// "17:2": the registry slot and its generation.
std::string HandleOf(const platform::Object& object) {
    return std::to_string(object.GetHandle().index) + ":" +
           std::to_string(object.GetHandle().generation);
}

TEST_F(SceneDumpTest, WritesReferencesReadably) {
    json fields = Fields(Dump()["objects"][0], 0);
    EXPECT_EQ(fields["target"]["value"],
              (json{{"object", "Root/Arm/Hand"}, {"handle", HandleOf(*hand)}}));
    EXPECT_EQ(fields["partner"]["value"], (json{{"object", "Root/Arm/Hand"},
                                                {"component", "Partner"},
                                                {"handle", HandleOf(*partner)}}));
    EXPECT_EQ(fields["loaded"]["value"],
              json::parse(R"({"asset": "Sprites/dot", "class": "Sprite"})"));
    EXPECT_EQ(fields["made"]["value"], json::parse(R"({"class": "Sprite", "name": "drawn"})"));
    EXPECT_EQ(fields["hat"]["value"], (json{{"template", "Items/Hat"},
                                            {"object", "Hat/Feather"},
                                            {"handle", HandleOf(*hatObject)}}));
    // The list keeps its length and order: the destroyed object becomes null in its place instead
    // of being left out.
    EXPECT_EQ(fields["gone"]["value"],
              (json{nullptr, {{"object", "Root/Arm"}, {"handle", HandleOf(*arm)}}}));

    // Without the names of the content and the store, what is known is still written.
    json bare = Fields(Dump(SceneDumpNames{})["objects"][0], 0);
    // The "template" key stays, with null as its value, so a reference into a template can still
    // be recognised without the index.
    EXPECT_EQ(
        bare["hat"]["value"],
        (json{{"template", nullptr}, {"object", "Hat/Feather"}, {"handle", HandleOf(*hatObject)}}));
    EXPECT_EQ(bare["loaded"]["value"], json::parse(R"({"class": "Sprite", "name": "dot"})"));
}

// A copy made again under the same name, even in the registry slot of the one it replaces, is
// told apart from it by its handle; a reference names the handle of what it points to.
TEST_F(SceneDumpTest, EveryObjectAndComponentHasItsHandleSoANewCopyIsToldApart) {
    platform::GameObject* copy = &world.CreateObject("Copy");
    probe->target = platform::Ref<platform::GameObject>(copy);
    json before = Dump();
    // Copy is the third root, after Root and Second.
    ASSERT_EQ(before["objects"][2]["name"], "Copy");
    EXPECT_EQ(before["objects"][2]["handle"], HandleOf(*copy));
    EXPECT_EQ(before["objects"][0]["components"][0]["handle"], HandleOf(*probe));
    EXPECT_EQ(Fields(before["objects"][0], 0)["target"]["value"]["handle"], HandleOf(*copy));

    // Taken by value before the destruction, as the object must not be read through the pointer
    // once it is released.
    const platform::Handle old = copy->GetHandle();
    world.Destroy(*copy);
    world.Step();  // released: its slot may be given to the next object
    copy = &world.CreateObject("Copy");
    probe->target = platform::Ref<platform::GameObject>(copy);
    // A precondition of the test: only when the slot is reused does a differing handle prove that
    // the generation is part of it.
    ASSERT_EQ(copy->GetHandle().index, old.index);
    json after = Dump();

    ASSERT_EQ(after["objects"][2]["name"], "Copy");
    EXPECT_NE(after["objects"][2]["handle"], before["objects"][2]["handle"]);
    EXPECT_EQ(Fields(after["objects"][0], 0)["target"]["value"]["handle"],
              after["objects"][2]["handle"]);
    // The others keep theirs.
    EXPECT_EQ(after["objects"][0]["handle"], before["objects"][0]["handle"]);
}

TEST_F(SceneDumpTest, SaysWhereAndWhenTheDumpWasTaken) {
    world.Step();
    world.Step();
    // Calls the dump directly, without a file and without names.
    json dump = DumpScene(world, {});
    EXPECT_EQ(dump["frame"], 2);
    EXPECT_EQ(dump["platform"], "desktop");
    EXPECT_EQ(dump["screen"]["width"], 1080);
    EXPECT_EQ(dump["scene"], "");
}

TEST_F(SceneDumpTest, AFileThatCannotBeWrittenIsReported) {
    std::string problem;
    // A regular file stands where the dump's parent folder would have to be, so the folder cannot
    // be created.
    folder.Write("taken", "a file, not a folder");
    EXPECT_FALSE(WriteSceneDump(world, {}, folder / "taken/dump.json", problem));
    EXPECT_THAT(problem, ::testing::HasSubstr("cannot write the scene dump to"));
}

}  // namespace
}  // namespace app
