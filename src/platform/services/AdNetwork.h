#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/AdNetworkBehaviour.h"
#include "platform/services/AdRequest.h"
#include "platform/services/CallbackTiming.h"

namespace platform {

class World;

// ---- values --------------------------------------------------------------------------------

enum class AdKind { Banner, Interstitial, Rewarded };

// The life of an ad handle as the network sees it.
enum class AdState : int32_t {
    NotLoaded,     // created, no load asked for yet
    Loading,       // a load is under way
    Loaded,        // ready to show (a banner: filled)
    FailedToLoad,  // the load failed; the handle stays unfilled
    Showing,       // a full-screen ad is up
    Closed,        // it was shown and closed; a handle is shown once
    FailedToShow,  // a show failed
    Destroyed,     // destroyed by the game; no further events
};

std::string_view AdKindName(AdKind kind);     // "banner", "interstitial", "rewarded"
std::string_view AdStateName(AdState state);  // "not loaded", "loading", ...

// A size in the network's density-independent units (screen pixels / DeviceScale()).
struct AdSize {
    int width = 0;
    int height = 0;
    friend bool operator==(AdSize, AdSize) = default;
};

enum class AdPosition { Top, Bottom };

// What a rewarded ad pays; the game decides what it is worth.
struct AdReward {
    std::string type;
    double amount = 0.0;
};

// What initialisation reports: each adapter of the network by name, and whether it is ready.
struct InitializationStatus {
    std::vector<std::pair<std::string, bool>> adapters;
};

namespace detail {
struct AdNetworkCore;
struct AdRecord;
}  // namespace detail

// ---- handles -------------------------------------------------------------------------------
//
// The game holds handles by shared_ptr and may simply let one go; the network keeps what it
// needs of it (a pending event, a showing ad) on its own. Calls on a handle whose network is
// gone do nothing. Handlers run on the network's thread (see AdNetwork).

// An ad handle's common part: its identity and state.
class AdHandle {
public:
    int Id() const;
    AdKind Kind() const;
    const std::string& AdUnitId() const;
    AdState State() const;

protected:
    AdHandle(std::weak_ptr<detail::AdNetworkCore> core, std::shared_ptr<detail::AdRecord> record);
    ~AdHandle();
    AdHandle(const AdHandle&) = delete;
    AdHandle& operator=(const AdHandle&) = delete;

    std::weak_ptr<detail::AdNetworkCore> core_;
    std::shared_ptr<detail::AdRecord> record_;
};

// A banner: a strip over the game at the top (or bottom) of the safe area while it is filled
// and not hidden. A new banner is shown as soon as it is filled.
class BannerView final : public AdHandle {
public:
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    AdSize Size() const;
    AdPosition Position() const;

private:
    friend class AdNetwork;
    using AdHandle::AdHandle;
};

// A full-screen ad shown between two moments of the game; it reports only that it was closed.
class InterstitialAd final : public AdHandle {
public:
    // Handlers are called in subscription order.
    void OnAdClosed(std::function<void()> handler);
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();
    void Destroy();

private:
    friend class AdNetwork;
    using AdHandle::AdHandle;
};

// A full-screen video that pays a reward when watched to the end.
class RewardedAd final : public AdHandle {
public:
    void OnAdLoaded(std::function<void()> handler);
    void OnAdFailedToLoad(std::function<void(const std::string& message)> handler);
    void OnAdOpening(std::function<void()> handler);
    void OnAdFailedToShow(std::function<void(const std::string& message)> handler);
    void OnAdClosed(std::function<void()> handler);
    void OnUserEarnedReward(std::function<void(const AdReward& reward)> handler);
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();
    void Destroy();

private:
    friend class AdNetwork;
    using AdHandle::AdHandle;
};

// ---- the network ---------------------------------------------------------------------------

// Our stand-in for the phone's advertising SDK: in process and simulated, behaving as
// AdNetworkBehaviour says (delays, fill, failures, the viewer of full-screen ads).
//
// Threads. Everything the game calls runs on the main thread. Completions and events come from
// the network's own thread (a CallbackThread) at times of the frames' real-time clock: at the
// start of a frame, while the frame waits for them (Attach arranges it), or, for what happens
// at once (an opening, a failed show), inside the call that caused it. So a handler must not
// touch the scene: it writes atomics or posts to the world's main-thread queue. And since the
// clock alone decides the frame, a headless run with the same script repeats exactly.
// Free-running (CallbackTiming::FreeRunning), it calls back at real times from its thread
// whatever the main thread does, and the frames' clock is not its own: so that the thread tests
// show to ThreadSanitizer what a handler shares with the main thread.
//
// Loads fail, with a message, when the network is not initialised yet, when the ad unit id is
// not in the published form (see AdUnitId.h), and when the behaviour says there is no fill.
//
// A full-screen ad plays for adSeconds with a countdown, then can be closed; at most one is up
// at a time. What is up is drawn over the game and takes every touch (see AdNetworkOverlay).
class AdNetwork {
public:
    explicit AdNetwork(AdNetworkBehaviour behaviour = {},
                       CallbackTiming timing = CallbackTiming::Clocked);
    // Stops the thread; events not yet delivered are dropped. Attached, it must go before the
    // world does.
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // Delivers what is due at the start of each of `world`'s frames, until the network goes.
    // (Whoever builds the run also attaches it as the world's AdNetwork service.)
    void DeliverAtFrameStart(World& world);

