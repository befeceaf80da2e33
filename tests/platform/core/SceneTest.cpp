/*
 * Exercises a World's object tree and scene loading: active state inherited from parents,
 * reparenting, replacing the roots on a load, and lookup while objects spawn. Where order matters,
 * Recorder components write their hook calls to a journal; Take returns the entries and empties
 * it, so an expectation covers just what happened since the previous Take. Loads that should
 * succeed need LoadTestScene set as the loader first, because the World calls it by scene name to
 * build the new roots.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/base/Log.h"

using namespace platform;
using platform::testing::Hook;
using platform::testing::JournalScope;
using platform::testing::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Two small scenes built the way a content loader builds them: detached first, then spawned.
bool LoadTestScene(World& world, std::string_view name) {
    if (name == "title") {
        GameObject& logo = world.CreateDetached("logo");
        logo.AddComponent<Recorder>();
        world.Spawn(logo);
        GameObject& music = world.CreateDetached("music");
        music.AddComponent<Recorder>();
        world.Spawn(music);
        // Marks music to outlive the next load while logo stays unmarked, so one scene yields both
        // a survivor and a replaced root.
        world.DontDestroyOnLoad(music);
        return true;
    }
    if (name == "game") {
        GameObject& doll = world.CreateDetached("doll");
        // Only the child carries a Recorder, so this scene journals dress entries alone. Adding it
        // while detached holds Awake back until Spawn.
        world.CreateDetached("dress", &doll).AddComponent<Recorder>();
        world.Spawn(doll);
        return true;
    }
    return false;
}

std::vector<std::string> RootNames(const World& world) {
    std::vector<std::string> out;
    for (GameObject* o : world.RootObjects()) {
        out.push_back(o->GetName());
    }
    return out;
}

}  // namespace

TEST(Scene, ActiveInHierarchyFollowsTheParents) {
    World world;
    GameObject& root = world.CreateObject("root");
    GameObject& child = world.CreateObject("child", &root);
    GameObject& grandchild = world.CreateObject("grandchild", &child);
    GameObject& resting = world.CreateObject("resting", &root);
    resting.SetActive(false);

    auto states = [&] {
        std::vector<bool> out;
        for (GameObject* o : {&root, &child, &grandchild, &resting}) {
            out.push_back(o->IsActiveInHierarchy());
        }
        return out;
    };
    EXPECT_THAT(states(), ElementsAre(true, true, true, false));

    root.SetActive(false);
    EXPECT_THAT(states(), ElementsAre(false, false, false, false));
    EXPECT_TRUE(grandchild.IsActiveSelf()) << "only the root's own flag changed";
    EXPECT_EQ(world.Find("grandchild"), nullptr) << "Find looks at active objects only";
    EXPECT_EQ(root.FindChild("child"), &child) << "FindChild sees inactive children";

    // Set while root is already inactive, so no state changes yet. The flag is remembered: when
    // root returns, child stays inactive and holds grandchild back with it.
    child.SetActive(false);
    root.SetActive(true);
    EXPECT_THAT(states(), ElementsAre(true, false, false, false));

    child.SetActive(true);
    resting.SetActive(true);
    EXPECT_THAT(states(), ElementsAre(true, true, true, true));
    EXPECT_EQ(world.Find("grandchild"), &grandchild);
}

TEST(Scene, MovingUnderAnInactiveParentDisablesAndMovingBackEnables) {
    JournalScope j;
    World world;
    GameObject& hidden = world.CreateObject("hidden");
    hidden.SetActive(false);
    GameObject& shown = world.CreateObject("shown");
    GameObject& item = world.CreateObject("item", &shown);
    item.AddComponent<Recorder>();
    // Uses up the entries of Awake, OnEnable, Start and the first frame, so the next Take shows
    // the move alone.
    world.Step();
    j.Take();

    item.GetTransform().SetParentKeepingLocal(&hidden.GetTransform());
    EXPECT_THAT(j.Take(), ElementsAre("item.OnDisable"));
    EXPECT_FALSE(item.IsActiveInHierarchy());
    world.Step();
    EXPECT_THAT(j.Take(), IsEmpty());

    // The item comes back with OnEnable only; Awake is not repeated. The hook runs inside the
    // call, before any Step.
    item.GetTransform().SetParentKeepingWorld(&shown.GetTransform());
    EXPECT_THAT(j.Take(), ElementsAre("item.OnEnable"));
    EXPECT_TRUE(item.IsActiveInHierarchy());
}

TEST(Scene, LoadSceneNowReplacesEveryRootButTheSurvivors) {
    JournalScope j;
    World world;
    world.SetSceneLoader(LoadTestScene);
    ASSERT_TRUE(world.LoadSceneNow("title"));
    EXPECT_EQ(world.ActiveSceneName(), "title");
    world.Step();
    // A Ref turns false once its object is destroyed, where a plain pointer would be left
    // dangling.
    Ref<GameObject> logo(world.Find("logo"));
    j.Take();

    ASSERT_TRUE(world.LoadSceneNow("game"));

    // The old scene is torn down completely before the new one wakes. Music adds no entry because
    // surviving a load neither disables nor re-enables it.
    EXPECT_THAT(j.Take(),
                ElementsAre("logo.OnDisable", "logo.OnDestroy", "dress.Awake", "dress.OnEnable"));
    EXPECT_THAT(RootNames(world), ElementsAre("music", "doll"));
    EXPECT_FALSE(logo);
    EXPECT_EQ(world.ActiveSceneName(), "game");
    world.Step();
    // Start precedes the newcomer's first Update, and each phase finishes for both objects before
    // the next phase begins.
    EXPECT_THAT(j.Take(),
                ElementsAre("dress.Start", "music.Update", "dress.Update", "music.LateUpdate",
                            "dress.LateUpdate", "music.OnGUI", "dress.OnGUI"));
}

TEST(Scene, LoadSceneInsideAFrameWaitsForTheEndOfTheFrame) {
    JournalScope j;
    World world;
    world.SetSceneLoader(LoadTestScene);
    world.LoadSceneNow("title");
    world.Step();
    j.Take();
    // This reference stays usable across the load only because music is the root marked to
    // survive.
    Recorder& music = *world.Find("music")->GetComponent<Recorder>();
    bool logoStillThere = false;
    music.On(Hook::Update, [&] {
        // Merely requests the load, so the lookup on the next line still finds the old scene's
        // logo.
        world.LoadScene("game");
        logoStillThere = world.Find("logo") != nullptr;
        music.On(Hook::Update, {});
    });

    world.Step();

    EXPECT_TRUE(logoStillThere);
    // Logo still gets its LateUpdate and OnGUI in the frame that asked for the load. Dress wakes
    // at the end of that frame, and its Start is left for the next one.
    EXPECT_THAT(j.Take(),
                ElementsAre("logo.Update", "music.Update", "logo.LateUpdate", "music.LateUpdate",
                            "logo.OnGUI", "music.OnGUI", "logo.OnDisable", "logo.OnDestroy",
                            "dress.Awake", "dress.OnEnable"));
    EXPECT_THAT(RootNames(world), ElementsAre("music", "doll"));
}

TEST(Scene, DontDestroyOnLoadOnAChildKeepsItsWholeRoot) {
    World world;
    world.SetSceneLoader(LoadTestScene);
    GameObject& keeper = world.CreateObject("keeper");
    GameObject& inner = world.CreateObject("inner", &keeper);
    world.CreateObject("gone");
    // The mark is put on the child, yet the root is what a load keeps or drops, so keeper stays
    // with inner still attached, while the unmarked "gone" is removed.
    world.DontDestroyOnLoad(inner);

    world.LoadSceneNow("game");

    EXPECT_THAT(RootNames(world), ElementsAre("keeper", "doll"));
    EXPECT_EQ(keeper.FindChild("inner"), &inner);
}

TEST(Scene, LoadingWithoutALoaderFailsWithAClearMessage) {
    LogCapture log;
    World world;
    EXPECT_FALSE(world.LoadSceneNow("title"));
    EXPECT_THAT(log.Errors(), ElementsAre("Cannot load scene \"title\": no scene loader is set"));
}

TEST(Scenes, EveryRootOfASceneIsFoundFromTheFirstAwake) {
    JournalScope j;
    World world;
    GameObject& first = world.CreateDetached("first");
    Recorder& early = first.AddComponent<Recorder>();
    GameObject& second = world.CreateDetached("second");
    world.CreateDetached("button", &second).AddComponent<Recorder>();
    bool foundLaterRoot = false;
    // Can be set after AddComponent because the object is still detached and Awake has not run
    // yet.
    early.On(Hook::Awake, [&] { foundLaterRoot = world.Find("button") != nullptr; });
    world.SpawnAll({&first, &second});
    EXPECT_TRUE(foundLaterRoot);
    // Both roots are findable before the first Awake, but waking still goes object by object:
    // first is enabled before button wakes.
    EXPECT_THAT(j.Take(),
                ElementsAre("first.Awake", "first.OnEnable", "button.Awake", "button.OnEnable"));
}
