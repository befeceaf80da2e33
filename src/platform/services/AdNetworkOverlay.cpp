/*
 * Draws the simulated ads over the frame and handles the player's presses on them. The constructor
 * sets up two paths: a clocked service runs FollowPointer, which takes or gives up Input's pointer
 * capture and tells the network of a close, and the composer's registration leads to DrawOverlay.
 * Both ask the network afresh for what is shown and use the same rectangle functions, so a press
 * is tested against the area that is drawn. Pointer positions and the safe area have y upwards
 * while drawing has y downwards, so both are flipped here.
 */
#include "platform/services/AdNetworkOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/FrameComposer.h"

namespace platform {

namespace {

constexpr Color kBannerColour{0.16f, 0.18f, 0.22f, 1.0f};
constexpr Color kBannerAccent{0.98f, 0.78f, 0.2f, 1.0f};
constexpr Color kInterstitialColour{0.08f, 0.2f, 0.36f, 1.0f};
constexpr Color kRewardedColour{0.24f, 0.1f, 0.34f, 1.0f};
constexpr Color kCardColour{1.0f, 1.0f, 1.0f, 0.12f};
constexpr Color kProgressColour{0.98f, 0.78f, 0.2f, 1.0f};
constexpr Color kCloseColour{0.0f, 0.0f, 0.0f, 0.6f};

// Sizes are for the game's reference screen, 1920 pixels high, and scale with the screen.
float Scale(const Screen& screen) {
    // A screen 1920 pixels high gives 1 and one of 960 gives 0.5; from 480 down the result stays
    // at 0.25.
    return std::max(0.25f, float(screen.height) / 1920.0f);
}

// The safe area with y from the top.
Rect SafeAreaTopDown(const Screen& screen) {
    const glm::vec4& a = screen.safeArea;
    // x and y are the area's lower left corner, z and w its width and height. On a screen 1920
    // high, y = 60 and height 1760 put the upper edge at 1820 from the bottom, so the result
    // starts 100 from the top.
    return Rect{a.x, float(screen.height) - (a.y + a.w), a.z, a.w};
}

GUIStyle Style(int pixels, TextAnchor anchor, Color colour = Color::White()) {
    GUIStyle style;
    style.fontSize = std::max(6, pixels);
    style.alignment = anchor;
    style.textColor = colour;
    return style;
}

}  // namespace

AdNetworkOverlay::AdNetworkOverlay(World& world, AdNetwork& network)
    : world_(world), network_(network) {
    // Without a composer nothing is registered for drawing, but the pointer is still followed.
    if (auto* composer = world.OptionalService<FrameComposer>()) {
        registration_ = composer->AddOverlay(*this);
    }
    clockedServiceId_ = world.AddClockedService([this](const FrameTime&) { FollowPointer(); });
}

AdNetworkOverlay::~AdNetworkOverlay() {
    // The service's lambda holds `this`, so it must be gone before the object is. The pointer is
    // given back too, or the game would stay cut off from it.
    world_.RemoveClockedService(clockedServiceId_);
    if (auto* input = world_.OptionalService<Input>()) {
        input->ReleasePointer(this);
    }
}

Rect AdNetworkOverlay::BannerRect(const Screen& screen, const AdNetwork::Banner& banner,
                                  float scale) {
    const Rect safe = SafeAreaTopDown(screen);
    // A 320 by 50 unit banner at scale 3 is 960 by 150 pixels; in a safe area 1080 wide starting
    // at 0 it is placed at x = 60.
    const float width = float(banner.size.width) * scale;
    const float height = float(banner.size.height) * scale;
    const float x = safe.x + (safe.width - width) * 0.5f;
    const float y = banner.position == AdPosition::Top ? safe.y : safe.y + safe.height - height;
    return Rect{x, y, width, height};
}

Rect AdNetworkOverlay::CloseButtonRect(const Screen& screen) {
    const Rect safe = SafeAreaTopDown(screen);
    const float s = Scale(screen);
    const float side = 120.0f * s;
    const float margin = 36.0f * s;
    return Rect{safe.x + safe.width - margin - side, safe.y + margin, side, side};
}

bool AdNetworkOverlay::HoldsPointer() const {
    const Input* input = world_.OptionalService<Input>();
    return input != nullptr && input->HoldsPointer(this);
}

// Where a press began this frame inside `topDownRect`: by the mouse, by a finger, or not at
// all. `pointer` is the Input itself while nobody holds the pointer, else the held pointer.
template <typename Pointer>
AdNetworkOverlay::Press AdNetworkOverlay::PressBeganIn(const Rect& topDownRect,
                                                       const Pointer& pointer) const {
    const float height = float(world_.GetScreen().height);
    auto inside = [&](glm::vec2 bottomUp) {
        return topDownRect.Contains({bottomUp.x, height - bottomUp.y});
    };
    // The mouse is asked first, so a press that shows up both as mouse and as touch counts as
    // Mouse, and FollowPointer then waits for the button to come up rather than for the touch to
    // end.
    if (pointer.GetMouseButtonDown() && inside(glm::vec2(pointer.MousePosition()))) {
        return Press::Mouse;
    }
    for (const Touch& touch : pointer.Touches()) {
        if (touch.phase == TouchPhase::Began && inside(touch.position)) {
            return Press::Finger;
        }
    }
    return Press::None;
}

// Handles one of three situations, in this order: a full-screen ad is up, a banner press is being
// held, or the pointer is free and a new banner press may begin.
void AdNetworkOverlay::FollowPointer() {
    Input* input = world_.OptionalService<Input>();
    if (input == nullptr) {
        return;
    }
    const Screen& screen = world_.GetScreen();
    if (std::optional<AdNetwork::FullScreen> shown = network_.ShownFullScreen()) {
        // A full-screen ad takes over from a banner press, which must not be resumed once the ad
        // has closed.
        bannerPress_ = Press::None;
        input->CapturePointer(this);
        // The back button closes it as the close button does, and only once that is up.
        const Input::CapturedPointer pointer = input->Captured(this);
        // While the countdown runs, presses are swallowed without effect. After PressClose the
        // capture lasts for the rest of this frame, so the closing press doesn't reach the game;
        // it is released on a later call that finds no ad up.
        if (shown->closable && (pointer.GetBackButtonDown() ||
                                PressBeganIn(CloseButtonRect(screen), pointer) != Press::None)) {
            network_.PressClose();
        }
        return;
    }
    // A press on a banner is kept from the game until it is let go, and one frame more, so
    // that the game never sees half of it.
    if (bannerPress_ != Press::None) {
        // The release was seen on the previous call, so the hold ends now. Control goes on below,
        // where a new press in this same frame can still be caught.
        if (releaseNextFrame_) {
            bannerPress_ = Press::None;
            releaseNextFrame_ = false;
        } else {
            const Input::CapturedPointer pointer = input->Captured(this);
            // A mouse press lasts until the button's up event. A finger press lasts while at least
            // one touch has not ended or been cancelled, whichever finger it is; an empty touch
            // list counts as let go. If the release comes in frame 10, the capture is dropped in
            // frame 11.
            bool down = bannerPress_ == Press::Mouse && !pointer.GetMouseButtonUp();
            for (const Touch& touch : pointer.Touches()) {
                down = down || (bannerPress_ == Press::Finger && touch.phase != TouchPhase::Ended &&
                                touch.phase != TouchPhase::Canceled);
            }
            releaseNextFrame_ = !down;
            return;
        }
    }
    input->ReleasePointer(this);  // held for an ad that has closed, or a banner press let go
    // Asked only after our own capture is released, otherwise it would be taken for another
    // holder's.
    if (input->IsPointerCaptured()) {
        return;  // somebody else's
    }
    // Nobody holds the pointer here, so Input can be read directly. Where banners overlap, the
    // first in the list gets the press.
    network_.ShownBanners(banners_);
    for (const AdNetwork::Banner& banner : banners_) {
        const Press press =
            PressBeganIn(BannerRect(screen, banner, network_.DeviceScale()), *input);
        if (press != Press::None) {
            bannerPress_ = press;
            input->CapturePointer(this);
            return;
        }
    }
}

void AdNetworkOverlay::DrawOverlay(OverlayDrawList& draw, int screenWidth, int screenHeight) {
    const Screen& screen = world_.GetScreen();
    const float s = Scale(screen);
    // Banners are drawn first, so a full-screen ad covers them.
    network_.ShownBanners(banners_);
    for (const AdNetwork::Banner& banner : banners_) {
        const Rect r = BannerRect(screen, banner, network_.DeviceScale());
        draw.FillRect(r, kBannerColour);
        // Half the banner's height, but at most 56 reference pixels: at scale 1, a banner 150 high
        // gets 56 rather than 75.
        const float badge = std::min(r.height * 0.5f, 56.0f * s);
        // As wide as its word needs ("Ad", "Anzeige"): a letter of the badge's text is about
        // 0.4 of the badge's height wide.
        const std::string word = Text("AdBadge", "Ad");
        // Continuation bytes have 10 as their top bits and are skipped, so an accented letter of
        // two bytes counts once.
        const float letters = float(std::count_if(word.begin(), word.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // UTF-8 lead bytes
        }));
        // Two letters give 0.4 * 2 + 0.6 = 1.4 times the height, which is also the minimum; the
        // seven of "Anzeige" give 3.4 times.
        const Rect badgeRect{r.x + 8.0f * s, r.y + 8.0f * s,
                             badge * std::max(1.4f, 0.4f * letters + 0.6f), badge};
        draw.FillRect(badgeRect, kBannerAccent);
        draw.Label(badgeRect, word,
                   Style(int(badge * 0.6f), TextAnchor::MiddleCenter, kBannerColour));
        draw.Label(r, Text("AdBanner", "Advertisement"),
                   Style(int(r.height * 0.36f), TextAnchor::MiddleCenter));
    }

