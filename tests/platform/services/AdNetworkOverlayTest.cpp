/*
 * Runs the ad overlay in a small world of scripted frames and checks what it draws and which
 * presses it keeps from the game. A scripted pointer event passes through the input, the overlay
 * can claim it during the world's step, and the test then reads what is left, as the game would.
 * The network delivers on the same world's frames, so each step also moves loads and countdowns
 * on. Positions are given from the top-left corner, like the overlay's own rectangles, and turned
 * over for the input script.
 */
#include "platform/services/AdNetworkOverlay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/LogicOnlyFrameBackend.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/services/AdNetwork.h"

namespace {

using platform::AdKind;
using platform::AdNetwork;
using platform::AdNetworkOverlay;
using platform::AdPosition;
using platform::AdSize;
using platform::AdViewer;
using platform::OverlayDrawList;
using platform::Rect;

constexpr const char* kUnit = "ca-app-pub-1111222233334444/5555666677";

// A world of 1/4 s frames with scripted input, the network and its overlay, and a probe of
// what the game reads of the pointer in each frame.
struct OverlayWorld {
    // The times fit the 0.25 s frame: a load is answered after one step, and a full-screen ad
    // counts down over 2.0 / 0.25 = 8 steps. With the Player viewer an ad stays up until its close
    // button is pressed.
    explicit OverlayWorld(AdViewer viewer = AdViewer::Player) {
        platform::AdNetworkBehaviour b;
        b.initializeDelay = 0.0;
        b.loadLatency = 0.25;
        b.adSeconds = 2.0;
        b.viewer = viewer;
        network = std::make_unique<AdNetwork>(b);
        network->DeliverAtFrameStart(world);
        overlay = std::make_unique<AdNetworkOverlay>(world, *network);
        network->Initialize({});
    }
    ~OverlayWorld() {
        // The overlay was built on a reference to the network, so it goes first.
        overlay.reset();
        network.reset();
    }
    // One frame; returns whether the game saw a press begin in it.
    bool Step() {
        world.Step();
        // Read after the world's step, once the overlay has had its chance to claim the pointer. A
        // press may come from the mouse or a finger, so both are looked at.
        bool pressed = input.GetMouseButtonDown();
        for (const platform::Touch& t : input.Touches()) {
            pressed = pressed || t.phase == platform::TouchPhase::Began;
        }
        return pressed;
    }
    // A tap at (x, y) from the top-left corner: down in one frame, up in the next. Returns
    // whether the game saw it begin.
    bool Tap(float x, float yFromTop, bool finger = false) {
        // The script counts y from the bottom: on a screen 1920 high, a tap 80 below the top goes
        // in at y = 1840.
        const glm::vec2 at{x, float(world.GetScreen().height) - yFromTop};
        if (finger) {
            script.TouchDown(0, at);
        } else {
            script.MouseDown(at);
        }
        script.EndFrame();
        if (finger) {
            script.TouchUp(0, at);
        } else {
            script.MouseUp(at);
        }
        script.EndFrame();
        // Both frames are scripted by now; this step plays the press and the next one the release.
        // A tap therefore takes 0.5 s of world time, which tests with a countdown must reckon
        // with.
        const bool seen = Step();
        Step();
        return seen;
    }
    // The single step covers the whole load latency. A banner whose load was requested just before
    // this call is filled by the same step.
    std::shared_ptr<platform::InterstitialAd> LoadedInterstitial() {
        auto ad = network->CreateInterstitial(kUnit);
        ad->LoadAd({});
        Step();
        EXPECT_TRUE(ad->IsLoaded());
        return ad;
    }

