// Tapping a worn item on the doll (the take-off question), the reset button and the menu's
// link buttons, on the fixture scene with items whose parts react to taps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DressUpFixture.h"
#include "effects/BtnBlur.h"
#include "platform/base/Log.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/services/Links.h"
#include "platform/ui/Button.h"

namespace {

using game::Doll;
using game::EquippableItem;
using game::GameDressUp;
using game::GameDressUpTestPeer;
using game::testing::DressUpRig;
using game::testing::json;
using platform::BoxCollider2D;
using platform::GameObject;
using platform::Links;
using platform::LogCapture;
using platform::SpriteRenderer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A part of an item's template: an object at `path` below the item's root ("Body/Layer/Front"),
// with a collider of 2 x 2 units, and a sprite renderer unless `sortingOrder` is null.
struct Part {
    // Names separated by slashes, outermost first. The position, the collider and the renderer go
    // to the last object of the path; those above it are plain containers.
    std::string path;
    glm::vec3 position;
    // Kept as json and not as int so that null can stand for "no renderer", as in the scarf's
    // "Veil".
    json sortingOrder;
};

// Builds one object of a part's chain. `id` is shared by reference through the whole template and
// goes up by one for every object and component, which keeps the ids unique within the file. With
// `last` false the result has just an id and a name.
json PartObject(const std::string& name, const Part& part, int& id, bool last) {
    json object = {{"id", id++}, {"name", name}};
    if (!last) {
        return object;
    }
    object["position"] = {part.position.x, part.position.y, part.position.z};
    json components = json::array();
    components.push_back(
        {{"id", id++}, {"class", "BoxCollider2D"}, {"fields", {{"size", {2, 2}}}}});
    if (!part.sortingOrder.is_null()) {
        components.push_back({{"id", id++},
                              {"class", "SpriteRenderer"},
                              {"fields", {{"sortingOrder", part.sortingOrder}}}});
    }
    object["components"] = components;
    return object;
}

// An item template "Items/<name>" for one slot, with its parts.
json ItemTemplate(const std::string& name, int slot, const std::vector<Part>& parts) {
    // Ids 1 and 2 are taken by the root and its EquippableItem, so the parts count from 10. For
    // the coat, "Front" gets 10, its collider 11 and its renderer 12, then "Layer" 13 and "Body"
    // 14, and "Sleeve" starts at 15.
    int id = 10;
    json children = json::array();
    for (const Part& part : parts) {
        // Each part gets its own chain of objects down to the one that carries it.
        std::vector<std::string> names;
        // Splits the path at its slashes. "Body/Layer/Front" gives "Body", "Layer" and "Front"; a
        // path without a slash gives one name.
        for (size_t start = 0, slash;; start = slash + 1) {
            slash = part.path.find('/', start);
            // For the last name `slash` is npos and the length becomes huge; substr cuts it at the
            // end of the string.
            names.push_back(part.path.substr(start, slash - start));
            if (slash == std::string::npos) {
                break;
            }
        }
        // The chain is built from the innermost object outwards, because a parent stores a copy of
        // its child and the child has to be complete by then.
        json chain = PartObject(names.back(), part, id, true);
        // Counts down with an unsigned index: the test comes before the decrement, so the body
        // sees size - 2 down to 0. Three names give 1 and 0; a single name gives no round at all.
        for (size_t i = names.size() - 1; i-- > 0;) {
            json parent = PartObject(names[i], part, id, false);
            parent["children"] = json::array({chain});
            chain = parent;
        }
        children.push_back(chain);
    }
    // Id 2 is what the screen's list of default items refers to. Every item has the same icon, so
    // the tests can expect "Sprites/Icons/dress_a" whichever item the question is about.
    json item = {{"id", 2},
                 {"class", "EquippableItem"},
                 {"fields",
                  {{"neededSlots", {slot}}, {"iconSprite", {{"asset", "Sprites/Icons/dress_a"}}}}}};
    json root = {{"id", 1}, {"name", name}, {"components", {item}}, {"children", children}};
    return {{"format", 1}, {"objects", {root}}};
}

// The five worn items use five different slots, so the doll can wear them together and their parts
// can overlap.
constexpr int kHair = 0, kDress = 3, kInHand = 5, kPets = 13, kCostume = 14;

// The fixture with a preset doll wearing items whose parts overlap in known ways:
//   (0, 0)   coat's "Body/Layer/Front" (order 20) over scarf's "Scarf" (order 10)
//   (4, 0)   bag (order 15, z 0) and pet (order 15, z -1: listed first by the point query)
//   (-4, 0)  scarf's "Veil" without a renderer (z -1, listed first) over coat's "Sleeve" (5)
//   (0, 4)   hair (order 30); the hair slot may never be left empty
//   (0, -4)  a mannequin's item in the scene, which the doll does not wear
//   (6, 6)   nothing
class TapToUnequipTest : public ::testing::Test {
protected:
    // Prepares the templates and the scene without loading them. Changes to either have to be in
    // place before Load, which the tests call themselves.
    void SetUp() override {
        rig.UsePresetDoll();
        const struct {
            const char* name;
            int slot;
            std::vector<Part> parts;
        } items[] = {
            {"coat", kDress, {{"Body/Layer/Front", {0, 0, 0}, 20}, {"Sleeve", {-4, 0, 0}, 5}}},
            {"scarf", kCostume, {{"Scarf", {0, 0, 0}, 10}, {"Veil", {-4, 0, -1}, nullptr}}},
            {"bag", kInHand, {{"Bag", {4, 0, 0}, 15}}},
            {"pet", kPets, {{"Pet", {4, 0, -1}, 15}}},
            {"hair", kHair, {{"Hair", {0, 4, 0}, 30}}},
        };
        json defaults = json::array();
        for (const auto& item : items) {
            rig.WriteContentFile(std::string("Templates/Items/") + item.name + ".json",
                                 ItemTemplate(item.name, item.slot, item.parts));
            // The reference names the EquippableItem component, id 2 in each template, and not the
            // root object.
            defaults.push_back({{"template", std::string("Items/") + item.name}, {"ref", 2}});
        }
        // Replaces the screen's own list, so the doll starts with these five items and not the
        // fixture's usual ones.
        rig.ScreenFields()["itemsEquippedByDefault"] = defaults;
        // An item that stands in the scene, not on the doll.
        json mannequin = ItemTemplate("mannequin", kDress, {{"Stand", {0, -4, 0}, 50}});
        json object = mannequin["objects"][0];
        // Template ids start at 1 and would meet those of the scene's own objects, so the copy is
        // moved to a range of its own.
        RenumberFrom(object, 9000);
        rig.scene["objects"].push_back(object);
    }

