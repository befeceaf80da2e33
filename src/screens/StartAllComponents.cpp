#include "screens/StartAllComponents.h"

#include "ads/InterstitialAds.h"
#include "platform/core/World.h"
#include "platform/settings/SettingsStore.h"

namespace game {

void StartAllComponents::Start() {
    // Exactly 1: any other value counts as a first launch.
    if (GetWorld().Settings().GetInt("FirstLaunch", 0) == 1) {
        StartTask("StartInter", StartInter());
    }
}

platform::Task StartAllComponents::StartInter() {
    co_await platform::WaitSeconds{0.5};
    InterstitialAds::Show(GetWorld());
}

}  // namespace game
