/*
 * Registers each advertising component type with the caller's registry; a new type in this group
 * needs its own line here before content can name it.
 */
#include "ads/AdsClasses.h"

#include "ads/AdmobTestPanel.h"
#include "ads/BannerAds.h"
#include "ads/CarefulAdmobIniter.h"
#include "ads/CarefulRewardAdmobAds.h"
#include "ads/InterstitialAds.h"

namespace game {

void RegisterAdsClasses(platform::ClassRegistry& registry) {
    registry.Register<CarefulAdmobIniter>();
    registry.Register<BannerAds>();
    registry.Register<InterstitialAds>();
    registry.Register<CarefulRewardAdmobAds>();
    registry.Register<AdmobTestPanel>();
}

}  // namespace game