    // Numbers an object, then its components, then its children, depth first. The mannequin's root
    // becomes 9000, its item component 9001, "Stand" 9002, its collider 9003 and its renderer
    // 9004. References between ids are not rewritten, so this suits objects that have none, like
    // the mannequin.
    static void RenumberFrom(json& object, int first) {
        int id = first;
        // A lambda cannot name itself, so it receives itself as the first argument to walk down
        // the children.
        const auto walk = [&](auto& self, json& o) -> void {
            o["id"] = id++;
            for (json& c : o["components"]) {
                c["id"] = id++;
            }
            if (o.contains("children")) {
                for (json& child : o["children"]) {
                    self(self, child);
                }
            }
        };
        walk(walk, object);
    }

    void Load() {
        ASSERT_TRUE(rig.Load());
        rig.Step(60);  // the first tab's camera glide is over
    }
    GameDressUp& Screen() { return rig.Screen(); }
    Doll& TheDoll() { return *Screen().doll; }
    // Turns the world point into screen coordinates with the screen's camera and calls the touch
    // handler directly. The input system is not involved, so an open popup cannot catch the tap
    // before the handler sees it.
    void TapAtWorld(glm::vec2 point) {
        const auto* camera = Screen().GetComponent<platform::Camera>();
        const glm::vec3 screen = camera->WorldToScreenPoint({point.x, point.y, 0.0f});
        GameDressUpTestPeer::HandleOnTouchDownEvent(Screen(), {screen.x, screen.y, 0.0f});
    }
    bool QuestionShown() { return rig.ObjectNamed("PopupUnequipQ").IsActiveSelf(); }
    // The name of the displayed instance, such as "coat(Clone)", or an empty string when no
    // question is pending.
    std::string Pending() {
        const EquippableItem* item = GameDressUpTestPeer::PendingItem(Screen());
        return item != nullptr ? item->GetGameObject().GetName() : "";
    }
    // The template item the doll wears under that name ("coat").
    bool Wears(const std::string& name) { return rig.Object(name + "(Clone)") != nullptr; }

