#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/services/ScreenshotPackage.h"
#include "platform/ui/Button.h"

namespace game {

// A button that hands the picture to the screenshot-capture package, once Android's storage
// permission is granted. On its first frame it finds the package's manager in the scene (the
// first one; one added later is not seen) and listens to its own object's button. A press:
// - without a manager (none found, or gone since): nothing;
// - with "android.permission.WRITE_EXTERNAL_STORAGE" granted: the manager captures, and the
//   package's notifications tell how the export went;
// - otherwise: the system asks the player for the permission, and nothing more; the player
//   presses again once it is granted.
class ScreenshotButton : public platform::Component {
public:
    static constexpr const char* sUserPermission = "userGaleryPermission";
    // The player's answer about gallery access, kept for later (-1: never asked). Nothing reads
    // or writes it yet.
    static int32_t GetUserPermission(const platform::World& world);
    static void SetUserPermission(platform::World& world, int32_t value);

    void Start() override;
    void OnClickCallback();

    static void Reflect(platform::ClassBuilder<ScreenshotButton>& c) {
        c.Name("ScreenshotButton").Base<platform::Component>();
        c.Field<&ScreenshotButton::m_Button>("m_Button").Private();
        c.Field<&ScreenshotButton::m_ScreenshotManager>("m_ScreenshotManager").Private();
        c.Method<&ScreenshotButton::OnClickCallback>("OnClickCallback");
    }

private:
    platform::Ref<platform::Button> m_Button;
    platform::Ref<platform::ScreenshotCaptureManager> m_ScreenshotManager;
};

}  // namespace game
