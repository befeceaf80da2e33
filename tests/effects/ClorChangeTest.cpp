/*
 * Checks which worn item the colour picker tints, how its three sliders become that item's
 * material colour, and what is reported when there is nothing to tint. A shared scene holds a
 * world with a tagged doll, a panel of sliders and the picker, and records the slider
 * notifications. Tests dress the doll first, since the order of its children decides the target,
 * then open the picker, move sliders and step the world, because the tint reaches the material in
 * a frame step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "effects/ClorChange.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "wardrobe/EquippableItem.h"

namespace {

using game::ClorChange;
using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Slider;
using platform::SpriteRenderer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

// A doll tagged "Player" wearing items (each a sprite renderer), and the picker with its panel
// of three sliders, as the dress-up scene has them.
struct PickerScene {
    platform::World world;
    GameObject& doll = world.CreateObject("Doll1(Clone)");
    GameObject& panel = world.CreateObject("PanelColour");
    std::vector<Slider*> sliders;
    ClorChange* picker = nullptr;
    // Every slider notification, in order: which slider and the value.
    std::vector<std::pair<int, float>> notified;

    PickerScene() {
        doll.SetTag("Player");
        for (int i = 0; i < 3; ++i) {
            Slider& slider =
                world.CreateObject("Slider" + std::to_string(i), &panel).AddComponent<Slider>();
            // The lambda keeps the address of this scene, so a scene must stay where it was built:
            // a copied or moved one would still write to the old list.
            slider.AddListener(slider, [this, i](float v) { notified.emplace_back(i, v); });
            sliders.push_back(&slider);
        }
        panel.SetActive(false);
        GameObject& pickerObject = world.CreateObject("ColourPicker");
        picker = &pickerObject.AddComponent<ClorChange>();
        picker->panel_sliders = Ref<GameObject>(&panel);
        // The sliders are the designer's private fields: set by name, as content sets them.
        const char* names[] = {"m_SliderHue", "m_SliderSaturation", "m_SliderValue"};
        for (int i = 0; i < 3; ++i) {
            // AddressIn gives an untyped address, so the cast holds just as long as each named
            // field is a Ref<Slider>. The order of the names ties sliders[0], [1] and [2] to the
            // three fields.
            const platform::FieldInfo* field = picker->GetClass().FindField(names[i]);
            *static_cast<Ref<Slider>*>(field->AddressIn(*picker)) = Ref<Slider>(sliders[size_t(i)]);
        }
    }
    SpriteRenderer& Wear(const std::string& name) {
        // A new child goes after those already on the doll, so the latest call makes the last
        // item, where the picker starts looking.
        return world.CreateObject(name, &doll).AddComponent<SpriteRenderer>();
    }
};

struct Picker : ::testing::Test, PickerScene {};

TEST_F(Picker, OpeningTargetsTheItemPutOnLastAndSetsTheRangesThenTheValues) {
    // An untouched slider ends at 1, so the maximum is raised before the minimum goes to 1.5.
    // These starting values make the order of the opening visible: lowering the maximum to 2 moves
    // the value, and the later value of 1 lies below the old minimum, which has to drop first.
    for (Slider* slider : sliders) {
        slider->SetMaxValue(3.0f);
        slider->SetMinValue(1.5f);
        slider->SetValue(3.0f);
    }
    notified.clear();
    Wear("dress_02(Clone)");
    SpriteRenderer& last = Wear("hair_02(Clone)");
    picker->BtnChangeColor();

    EXPECT_TRUE(panel.IsActiveSelf());
    EXPECT_EQ(picker->hue.Get(), &last.GetGameObject());
    for (Slider* slider : sliders) {
        EXPECT_EQ(slider->GetMaxValue(), 2.0f);
        EXPECT_EQ(slider->GetMinValue(), 0.0f);
        EXPECT_EQ(slider->GetValue(), 1.0f);
    }
    // Every maximum first (which pulls each value down to 2), then the minima, then the values.
    EXPECT_THAT(notified, ElementsAre(Pair(0, 2.0f), Pair(1, 2.0f), Pair(2, 2.0f), Pair(0, 1.0f),
                                      Pair(1, 1.0f), Pair(2, 1.0f)));
}

TEST_F(Picker, TheFourEyeItemsKeepThePreviousTarget) {
    struct Case {
        std::string lastItem;
        bool keepsPrevious;
    };
    // The whole name has to match, including case and the "(Clone)" ending: "eyes 4(Clone)" keeps
    // the skirt as target, while "eyes 5(Clone)" and "eyes 2" become the target themselves.
    const Case cases[] = {{"eyes 1(Clone)", true},  {"eyes 2(Clone)", true},
                          {"eyes 4(Clone)", true},  {"eyes 5(Clone)", false},
                          {"Eyes 2(Clone)", false}, {"eyes 2", false},
                          {"eyes_02(Clone)", false}};
    SpriteRenderer& previous = Wear("skirt_01(Clone)");
    for (const Case& c : cases) {
        // Set again for each row, because a row that does not keep the target leaves the picker on
        // an item destroyed below.
        picker->hue = Ref<GameObject>(&previous.GetGameObject());
        SpriteRenderer& last = Wear(c.lastItem);
        picker->BtnChangeColor();
        GameObject* expected = c.keepsPrevious ? &previous.GetGameObject() : &last.GetGameObject();
        EXPECT_EQ(picker->hue.Get(), expected) << c.lastItem;
        world.Destroy(last.GetGameObject());
        world.Step();
    }
}

TEST_F(Picker, TheSlidersTintTheTargetFromTheNextFrameOnAndOnlyTheTarget) {
    SpriteRenderer& first = Wear("eyes_01(Clone)");
    SpriteRenderer& target = Wear("hair_02(Clone)");
    world.Step();
    EXPECT_EQ(target.GetMaterial().color, Color::White()) << "nothing before the first opening";

    picker->BtnChangeColor();
    // The first slider drives red, whatever its field name suggests; the third drives blue and the
    // second, in the next test, green. So 0.5 here gives {0.5, 1, 1, 1} after a step.
    sliders[0]->SetValue(0.5f);
    EXPECT_EQ(target.GetMaterial().color, Color::White()) << "applied by the frame step";
    world.Step();
    EXPECT_EQ(target.GetMaterial().color, (Color{0.5f, 1, 1, 1}));
    sliders[2]->SetValue(2.0f);
    world.Step();
    EXPECT_EQ(target.GetMaterial().color, (Color{0.5f, 1, 2, 1})) << "factors up to 2, unclamped";
    EXPECT_EQ(first.GetMaterial().color, Color::White());
    EXPECT_EQ(target.color, Color::White()) << "the renderer's own colour is not the material's";

    // Closing leaves the colour; the frame step goes on applying the same values.
    picker->BtnOk();
    EXPECT_FALSE(panel.IsActiveSelf());
    world.Step();
    EXPECT_EQ(target.GetMaterial().color, (Color{0.5f, 1, 2, 1}));

    // A new target starts at 1, 1, 1; the old one keeps its colour.
    SpriteRenderer& next = Wear("shoes_01(Clone)");
    // Opening puts the sliders back to 1 before the next step; if they kept 0.5, 1 and 2, the new
    // item would take on the old tint in that step.
    picker->BtnChangeColor();
    world.Step();
    EXPECT_EQ(next.GetMaterial().color, Color::White());
    EXPECT_EQ(target.GetMaterial().color, (Color{0.5f, 1, 2, 1}));
}

TEST_F(Picker, ATintOnOneCopyDoesNotSpreadToAnotherCopyOfTheSameItem) {
    GameObject& itemTemplate = world.CreateObject("hand_01");
    itemTemplate.AddComponent<SpriteRenderer>();
    GameObject& one = world.Instantiate(itemTemplate);
    // The second copy joins the doll last and so becomes the target; the first must stay white
    // along with the template.
    one.GetTransform().SetParentKeepingLocal(&doll.GetTransform());
    GameObject& two = world.Instantiate(itemTemplate);
    two.GetTransform().SetParentKeepingLocal(&doll.GetTransform());
    picker->BtnChangeColor();
    sliders[1]->SetValue(0.25f);
    world.Step();
    EXPECT_EQ(two.GetComponent<SpriteRenderer>()->GetMaterial().color, (Color{1, 0.25f, 1, 1}));
    EXPECT_EQ(one.GetComponent<SpriteRenderer>()->GetMaterial().color, Color::White());
    EXPECT_EQ(itemTemplate.GetComponent<SpriteRenderer>()->GetMaterial().color, Color::White());
}

// When the eye rule leaves nothing to keep, the picker opens on the last worn item that is not
// an eye item, rather than staying closed on a dressed doll.
TEST_F(Picker, EyesOnLastWithoutATargetOpenOnTheLastWornItemThatIsNoEyeItem) {
    // Looking from the end, both eye items are passed over and the dress is found. Once the dress
    // is gone, the same search gives the hair.
    Wear("hair_02(Clone)");
    SpriteRenderer& dress = Wear("dress_01(Clone)");
    Wear("eyes 1(Clone)");
    Wear("eyes 2(Clone)");
    platform::LogCapture log;
    picker->BtnChangeColor();
    EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
    EXPECT_TRUE(panel.IsActiveSelf());
    EXPECT_EQ(picker->hue.Get(), &dress.GetGameObject());
    // Taken off, the target leaves nothing to keep either: the picker looks again.
    world.Destroy(dress.GetGameObject());
    world.Step();
    picker->BtnChangeColor();
    EXPECT_EQ(picker->hue.Get()->GetName(), "hair_02(Clone)");
}

// The panel shows the icon of the item it tints; for a target that is not an item it hides the
// icon's place.
TEST_F(Picker, ThePanelShowsTheIconOfTheItemItTints) {
    GameObject& iconObject = world.CreateObject("TargetIcon", &panel);
    auto& icon = iconObject.AddComponent<platform::Image>();
    iconObject.SetActive(false);
    picker->targetIcon = Ref<platform::Image>(&icon);
    auto& sprite = world.CreateAsset<platform::Sprite>("dress_01_icon");
    SpriteRenderer& dress = Wear("dress_01(Clone)");
    auto& item = dress.GetGameObject().AddComponent<game::EquippableItem>();
    item.iconSprite = Ref<platform::Sprite>(&sprite);
    picker->BtnChangeColor();
    EXPECT_TRUE(icon.sprite.Get() == &sprite);
    EXPECT_TRUE(iconObject.IsActiveSelf());
    // The ribbon has a renderer but no EquippableItem, so it can be tinted yet has no icon; the
    // dress's icon must not stay behind.
    Wear("ribbon(Clone)");
    picker->BtnChangeColor();
    EXPECT_EQ(icon.sprite.Get(), nullptr);
    EXPECT_FALSE(iconObject.IsActiveSelf());
}

TEST_F(Picker, WithoutSomethingToTintOneLineNamesThePickerAndNothingChanges) {
    struct Case {
        const char* name;
        void (*arrange)(PickerScene&);
        const char* fragment;
    };
    const Case cases[] = {
        {"no doll", [](PickerScene& p) { p.doll.SetTag("Untagged"); }, "tagged \"Player\""},
        {"a doll wearing nothing", [](PickerScene&) {}, "wears nothing"},
        {"a last item without a renderer",
         [](PickerScene& p) { p.world.CreateObject("bag_01(Clone)", &p.doll); }, "has no renderer"},
        {"eyes on last and no earlier target",
         [](PickerScene& p) {
             // The one worn item is an eye item, so with the target cleared there is nothing to
             // keep and no other item to fall back on.
             p.Wear("eyes 3(Clone)");
             p.picker->hue = nullptr;
         },
         "has no renderer"},
    };
    for (const Case& c : cases) {
        PickerScene p;
        c.arrange(p);
        const float before = p.sliders[0]->GetValue();
        const Ref<GameObject> hue = p.picker->hue;
        platform::LogCapture log;
        p.picker->BtnChangeColor();
        ASSERT_EQ(log.Errors().size(), 1u) << c.name;
        EXPECT_THAT(log.Errors()[0], HasSubstr("\"ColourPicker\"")) << c.name;
        EXPECT_THAT(log.Errors()[0], HasSubstr(c.fragment)) << c.name;
        EXPECT_FALSE(p.panel.IsActiveSelf()) << c.name;
        // A successful opening raises the maximum to 2, so a maximum still at 1 shows that the
        // picker gave up before touching the sliders.
        EXPECT_EQ(p.sliders[0]->GetMaxValue(), 1.0f) << c.name;
        EXPECT_EQ(p.sliders[0]->GetValue(), before) << c.name;
        EXPECT_TRUE(p.picker->hue == hue) << c.name;
        p.world.Step();  // and the frame step has nothing to tint
    }
}

}  // namespace