    // The order of these members matters: the input points to the script, and the frame backend
    // takes the world and the input, so each is declared after what it uses.
    platform::World world{std::make_unique<platform::FixedTimeSource>(0.25)};
    platform::ScriptedInputSource script;
    platform::Input input{&script};
    platform::LogicOnlyFrameBackend frames{world, input};
    std::unique_ptr<AdNetwork> network;
    std::unique_ptr<AdNetworkOverlay> overlay;
};

TEST(AdNetworkOverlayTest, TheBannerSitsAtTheTopOfTheSafeAreaCentredAtItsScaledSize) {
    struct Case {
        glm::vec4 safeArea;  // x, y from the bottom, width, height
        AdPosition position;
        Rect expected;  // from the top-left
    };
    // On a screen 1920 high, the notch leaves the banner's top at 1920 - (80 + 1760) = 80, and the
    // bar puts it at 1920 - 100 - 168 = 1652. The height is 56 units at scale 3, or 168 pixels.
    const Case cases[] = {
        {{0, 0, 1080, 1920}, AdPosition::Top, {0, 0, 1080, 168}},
        {{0, 80, 1080, 1760}, AdPosition::Top, {0, 80, 1080, 168}},  // a notch of 80
        {{60, 0, 960, 1920}, AdPosition::Top, {60, 0, 960, 168}},
        {{0, 100, 1080, 1720}, AdPosition::Bottom, {0, 1652, 1080, 168}},  // above a bar of 100
    };
    for (const Case& c : cases) {
        platform::Screen screen;
        screen.safeArea = c.safeArea;
        AdNetwork::Banner banner{1, AdSize{int(c.safeArea.z / 3), 56}, c.position};
        EXPECT_EQ(AdNetworkOverlay::BannerRect(screen, banner, 3.0f), c.expected) << c.safeArea.y;
    }
}

TEST(AdNetworkOverlayTest, AFullScreenAdTakesEveryTouchAndItsCloseButtonClosesItOnceItIsUp) {
    OverlayWorld w;
    auto ad = w.LoadedInterstitial();
    int closed = 0;
    ad->OnAdClosed([&] { ++closed; });
    EXPECT_TRUE(w.Tap(300, 900)) << "nothing up: the game reads the tap";
    ad->Show();
    EXPECT_FALSE(w.Tap(300, 900)) << "the ad takes it";
    EXPECT_FALSE(w.Tap(300, 900, /*finger=*/true));
    const Rect close = AdNetworkOverlay::CloseButtonRect(w.world.GetScreen());
    EXPECT_TRUE(w.overlay->HoldsPointer());
    // This is the third tap since Show, so it ends 1.5 s into the 2 s countdown. The two steps
    // below bring it to 2.0 s.
    EXPECT_FALSE(w.Tap(close.Center().x, close.Center().y)) << "during the countdown";
    ASSERT_TRUE(w.network->ShownFullScreen().has_value()) << "not closable yet";
    w.Step();
    w.Step();
    ASSERT_TRUE(w.network->ShownFullScreen()->closable);
    EXPECT_FALSE(w.Tap(close.x - 20, close.Center().y)) << "beside the button";
    EXPECT_EQ(closed, 0);
    // The press that closes the ad is itself withheld from the game, although the ad is gone when
    // the tap ends.
    EXPECT_FALSE(w.Tap(close.Center().x, close.Center().y, /*finger=*/true));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(w.network->ShownFullScreen().has_value());
    EXPECT_FALSE(w.overlay->HoldsPointer());
    EXPECT_TRUE(w.Tap(300, 900)) << "the game has its touches back";
}

TEST(AdNetworkOverlayTest, APressThatBeginsOnTheBannerNeverReachesTheGame) {
    OverlayWorld w;
    auto banner = w.network->CreateBanner(kUnit, AdSize{360, 56}, AdPosition::Top);
    banner->LoadAd({});
    w.Step();
    ASSERT_EQ(w.network->ShownBanners().size(), 1u);
    EXPECT_FALSE(w.Tap(540, 80));
    EXPECT_FALSE(w.Step()) << "nor its end, a frame later";
    // Unlike a full-screen ad, a banner that is merely shown does not hold the pointer. It takes
    // presses that begin in its strip, here y from 0 to 168, and leaves the others alone.
    EXPECT_FALSE(w.overlay->HoldsPointer());
    EXPECT_TRUE(w.Tap(540, 300)) << "below the banner";
    EXPECT_FALSE(w.Tap(540, 80, /*finger=*/true));
    banner->Hide();
    EXPECT_TRUE(w.Tap(540, 80)) << "a hidden banner takes nothing";
}

TEST(AdNetworkOverlayTest, ItDrawsTheBannerAndTheFullScreenAdWithItsCountdown) {
    OverlayWorld w;
    auto banner = w.network->CreateBanner(kUnit, AdSize{360, 56}, AdPosition::Top);
    banner->LoadAd({});
    auto ad = w.LoadedInterstitial();
    OverlayDrawList draw;
    w.overlay->DrawOverlay(draw, 1080, 1920);
    ASSERT_FALSE(draw.Items().empty());
    // The interstitial is loaded but not shown yet, so the banner's box comes first in the list.
    const auto* strip = std::get_if<OverlayDrawList::Box>(&draw.Items().front());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->rect, (Rect{0, 0, 1080, 168}));

    ad->Show();
    draw.Clear();
    w.overlay->DrawOverlay(draw, 1080, 1920);
    std::vector<std::string> labels;
    bool coversTheScreen = false;
    for (const OverlayDrawList::Item& item : draw.Items()) {
        if (const auto* box = std::get_if<OverlayDrawList::Box>(&item)) {
            coversTheScreen = coversTheScreen || box->rect == Rect{0, 0, 1080, 1920};
        } else {
            // std::get throws on any other alternative, so an item that is neither a box nor a
            // label fails the test here.
            labels.push_back(std::get<platform::GuiLabel>(item).text);
        }
    }
    EXPECT_TRUE(coversTheScreen);
    EXPECT_THAT(labels, ::testing::Contains("Close in 2"));
    // Eight frames of 0.25 s use up the 2 s countdown. The list is cleared before drawing again so
    // that labels from the earlier draw cannot satisfy the check.
    for (int i = 0; i < 8; ++i) {
        w.Step();
    }
    draw.Clear();
    w.overlay->DrawOverlay(draw, 1080, 1920);
    labels.clear();
    for (const OverlayDrawList::Item& item : draw.Items()) {
        if (const auto* label = std::get_if<platform::GuiLabel>(&item)) {
            labels.push_back(label->text);
        }
    }
    EXPECT_THAT(labels, ::testing::Contains("X")) << "the close button";
}

}  // namespace
