#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace platform {
class BannerView;
class World;
}  // namespace platform

namespace game {

// One banner at the top of the screen for the whole run, created once the ad service has
// started; other screens hide it (while the outfit picture is taken) and show it again. The
// first BannerAds of the run survives scene loads; a later copy destroys its own object.
class BannerAds : public platform::Component {
public:
    static constexpr const char* ADMOB_BANNER_ID_ANDROID = "ca-app-pub-4718203956281734/5937104826";
    static constexpr const char* ADMOB_BANNER_ID_IOS = "";
    // Wider than any phone's screen (24576 pixels at the usual scale of 3): the banner's width
    // in units is cut there, so that it always fits an int.
    static constexpr int kWidestBannerUnits = 8192;

    static inline platform::Ref<BannerAds> instance;
    // The banner, once created.
    std::shared_ptr<platform::BannerView> bannerView;

    // Show or hide the banner of `world`'s BannerAds; nothing before it exists.
    static void Show(const platform::World& world);
    static void Hide(const platform::World& world);

    // Creates the banner with ad unit `id`, as wide as the safe area, and asks for its ad.
    void CreateBanner(const std::string& id);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Reflect(platform::ClassBuilder<BannerAds>& c) {
        c.Name("BannerAds").Base<platform::Component>();
        c.StaticField<&BannerAds::instance>("instance");
    }

private:
    platform::Task WaitForAdmobInit();
};

}  // namespace game
