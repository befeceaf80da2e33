#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/render/Overlay.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Localization.h"
#include "platform/ui/Rect.h"

namespace platform {

class Input;
class World;

// What the ad network shows, drawn over the finished frame (so captures show it as the player
// sees it), and the player's touches on it:
//
// - a shown banner: a strip at the top (or bottom) of the safe area, centred, its size in
//   units times the device scale;
// - a full-screen ad: covers the screen with its own picture and a countdown; once the
//   countdown is over, a close button in the top-right corner of the safe area.
//
// While a full-screen ad is up it holds Input's pointer capture, so the game underneath reads
// no touches and no mouse buttons; a press on its close button closes the ad. A press that
// begins on a banner is held the same way until it is let go, so it never reaches the game.
//
// It follows the pointer at the start of every frame, just after the network has delivered
// what was due: make it after AdNetwork::Attach. It must go before the world does.
class AdNetworkOverlay final : public Overlay {
public:
    AdNetworkOverlay(World& world, AdNetwork& network);
    ~AdNetworkOverlay() override;
    AdNetworkOverlay(const AdNetworkOverlay&) = delete;
    AdNetworkOverlay& operator=(const AdNetworkOverlay&) = delete;

    void DrawOverlay(OverlayDrawList& draw, int screenWidth, int screenHeight) override;

    // Screen pixels from the top-left corner, y downwards, as overlays draw.
    static Rect BannerRect(const Screen& screen, const AdNetwork::Banner& banner, float scale);
    static Rect CloseButtonRect(const Screen& screen);

    // Whether the overlay holds the pointer now.
    bool HoldsPointer() const;

private:
    enum class Press { None, Mouse, Finger };
    void FollowPointer();
    template <typename Pointer>
    Press PressBeganIn(const Rect& topDownRect, const Pointer& pointer) const;
    // The overlay's text for `term` in the game's language, else its own English.
    std::string Text(std::string_view term, std::string_view english) const {
        return Localization::TextOrOwn(world_, term, english);
    }

    World& world_;
    AdNetwork& network_;
    OverlayPass::Registration registration_;
    int clockedServiceId_ = 0;
    Press bannerPress_ = Press::None;  // a press that began on a banner, held from the game
    bool releaseNextFrame_ = false;
    std::vector<AdNetwork::Banner> banners_;  // reused every frame
};

}  // namespace platform
