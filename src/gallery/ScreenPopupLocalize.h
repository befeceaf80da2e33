#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/ListenerList.h"
#include "platform/services/ScreenshotPackage.h"

namespace game {

// The status popup of the screenshot-capture package: while enabled it listens to the
// package's export notifications and shows a localized success or failure message in
// `popupScreenshot`. However often it is enabled, it holds one subscription per notification.
// The popup stays until its close button; a new notification while it is open replaces the
// text.
class ScreenPopupLocalize : public platform::Component {
public:
    // The popup; a text widget among its children shows the message.
    platform::Ref<platform::GameObject> popupScreenshot;

    void OnEnable() override;
    void OnDisable() override;

    // "ScreenSuccessed" followed by the product name in single quotes.
    void ExportSuccessCallback(const platform::ExportedPicture& resolution);
    // "ScreenFailed".
    void ExportFailureCallback(const platform::ExportedPicture& resolution);
    // For the package's notice about a missing permission, bound in the scene: "ScreenFailed",
    // and the banner comes back.
    void ExportFailurePermissionCallback();
    void ShowScreenshotStatusPopup(std::string msg);
    // The popup's close button: hides it, then lets the interstitial rule decide.
    void CloseScreenshotStatusPopup();

    const std::string& GetMessageTerm() const { return msgLoc; }

    static void Reflect(platform::ClassBuilder<ScreenPopupLocalize>& c) {
        c.Name("ScreenPopupLocalize").Base<platform::Component>();
        c.Field<&ScreenPopupLocalize::popupScreenshot>("popupScreenshot");
        c.Field<&ScreenPopupLocalize::msgLoc>("msgLoc").Private();
        c.Method<&ScreenPopupLocalize::ExportFailurePermissionCallback>(
            "ExportFailurePermissionCallback");
        c.Method<&ScreenPopupLocalize::CloseScreenshotStatusPopup>("CloseScreenshotStatusPopup");
    }

private:
    void Unsubscribe();

    // The localization term of the message shown last.
    std::string msgLoc;
    platform::ListenerId successListener = 0;
    platform::ListenerId failureListener = 0;
};

}  // namespace game