    DressUpRig rig{DRESSUP_TEST_DATA};
};

TEST_F(TapToUnequipTest, ATapAsksAboutTheFrontmostWornItemThatMayComeOff) {
    LogCapture log;
    Load();
    struct Case {
        const char* what;
        glm::vec2 at;
        const char* pending;  // the displayed item the question is about, "" for none
        bool asks;
    };
    // At (0, 0) the coat's 20 beats the scarf's 10. At (4, 0) both orders are 15, so the order of
    // the query decides, and the pet's z of -1 puts it first. At (-4, 0) the veil is listed first
    // but has no order to compare, which leaves the sleeve.
    const Case cases[] = {
        {"the higher sorting order wins, on a part three levels down", {0, 0}, "coat(Clone)", true},
        {"equal sorting orders: the part the query lists first", {4, 0}, "pet(Clone)", true},
        {"a collider without a renderer is passed over", {-4, 0}, "coat(Clone)", true},
        {"an item whose slot may not be left empty", {0, 4}, "", false},
        {"an item the doll does not wear", {0, -4}, "", false},
        {"nothing under the finger", {6, 6}, "", false},
    };
    for (const Case& c : cases) {
        TapAtWorld(c.at);
        EXPECT_EQ(Pending(), c.pending) << c.what;
        EXPECT_EQ(QuestionShown(), c.asks) << c.what;
        if (c.asks) {
            EXPECT_EQ(rig.ObjectNamed("ImgItem").GetComponent<platform::Image>()->sprite,
                      rig.resources.Load<platform::Sprite>("Sprites/Icons/dress_a"))
                << c.what;
        }
        // Clears the question so that the next case starts without one; a tap that finds nothing
        // would otherwise leave the old item pending. It also runs after cases that asked nothing,
        // and the error check at the end covers that call too.
        Screen().OnUnequipItemA(false);
    }
    for (const char* worn : {"coat", "scarf", "bag", "pet", "hair"}) {
        EXPECT_TRUE(Wears(worn)) << worn << ": answering no leaves it on";
    }
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(TapToUnequipTest, AnsweringNoHidesTheQuestionAndChangesNothingElse) {
    Load();
    TapAtWorld({0, 0});
    ASSERT_TRUE(QuestionShown());
    // The number of children shows that nothing was added to or removed from the doll, beyond the
    // coat that is checked by name.
    const size_t childrenBefore = TheDoll().GetGameObject().Children().size();

    Screen().OnUnequipItemA(false);

    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(Pending(), "");
    EXPECT_TRUE(Wears("coat"));
    EXPECT_EQ(TheDoll().GetGameObject().Children().size(), childrenBefore);
}

TEST_F(TapToUnequipTest, AnsweringYesTakesThePendingItemOff) {
    Load();
    TapAtWorld({0, 0});
    ASSERT_TRUE(QuestionShown());

    Screen().OnUnequipItemA(true);

    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(Pending(), "");
    EXPECT_FALSE(Wears("coat"));
    // With the coat gone the scarf below it is the frontmost part there.
    TapAtWorld({0, 0});
    EXPECT_EQ(Pending(), "scarf(Clone)");
}

TEST_F(TapToUnequipTest, ALaterTouchThatRaisesNoQuestionLeavesTheOpenOneAsItIs) {
    Load();
    TapAtWorld({0, 0});
    ASSERT_TRUE(QuestionShown());
    // Nothing under the finger, an item whose slot may never be empty, one the doll does not
    // wear: none of them is what the question on screen is about.
    for (glm::vec2 at : {glm::vec2{6, 6}, glm::vec2{0, 4}, glm::vec2{0, -4}}) {
        TapAtWorld(at);
        EXPECT_EQ(Pending(), "coat(Clone)") << at.x << ", " << at.y;
        EXPECT_TRUE(QuestionShown()) << "the question stays up until it is answered";
    }

    // The answer comes after three further touches, so it shows that none of them replaced or
    // cleared the pending coat.
    Screen().OnUnequipItemA(true);

    EXPECT_FALSE(QuestionShown());
    EXPECT_FALSE(Wears("coat")) << "yes takes off what the question showed";
    for (const char* worn : {"scarf", "bag", "pet", "hair"}) {
        EXPECT_TRUE(Wears(worn)) << worn;
    }
}

TEST_F(TapToUnequipTest, APressOnTheDollThroughTheTouchScreenAsks) {
    Load();
    const auto* camera = Screen().GetComponent<platform::Camera>();
    const glm::vec3 coat = camera->WorldToScreenPoint({0, 0, 0});
    // The press and the release are put in separate frames and played by the two steps below.
    // Unlike TapAtWorld this takes the whole way from the touch input to the handler.
    rig.script.MouseDown({coat.x, coat.y});
    rig.script.EndFrame();
    rig.script.MouseUp({coat.x, coat.y});
    rig.script.EndFrame();
    rig.Step(2);
    EXPECT_TRUE(QuestionShown());
    EXPECT_EQ(Pending(), "coat(Clone)");
}

// Calls the selection directly with hand-made lists, so the order of the colliders is set by the
// test and not by a physics query.
TEST(FrontmostSpriteTest, TheStrictlyHighestSortingOrderWinsAndTheFirstListedAmongEquals) {
    platform::World world;
    const auto part = [&](const char* name, std::optional<int> order) -> platform::Collider2D* {
        // Without an order the object gets a collider and no renderer. The world owns the objects,
        // and the pointers are used only while it lives.
        GameObject& object = world.CreateObject(name);
        if (order) {
            object.AddComponent<SpriteRenderer>().sortingOrder = *order;
        }
        return &object.AddComponent<BoxCollider2D>();
    };
    platform::Collider2D* low = part("low", 10);
    platform::Collider2D* high = part("high", 20);
    platform::Collider2D* alsoLow = part("alsoLow", 10);
    platform::Collider2D* negative = part("negative", -5);
    platform::Collider2D* bare = part("bare", std::nullopt);
    struct Case {
        std::vector<platform::Collider2D*> colliders;
        const char* expected;  // null: none
    };
    // Unequal orders are tried both ways round to show that the position in the list does not
    // matter, equal ones to show that it does. A part at -5 must still be found, so the search may
    // not start from an order of 0. A list without renderers and an empty list both give null.
    const Case cases[] = {
        {{low, high}, "high"},       {{high, low}, "high"}, {{low, alsoLow}, "low"},
        {{alsoLow, low}, "alsoLow"}, {{bare, low}, "low"},  {{negative, bare}, "negative"},
        {{bare}, nullptr},           {{}, nullptr},
    };
    for (const Case& c : cases) {
        const SpriteRenderer* found =
            GameDressUpTestPeer::GetFrontmostSpriteFromColliders(c.colliders);
        if (c.expected == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            // Stops the test on a null result, since the next line reads through the pointer.
            ASSERT_NE(found, nullptr) << c.expected;
            EXPECT_EQ(found->GetGameObject().GetName(), c.expected);
        }
    }
}

// ---- reset --------------------------------------------------------------------------------

class ResetTest : public ::testing::Test {
protected:
    GameDressUp& Screen() { return rig.Screen(); }
    // The named object must exist and carry an Animator, because the result is dereferenced at
    // once.
    platform::Animator& AnimatorOn(const char* name) {
        return *rig.ObjectNamed(name).GetComponent<platform::Animator>();
    }
    DressUpRig rig{DRESSUP_TEST_DATA};
};

TEST_F(ResetTest, APresetDollStartsAgainDressedWithBothZoomFlagsOff) {
    rig.UsePresetDoll();
    // The first tab switches the portrait zoom on.
    rig.ComponentFields("GroupHair", "EquippableItemGroup")["anim"] = true;
    ASSERT_TRUE(rig.Load());
    rig.Step();
    // Kept for comparing addresses and not read through later, as the reset replaces this doll.
    const GameObject* oldDoll = &Screen().doll->GetGameObject();
    // Everything the reset should put back is first switched on. The checks for false below would
    // otherwise hold without the reset doing anything.
    AnimatorOn("BtnPortert").SetBool("portret", true);
    AnimatorOn("Main Camera").SetBool("camSize", true);
    game::BtnBlur::Instance->BlurElements();
    rig.ObjectNamed("PopupUnequipQ").SetActive(true);

    // Started just before the press, so messages from loading cannot satisfy the check.
    platform::LogCapture log;
    Screen().OnBtnResetPressed();
    // The interstitial rule was asked: the first attempt of a run always shows one.
    EXPECT_THAT(log.Infos(), ::testing::Contains("lollollo"));

    ASSERT_TRUE(Screen().doll);
    EXPECT_NE(&Screen().doll->GetGameObject(), oldDoll);
    EXPECT_EQ(Screen().doll->GetGameObject().GetName(), "Anna(Clone)");
    for (const char* item : {"hair_a(Clone)", "dress_a(Clone)", "shoes_a(Clone)"}) {
        ASSERT_NE(rig.Object(item), nullptr) << item;
        // The parent check tells the new doll's clothes from any still hanging on the old doll,
        // since both have the same names.
        EXPECT_EQ(rig.Object(item)->GetParent(), &Screen().doll->GetGameObject()) << item;
    }
    EXPECT_EQ(Screen().GetSelectedItemGroupIndex(), 0);
    EXPECT_FALSE(AnimatorOn("BtnPortert").GetBool("portret"));
    EXPECT_FALSE(AnimatorOn("Main Camera").GetBool("camSize"));
    EXPECT_FALSE(game::BtnBlur::Instance->IsBlurred());
    EXPECT_FALSE(rig.ObjectNamed("PopupUnequipQ").IsActiveSelf());
    EXPECT_FALSE(rig.ObjectNamed("PanelDollSelection").IsActiveSelf());
    rig.Step();
    EXPECT_EQ(rig.Object("Anna(Clone)"), &Screen().doll->GetGameObject()) << "only one doll";
}

TEST_F(ResetTest, WithoutAPresetDollTheSelectionComesBackAndNoDollIsLeft) {
    ASSERT_TRUE(rig.Load());
    // Choosing the card puts the doll on the screen. The reset then has a doll and its items to
    // remove, which the check in between confirms.
    rig.ObjectNamed("CardAnna").GetComponent<platform::Button>()->Press();
    ASSERT_TRUE(Screen().doll);

    Screen().OnBtnResetPressed();

    EXPECT_FALSE(Screen().doll);
    EXPECT_EQ(rig.Object("Anna(Clone)"), nullptr);
    EXPECT_EQ(rig.Object("shoes_a(Clone)"), nullptr) << "the worn items go with the doll";
    EXPECT_TRUE(rig.ObjectNamed("PanelDollSelection").IsActiveSelf());
}

TEST_F(ResetTest, TheRainEffectGoesWithTheDollAndItsAbsenceChangesNothing) {
    for (bool withRain : {true, false}) {
        // Each round loads its own rig, because the scene must be changed before loading and the
        // second round must not see the first one's rain. The fixture's own rig is left unloaded
        // here.
        DressUpRig r(DRESSUP_TEST_DATA);
        r.UsePresetDoll();
        if (withRain) {
            r.scene["objects"].push_back({{"id", 9500}, {"name", "Rain"}, {"tag", "rain"}});
        }
        ASSERT_TRUE(r.Load());
        LogCapture log;
        r.Screen().OnBtnResetPressed();
        // In the round without rain this holds from the start. What that round adds is that the
        // reset still brings a doll back and logs no error.
        EXPECT_EQ(r.Object("Rain"), nullptr) << withRain;
        EXPECT_TRUE(r.Screen().doll) << withRain;
        EXPECT_THAT(log.Errors(), IsEmpty()) << withRain;
    }
}

TEST_F(ResetTest, TheMenuButtonsOpenTheStorePagesAndThePrivacyPolicy) {
    const Links& links = rig.Host().LinkService();
    ASSERT_TRUE(rig.Load());

    Screen().OnBtnGiveRatingPressed();
    Screen().OnBtnMoreGamesPressed();
    Screen().PrivacyPol();

    // One entry for each press, in the order of the presses.
    EXPECT_THAT(
        links.Opened(),
        ElementsAre("https://play.google.com/store/apps/details?id=com.tarnwick.dressupstudio",
                    "https://play.google.com/store/apps/developer?id=Tarnwick%20Games",
                    GameDressUp::kPrivacyPolicyUrl));
    // The list above compares the policy's address with the constant itself, so a wrong constant
    // would pass there. Its ending is checked separately.
    EXPECT_THAT(GameDressUp::kPrivacyPolicyUrl, ::testing::EndsWith("/privacy-policy.txt"));
}

}  // namespace
