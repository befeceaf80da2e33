/*
 * Connects a button to the screenshot package's manager in Start, then decides at each press
 * between capturing and asking for the storage permission. The two static accessors stand apart
 * from that path and only read or write one number in the settings store.
 */
#include "gallery/ScreenshotButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/Permissions.h"
#include "platform/settings/SettingsStore.h"

namespace game {

int32_t ScreenshotButton::GetUserPermission(const platform::World& world) {
    // Without a settings store the result is -1, the same as for a key that was never written.
    return world.HasSettings() ? world.Settings().GetInt(sUserPermission, -1) : -1;
}

void ScreenshotButton::SetUserPermission(platform::World& world, int32_t value) {
    if (world.HasSettings()) {
        world.Settings().SetInt(sUserPermission, value);
    }
}

void ScreenshotButton::Start() {
    m_ScreenshotManager = platform::Ref<platform::ScreenshotCaptureManager>(
        GetWorld().FindObjectOfType<platform::ScreenshotCaptureManager>());
    m_Button = platform::Ref<platform::Button>(GetComponent<platform::Button>());
    if (platform::Button* button = m_Button.Get()) {
        button->AddListener(*this, [this] { OnClickCallback(); });
    }
}

void ScreenshotButton::OnClickCallback() {
    platform::ScreenshotCaptureManager* manager = m_ScreenshotManager.Get();
    if (manager == nullptr) {
        return;
    }
    platform::World& world = GetWorld();
    const char* permission = platform::Permissions::kWriteExternalStorage;
    // Asked again at each press, so a permission granted since the last one takes effect without
    // any stored state.
    if (platform::Permissions::HasUserAuthorizedPermissionIn(world, permission)) {
        manager->Capture();
        return;
    }
    platform::Permissions::RequestUserPermissionIn(world, permission);
}

}  // namespace game
