/*
 * Creates one banner once the ad service has started, and lets other code show or hide it by
 * world. Awake claims the process-wide instance, Start lets only the claimed component wait for
 * CarefulAdmobIniter to reach Finish, and the waiting task then fills bannerView. Until that
 * happens Show and Hide find no banner and do nothing.
 */
#include "ads/BannerAds.h"

#include <algorithm>

#include "ads/AdRequests.h"
#include "ads/CarefulAdmobIniter.h"
#include "framework/ProcessWide.h"
#include "platform/core/World.h"
#include "platform/services/AdNetwork.h"

namespace game {

namespace {

BannerAds* LiveBannerAds(const platform::World& world) {
    BannerAds* ads = InstanceIn(BannerAds::instance, world);
    return ads != nullptr && ads->bannerView ? ads : nullptr;
}

}  // namespace

void BannerAds::Show(const platform::World& world) {
    if (BannerAds* ads = LiveBannerAds(world)) {
        ads->bannerView->Show();
    }
}

void BannerAds::Hide(const platform::World& world) {
    if (BannerAds* ads = LiveBannerAds(world)) {
        ads->bannerView->Hide();
    }
}

void BannerAds::CreateBanner(const std::string& id) {
    platform::AdNetwork* network = GetWorld().ServiceFor<platform::AdNetwork>(*this);
    if (network == nullptr) {
        return;
    }
    const platform::Screen& screen = GetWorld().GetScreen();
    const float safeWidth = screen.safeArea.z;
    // A safe area without width falls back to the full screen width.
    const float widthPixels = safeWidth > 0.0f ? safeWidth : static_cast<float>(screen.width);
    // Toward zero: 1000 pixels at a scale of 3 make 333 units. Checked before it becomes an
    // int: a scale near 0 makes a quotient that no int holds.
    const float units = widthPixels / network->DeviceScale();
    // A width of 1080 pixels at a scale of 3 gives 360 units; 30000 pixels give 10000, cut to
    // 8192. A scale of 0 gives infinity, which is cut as well, while a negative quotient or a NaN
    // fails the comparison and gives 0.
    const int width =
        units >= 0.0f ? static_cast<int>(std::min(units, float(kWidestBannerUnits))) : 0;
    const platform::AdSize size = network->AnchoredAdaptiveBannerSize(width);
    bannerView = network->CreateBanner(id, size, platform::AdPosition::Top);
    bannerView->LoadAd(FamilySafeAdRequest());
}

void BannerAds::Awake() {
    ClaimInstanceFirstCreatedWins(instance, *this);
}

void BannerAds::Start() {
    if (instance == platform::Ref<BannerAds>(this)) {
        StartTask("WaitForAdmobInit", WaitForAdmobInit());
    }
}

platform::Task BannerAds::WaitForAdmobInit() {
    co_await platform::NextFrame{};
    while (CarefulAdmobIniter::state.load() != InitState::Finish) {
        co_await platform::NextFrame{};
    }
    CreateBanner(ADMOB_BANNER_ID_ANDROID);
}

void BannerAds::OnDestroy() {
    // By identity: a Ref to this component already reads as absent during its teardown.
    if (instance == platform::Ref<BannerAds>(this)) {
        instance = nullptr;
        if (bannerView) {
            // bannerView is a shared pointer and reset() gives up just this reference, so the
            // banner is destroyed explicitly first.
            bannerView->Destroy();
            bannerView.reset();
        }
    }
}

}  // namespace game