    const std::optional<AdNetwork::FullScreen> shown = network_.ShownFullScreen();
    if (!shown) {
        return;
    }
    const float w = float(screenWidth);
    const float h = float(screenHeight);
    const bool rewarded = shown->kind == AdKind::Rewarded;
    // Covers the whole screen, not just the safe area, so the game doesn't show at the edges.
    draw.FillRect(Rect{0, 0, w, h}, rewarded ? kRewardedColour : kInterstitialColour);
    const Rect card{w * 0.1f, h * 0.3f, w * 0.8f, h * 0.34f};
    draw.FillRect(card, kCardColour);
    draw.Label(Rect{card.x, card.y + card.height * 0.12f, card.width, card.height * 0.3f},
               rewarded ? Text("AdRewardedTitle", "Rewarded video")
                        : Text("AdInterstitialTitle", "Advertisement"),
               Style(int(84 * s), TextAnchor::MiddleCenter));
    draw.Label(Rect{card.x, card.y + card.height * 0.45f, card.width, card.height * 0.2f},
               rewarded ? Text("AdRewardedLine", "Watch to the end to earn your reward")
                        : Text("AdInterstitialLine", "A word from our sponsors"),
               Style(int(44 * s), TextAnchor::MiddleCenter));
    draw.Label(Rect{card.x, card.y + card.height * 0.72f, card.width, card.height * 0.16f},
               Localization::FillIn(Text("AdUnit", "{unit}"), "unit", shown->adUnitId),
               Style(int(30 * s), TextAnchor::MiddleCenter, {1, 1, 1, 0.6f}));

