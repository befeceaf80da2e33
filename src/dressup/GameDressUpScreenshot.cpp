// GameDressUp: saving the outfit picture into the gallery, with the interface hidden, a
// four-second timeout, a status popup and a camera sound.

#include <fmt/format.h>

#include "ads/BannerAds.h"
#include "ads/InterstitialAds.h"
#include "dressup/GameDressUp.h"
#include "dressup/GameVersion.h"
#include "gallery/ScreenshotManager.h"
#include "gallery/StatusPopup.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/services/Localization.h"
#include "sound/AudioUtils.h"

namespace game {
namespace {

// StartTask and StopTask meet through this name, so both must use the constant.
constexpr const char* kTimeoutTask = "ScreenshotSaveTimeoutCoroutine";
// The saver's own confirmation comes half a second after the gallery took the picture; a
// save not confirmed by then counts as failed.
constexpr double kSaveTimeoutSeconds = 4.0;

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.Get()) {
        o->SetActive(active);
    }
}

}  // namespace

std::string GameDressUp::ScreenshotFileName(const platform::LocalDateTime& time) {
    return platform::FormatCompactDateTime(time) + ".png";
}

void GameDressUp::MakeScreenshotToGallery() {
    StartTask("MakeScreenshotToGallery", SavePicture());
}

platform::Task GameDressUp::SavePicture() {
    BannerAds::Hide(GetWorld());
    SetActive(canvas, false);
    const std::string fileName = ScreenshotFileName(platform::LocalClock::NowOf(GetWorld()));
    // Subscribed, and the timeout started, before the save begins, so that even an early finished
    // event finds its handler and a timeout to stop.
    ScreenshotManager::ScreenshotFinishedSaving.Subscribe(*this, &GameDressUp::OnScreenshotSaved);
    StartTask(kTimeoutTask, ScreenshotSaveTimeout());
    StartTask("Save", ScreenshotManager::Save(GetWorld(), fileName, screenshotsAlbumName, true));
    // Nothing is restored here: the interface and the banner come back in OnScreenshotSaved or in
    // the timeout.
    co_await platform::NextFrame{};
}

// The timeout and OnScreenshotSaved exclude each other: this one unsubscribes the handler, the
// handler stops this task. Whichever comes first ends the save, and a later confirmation shows no
// second popup.
platform::Task GameDressUp::ScreenshotSaveTimeout() {
    co_await platform::WaitSeconds{kSaveTimeoutSeconds};
    ScreenshotManager::ScreenshotFinishedSaving.Unsubscribe(*this, &GameDressUp::OnScreenshotSaved);
    SetActive(canvas, true);
    // Holds the localization term, not the translated text; it is set first because the
    // translation below reads it.
    msg = kTermScreenFailed;
    BannerAds::Show(GetWorld());
    ShowScreenshotStatusPopup(platform::Localization::TranslationOf(GetWorld(), msg));
}

void GameDressUp::OnScreenshotSaved(std::string path) {
    StopTask(kTimeoutTask);
    ScreenshotManager::ScreenshotFinishedSaving.Unsubscribe(*this, &GameDressUp::OnScreenshotSaved);
    SetActive(canvas, true);
    BannerAds::Show(GetWorld());
    msg = kTermScreenSuccessed;
    // The album follows the translation with no space added: "Saved to " and the album "DressUp"
    // give "Saved to 'DressUp'", the quoted name in italics, so any gap must come from the
    // translated text.
    std::string text =
        fmt::format("{0}<i>{1}</i>", platform::Localization::TranslationOf(GetWorld(), msg),
                    "'" + screenshotsAlbumName + "'");
    if (!GameVersion::RELEASE) {
        text += "\n" + path;
    }
    ShowScreenshotStatusPopup(text);
    AudioUtils::PlaySound(GetComponent<platform::AudioSource>(), audioMakeScreenshot, 1.0f);
}

void GameDressUp::ShowScreenshotStatusPopup(std::string message) {
    ShowStatusPopup(popupScreenshot.Get(), message);
}

void GameDressUp::CloseScreenshotStatusPopup() {
    SetActive(popupScreenshot, false);
    InterstitialAds::ShowSometimes(GetWorld());
}

}  // namespace game
