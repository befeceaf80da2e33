#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace platform {
class InterstitialAd;
class World;
}  // namespace platform

namespace game {

// Keeps one interstitial ad loaded for the whole run (on Android and iOS; other platforms get
// none) and shows it on request: Show at once, ShowSometimes at most every 30 seconds of game
// time. A closed interstitial is replaced at once. The first InterstitialAds of the run
// survives scene loads; a later copy destroys its own object. The handle and the time stamp
// are process-wide.
//
// The closed event comes from the ad network's thread; its handler (HandleOnAdClosed) replaces
// the handle that Show reads, so it is handed to the main thread first.
class InterstitialAds : public platform::Component {
public:
    static constexpr const char* ADMOB_INTERSTITIAL_ID_ANDROID =
        "ca-app-pub-4718203956281734/2846019375";
    static constexpr const char* ADMOB_INTERSTITIAL_ID_IOS =
        "ca-app-pub-4718203956281734/7350168294";

    static inline platform::Ref<InterstitialAds> instance;
    static inline std::shared_ptr<platform::InterstitialAd> adMobInterstitial;
    static inline std::string adMobInterstitialID;
    // Game time of the last attempt of ShowSometimes.
    static inline float timestampLastInterstitialShown = 0.0f;

    // Shows the interstitial if one is loaded; leaves the time stamp alone.
    static void Show(platform::World& world);
    // Attempts a show when more than 30 s of game time have passed since the last attempt (the
    // first attempt of a run always goes ahead), loaded or not.
    static void ShowSometimes(platform::World& world);
    // ShowSometimes after `delaySecs` of game time, through a task of the live component.
    static void ShowSometimesAfterDelay(platform::World& world, float delaySecs);
    // Asks for a new interstitial with adMobInterstitialID.
    static void Preload(platform::World& world);
    // The closed event's handler, on the main thread: drops the shown handle and preloads.
    static void HandleOnAdClosed(platform::World& world);

    // Remembers the ad unit id and, on Android and iOS, preloads.
    void InitInterstitial(const std::string& id);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Reflect(platform::ClassBuilder<InterstitialAds>& c);

private:
    platform::Task WaitForAdmobInit();
    static platform::Task ShowSometimesLater(platform::World& world, float delaySecs);
};

}  // namespace game
