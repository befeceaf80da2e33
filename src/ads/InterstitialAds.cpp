/*
 * Holds one process-wide interstitial and replaces it each time it closes. After the ad service
 * reaches Finish, InitInterstitial stores the ad unit id and Preload requests the ad; the closed
 * event posts HandleOnAdClosed to the main thread, which drops the handle and calls Preload again.
 * Show uses whatever handle is stored, and ShowSometimes adds a minimum interval in game time.
 */
#include "ads/InterstitialAds.h"

#include "ads/AdRequests.h"
#include "ads/CarefulAdmobIniter.h"
#include "framework/ProcessWide.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/DeviceIdentity.h"

namespace game {

namespace {
// Compared with a strict "greater than", so a gap of exactly 30 s is still too short.
constexpr float kSecondsBetweenShows = 30.0f;
}  // namespace

void InterstitialAds::Show(platform::World&) {
    if (adMobInterstitial && adMobInterstitial->IsLoaded()) {
        adMobInterstitial->Show();
    }
}

void InterstitialAds::ShowSometimes(platform::World& world) {
    float& stamp = timestampLastInterstitialShown;
    const float now = static_cast<float>(world.Time().gameTime);
    // With a stamp of 50, an attempt at 75 does nothing and one at 81 goes ahead and stamps 81.
    // The stamp moves even if no ad was loaded. A first attempt at 40 passes here too, and its
    // stamp of 40 then keeps the block below from running.
    if (now - stamp > kSecondsBetweenShows) {
        Show(world);
        stamp = now;
        platform::Log::Info("lollollo");
    }
    // The first attempt of a run: stamped 30, so the next needs more than 60 s.
    if (stamp <= 0.0f) {
        Show(world);
        platform::Log::Info("lollollo");
        stamp = kSecondsBetweenShows;
    }
}

void InterstitialAds::ShowSometimesAfterDelay(platform::World& world, float delaySecs) {
    // Without a live component in this world nothing is scheduled.
    if (InterstitialAds* ads = InstanceIn(instance, world)) {
        ads->StartTask("ShowSometimesAfterDelay", ShowSometimesLater(world, delaySecs));
    }
}

platform::Task InterstitialAds::ShowSometimesLater(platform::World& world, float delaySecs) {
    co_await platform::WaitSeconds{delaySecs};
    // The interval is checked after the wait, not when the delay was asked for. With a stamp of 50
    // and a delay of 2 s, calls at 100 and 101 run at 102 and 103: the first attempts a show, the
    // second comes 1 s later and does nothing.
    ShowSometimes(world);
}

void InterstitialAds::Preload(platform::World& world) {
    platform::Log::Info("Preloading AdMob Interstitial");
    platform::AdNetwork* network = world.OptionalService<platform::AdNetwork>();
    if (network == nullptr) {
        platform::Log::Error("InterstitialAds: there is no ad network in this run");
        return;
    }
    // The handle stored until now is left to whoever still holds it.
    adMobInterstitial = network->CreateInterstitial(adMobInterstitialID);
    platform::MainThreadQueue* queue = &world.GetMainThreadQueue();
    platform::World* target = &world;
    // The handler captures the queue and the world but no component, so both must outlive the
    // handle's events. It is attached before LoadAd.
    adMobInterstitial->OnAdClosed(
        [queue, target] { queue->Post([target] { HandleOnAdClosed(*target); }); });
    adMobInterstitial->LoadAd(FamilySafeAdRequest());
}

void InterstitialAds::HandleOnAdClosed(platform::World& world) {
    platform::Log::Info("AdMob Interstitial OnAdClosed");
    if (adMobInterstitial) {
        adMobInterstitial->Destroy();
        adMobInterstitial.reset();
    }
    Preload(world);
}

void InterstitialAds::InitInterstitial(const std::string& id) {
    adMobInterstitialID = id;
    // On desktop only the id is kept; the handle stays empty, so Show does nothing there.
    if (platform::DeviceIdentity::PlatformOf(GetWorld()) != platform::DevicePlatform::Desktop) {
        Preload(GetWorld());
    }
}

void InterstitialAds::Awake() {
    ClaimInstanceFirstCreatedWins(instance, *this);
}

void InterstitialAds::Start() {
    if (instance == platform::Ref<InterstitialAds>(this)) {
        StartTask("WaitForAdmobInit", WaitForAdmobInit());
    }
}

platform::Task InterstitialAds::WaitForAdmobInit() {
    co_await platform::NextFrame{};
    while (CarefulAdmobIniter::state.load() != InitState::Finish) {
        co_await platform::NextFrame{};
    }
    InitInterstitial(ADMOB_INTERSTITIAL_ID_ANDROID);
}

void InterstitialAds::OnDestroy() {
    // A later copy that is being destroyed fails this test and leaves the shared handle to the
    // instance that owns it.
    if (instance == platform::Ref<InterstitialAds>(this)) {
        instance = nullptr;
        if (adMobInterstitial) {
            adMobInterstitial->Destroy();
            adMobInterstitial.reset();
        }
    }
}

void InterstitialAds::Reflect(platform::ClassBuilder<InterstitialAds>& c) {
    c.Name("InterstitialAds").Base<platform::Component>();
    c.StaticField<&InterstitialAds::instance>("instance");
    c.StaticField<&InterstitialAds::adMobInterstitialID>("adMobInterstitialID");
    // As a reflected static the stamp takes part in the start-of-run restore, so the first-attempt
    // rule of ShowSometimes applies again in each run.
    c.StaticField<&InterstitialAds::timestampLastInterstitialShown>(
        "timestampLastInterstitialShown");
    // The handle is not a reflected field; it joins the start-of-run restore here.
    platform::AddStaticStateRestore([] { adMobInterstitial.reset(); });
}

}  // namespace game
