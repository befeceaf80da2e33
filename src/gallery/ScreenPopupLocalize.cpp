/*
 * Links the screenshot package's export notifications to a translated message. OnEnable and
 * OnDisable add and remove the two subscriptions through the stored listener ids. Each callback
 * records its term in msgLoc, translates it at that moment and passes the text to
 * ShowScreenshotStatusPopup, the one place that fills the popup.
 */
#include "gallery/ScreenPopupLocalize.h"

#include "ads/BannerAds.h"
#include "ads/InterstitialAds.h"
#include "gallery/StatusPopup.h"
#include "platform/core/World.h"
#include "platform/services/ApplicationInfo.h"
#include "platform/services/Localization.h"

namespace game {

void ScreenPopupLocalize::OnEnable() {
    platform::ScreenshotPackage* package = platform::ScreenshotPackage::Of(GetWorld());
    if (package == nullptr) {
        return;
    }
    // Each subscription first removes the one made before, so that enabling again never
    // subscribes twice.
    package->exportSucceeded.Remove(successListener);
    successListener = package->exportSucceeded.Add(
        *this,
        [this](const platform::ExportedPicture& picture) { ExportSuccessCallback(picture); });
    package->exportFailed.Remove(failureListener);
    failureListener = package->exportFailed.Add(
        *this,
        [this](const platform::ExportedPicture& picture) { ExportFailureCallback(picture); });
}

void ScreenPopupLocalize::OnDisable() {
    Unsubscribe();
}

void ScreenPopupLocalize::Unsubscribe() {
    if (platform::ScreenshotPackage* package = platform::ScreenshotPackage::Of(GetWorld())) {
        package->exportSucceeded.Remove(successListener);
        package->exportFailed.Remove(failureListener);
    }
    // Reset even when the package is gone, so the next OnEnable does not pass an outdated id to
    // Remove; 0 is also the value before the first enable.
    successListener = 0;
    failureListener = 0;
}

void ScreenPopupLocalize::ExportSuccessCallback(const platform::ExportedPicture& resolution) {
    (void)resolution;
    msgLoc = kTermScreenSuccessed;
    const platform::World& world = GetWorld();
    // No space is put before the quote: a translation "Saved in " with a product "Game" gives
    // "Saved in 'Game'", so the space has to come from the translation.
    ShowScreenshotStatusPopup(platform::Localization::TranslationOf(world, msgLoc) + "'" +
                              platform::ApplicationInfo::ProductNameOf(world) + "'");
}

void ScreenPopupLocalize::ExportFailureCallback(const platform::ExportedPicture& resolution) {
    (void)resolution;
    msgLoc = kTermScreenFailed;
    ShowScreenshotStatusPopup(platform::Localization::TranslationOf(GetWorld(), msgLoc));
}

void ScreenPopupLocalize::ExportFailurePermissionCallback() {
    msgLoc = kTermScreenFailed;
    BannerAds::Show(GetWorld());
    ShowScreenshotStatusPopup(platform::Localization::TranslationOf(GetWorld(), msgLoc));
}

void ScreenPopupLocalize::ShowScreenshotStatusPopup(std::string msg) {
    ShowStatusPopup(popupScreenshot.Get(), msg);
}

void ScreenPopupLocalize::CloseScreenshotStatusPopup() {
    if (platform::GameObject* popup = popupScreenshot.Get()) {
        popup->SetActive(false);
    }
    // Reached after the popup is hidden, and also when there is no popup object to hide.
    InterstitialAds::ShowSometimes(GetWorld());
}

}  // namespace game
