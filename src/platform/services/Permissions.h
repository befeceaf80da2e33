#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/render/Overlay.h"
#include "platform/ui/Rect.h"

namespace platform {

struct ServiceScripting;

class World;

// The phone's runtime permissions, a world service (ServiceAttachment(world, permissions)).
//
// - On Android a permission is not granted until the player allows it. A request shows the
//   system's dialog over the game, with Deny and Allow; while it is up it takes every touch
//   (Input's pointer capture), so the game underneath reads none. A press and release on one of
//   its buttons answers it; the answer counts from the next frame. Denying leaves the
//   permission not granted, and a later request asks again.
// - On the desktop and iOS every permission counts as granted and a request shows nothing.
// - Grants last as long as this service (one run of the game).
//
// It takes the platform from the world's DeviceIdentity at every question, so a script that
// switches the platform switches the answers. Without a FrameComposer (a run that draws
// nothing) the dialog is not drawn and takes no touches; AnswerRequest answers it.
class Permissions {
public:
    static constexpr const char* kWriteExternalStorage =
        "android.permission.WRITE_EXTERNAL_STORAGE";

    enum class Answer { Deny, Allow };

    // `world` must outlive this; the product name goes into the dialog's question.
    Permissions(World& world, std::string productName);
    ~Permissions();
    Permissions(const Permissions&) = delete;
    Permissions& operator=(const Permissions&) = delete;

    bool HasUserAuthorizedPermission(std::string_view permission) const;
    // Shows the dialog for `permission` unless it is granted or a dialog is already up.
    void RequestUserPermission(std::string_view permission);
    // The permission the dialog on screen asks for; empty when none is up.
    const std::string& PendingRequest() const { return pending_; }
    // What a tap on one of the dialog's buttons does.
    void AnswerRequest(Answer answer);

    // The dialog's parts on a screen of this size, in screen pixels from the bottom-left (as
    // input and automation scripts give positions).
    struct DialogLayout {
        Rect panel;
        Rect deny;
        Rect allow;
    };
    static DialogLayout LayoutFor(int screenWidth, int screenHeight);

    // By the service attached to `world`; without one, as the platform answers on its own:
    // granted everywhere but on Android.
    static bool HasUserAuthorizedPermissionIn(const World& world, std::string_view permission);
    // Logs an error line when `world` has no Permissions attached.
    static void RequestUserPermissionIn(World& world, std::string_view permission);

private:
    class Dialog : public Overlay {
    public:
        explicit Dialog(Permissions& owner) : owner_(owner) {}
        void DrawOverlay(OverlayDrawList& draw, int screenWidth, int screenHeight) override;

    private:
        enum class Part { None, Deny, Allow };
        Part PartAt(glm::vec2 screenPoint, int screenWidth, int screenHeight) const;
        void ReadPointer(int screenWidth, int screenHeight);

        Permissions& owner_;
        Part pressed_ = Part::None;
    };

    bool IsAndroid() const;
    void Show();
    void Hide();

    World& world_;
    std::string productName_;
    std::set<std::string, std::less<>> granted_;
    std::string pending_;
    Dialog dialog_{*this};
    OverlayPass::Registration shown_;
};

// The permissions' script command: permission-dialog answers the dialog that is up
// (docs/automation.md).
extern const ServiceScripting kPermissionsScripting;

}  // namespace platform