    const AdNetworkBehaviour& Behaviour() const;
    void SetBehaviour(AdNetworkBehaviour behaviour);

    // ---- start-up ----
    // Starts the mediation partner network; its adapter is then reported by Initialize.
    void InitializeMediationPartner();
    // Completes after the behaviour's initializeDelay (never when it has none), on the
    // network's thread. Loads before that fail.
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool IsInitialized() const;

    // ---- sizes ----
    // Screen pixels per density-independent unit.
    float DeviceScale() const;
    // The anchored adaptive banner for the current orientation at `width` units: a strip
    // 6.4 times as wide as high, between 50 and 90 units high.
    AdSize AnchoredAdaptiveBannerSize(int width) const;

    // ---- handles ----
    std::shared_ptr<BannerView> CreateBanner(std::string adUnitId, AdSize size,
                                             AdPosition position);
    std::shared_ptr<InterstitialAd> CreateInterstitial(std::string adUnitId);
    std::shared_ptr<RewardedAd> CreateRewarded(std::string adUnitId);

    // ---- the clock ----
    // Moves the network's clock to `realTime` and delivers what is due by then; returns once it
    // has. DeliverAtFrameStart calls it at the start of every frame. Free-running: nothing.
    void AdvanceTo(double realTime);
    double Now() const;

    // ---- what is up, for the overlay (main thread) ----
    struct FullScreen {
        int handle = 0;
        AdKind kind = AdKind::Interstitial;
        std::string adUnitId;
        double secondsLeft = 0.0;  // of the countdown
        bool closable = false;     // the countdown is over: the close button is up
    };
    // The full-screen ad that is up, if any.
    std::optional<FullScreen> ShownFullScreen() const;
    struct Banner {
        int handle = 0;
        AdSize size;
        AdPosition position = AdPosition::Top;
    };
    // The banners that are filled, shown and not destroyed, oldest first.
    std::vector<Banner> ShownBanners() const;
    // Fills `out` with ShownBanners, reusing its storage: for code that runs every frame.
    void ShownBanners(std::vector<Banner>& out) const;
    // The close button was pressed: closes the full-screen ad if its countdown is over (a
    // rewarded ad then pays first). Returns whether it closed one.
    bool PressClose();

    // ---- for the scene dump ----
    struct HandleState {
        int id = 0;
        AdKind kind = AdKind::Banner;
        std::string adUnitId;
        AdState state = AdState::NotLoaded;
        std::optional<AdRequest> request;  // the last load's
        // Banners only.
        AdSize size;
        AdPosition position = AdPosition::Top;
        bool hidden = false;
    };
    struct Snapshot {
        bool mediationPartnerStarted = false;
        // "not requested", "initialising", "initialised"
        std::string initialization;
        std::vector<HandleState> handles;  // that are not destroyed, oldest first
        std::optional<FullScreen> showing;
    };
    Snapshot Describe() const;

private:
    std::shared_ptr<detail::AdNetworkCore> core_;
    World* world_ = nullptr;
    int clockedServiceId_ = 0;
};

}  // namespace platform