    // The countdown: a bar along the bottom and the seconds left in the corner.
    const double length = std::max(network_.Behaviour().adSeconds, 1e-6);
    // With 2 of 5 seconds left the bar is at 1 - 0.4 = 0.6. The clamp matters when adSeconds
    // changes during an ad: 8 seconds left against a new length of 5 would give -0.6.
    const float played = float(std::clamp(1.0 - shown->secondsLeft / length, 0.0, 1.0));
    const Rect safe = SafeAreaTopDown(screen);
    const float barHeight = 16.0f * s;
    draw.FillRect(Rect{0, safe.y + safe.height - barHeight, w * played, barHeight},
                  kProgressColour);
    const Rect corner = CloseButtonRect(screen);
    if (shown->closable) {
        draw.FillRect(corner, kCloseColour);
        draw.Label(corner, Text("AdClose", "X"),
                   Style(int(corner.height * 0.6f), TextAnchor::MiddleCenter));
    } else {
        // Rounded up, so 4.2 reads as 5 and 0 doesn't appear while time remains.
        const int seconds = int(std::ceil(shown->secondsLeft));
        // Four button widths wide and starting three to the left, the box ends at the button's
        // right edge, where the text is aligned.
        draw.Label(
            Rect{corner.x - corner.width * 3.0f, corner.y, corner.width * 4.0f, corner.height},
            Localization::FillIn(rewarded ? Text("AdRewardIn", "Reward in {seconds}")
                                          : Text("AdCloseIn", "Close in {seconds}"),
                                 "seconds", std::to_string(seconds)),
            Style(int(44 * s), TextAnchor::MiddleRight));
    }
}

}  // namespace platform
