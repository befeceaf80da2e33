#include "platform/ui/GUI.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "CallbackFrameBackend.h"
#include "platform/core/World.h"

namespace platform {
namespace {

// Draws a frame counter along the bottom of the screen, as a diagnostics overlay does.
class FrameLabel : public Component {
public:
    void OnGUI() override {
        const Screen& screen = GetWorld().GetScreen();
        int band = screen.height / 10;
        GUIStyle style;
        style.fontSize = band;
        style.textColor = Color::White();
        GUI::Label({0, float(screen.height - band), float(screen.width), float(band)},
                   fmt::format("frame {}", GetWorld().Time().frameCount), style);
    }
    static void Reflect(ClassBuilder<FrameLabel>& c) { c.Name("FrameLabel").Base<Component>(); }
};

TEST(Gui, LabelsFromOnGuiAreRecordedIntoTheirWorldsDrawList) {
    World world;
    world.GetScreen().SetSize(1080, 1917);
    world.CreateObject("fps").AddComponent<FrameLabel>();
    World other;  // draws labels too, but its GUI pass does not run
    GuiDrawList& otherList = other.Storage<GuiDrawList>();
    EXPECT_EQ(world.FindStorage<GuiDrawList>(), nullptr);
    world.Step();  // a world that draws nothing records nothing
    EXPECT_EQ(world.FindStorage<GuiDrawList>(), nullptr);

    GuiDrawList& drawList = world.Storage<GuiDrawList>();
    // The renderer starts each frame's GUI afresh.
    testsupport::CallbackFrameBackend platform(world, {.drawFrame = [&] { drawList.Clear(); }});

    world.Step();
    world.Step();
    ASSERT_EQ(drawList.Labels().size(), 1u);
    const GuiLabel& label = drawList.Labels()[0];
    EXPECT_EQ(label.text, "frame 3");
    EXPECT_EQ(label.position, (Rect{0, 1726, 1080, 191}));
    EXPECT_EQ(label.style.fontSize, 191);
    EXPECT_EQ(label.style.alignment, TextAnchor::UpperLeft);
    EXPECT_TRUE(otherList.Labels().empty());

    GUI::Label({0, 0, 1, 1}, "outside any GUI pass");  // dropped
    EXPECT_EQ(drawList.Labels().size(), 1u);
}

}  // namespace
}  // namespace platform
