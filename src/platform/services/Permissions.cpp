/*
 * Keeps the permissions the player has granted and runs the dialog that asks for them.
 * RequestUserPermission stores the name in pending_ and shows the dialog; pending_ being non-empty
 * is what marks a request as open throughout. The dialog reads its input while it is drawn, and a
 * tap on a button, or the back button, ends in AnswerRequest, which clears pending_, hides the
 * dialog and records a grant. LayoutFor is shared by the drawing, the hit test and the script
 * command, so the three agree on where the buttons are.
 */
#include "platform/services/Permissions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "platform/base/Log.h"
#include "platform/core/ServiceScripting.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/FrameComposer.h"
#include "platform/services/DeviceIdentity.h"
#include "platform/services/Localization.h"

namespace platform {
namespace {

// A rectangle measured from the bottom-left, as the overlay measures: from the top-left.
Rect FromTop(const Rect& r, int screenHeight) {
    // On a screen 1000 high, a rectangle with y 100 and height 50 gets y 1000 - 150 = 850, its
    // upper edge measured from the top.
    return {r.x, float(screenHeight) - (r.y + r.height), r.width, r.height};
}

// What the dialog's question calls the permission.
std::string Describe(const World& world, std::string_view permission) {
    if (permission == Permissions::kWriteExternalStorage) {
        return Localization::TextOrOwn(world, "PermissionStorage",
                                       "photos, media and files on your device");
    }
    return std::string(permission);
}

}  // namespace

Permissions::Permissions(World& world, std::string productName)
    : world_(world), productName_(std::move(productName)) {}

Permissions::~Permissions() {
    // Input was given the address of dialog_, so the capture has to end before the dialog is
    // destroyed. This uses world_, which must still be alive.
    Hide();
}

bool Permissions::IsAndroid() const {
    return DeviceIdentity::PlatformOf(world_) == DevicePlatform::Android;
}

bool Permissions::HasUserAuthorizedPermission(std::string_view permission) const {
    // Off Android the grants are not consulted at all.
    return !IsAndroid() || granted_.find(permission) != granted_.end();
}

void Permissions::RequestUserPermission(std::string_view permission) {
    // A request made while another is open is dropped, not queued; the caller has to ask again
    // after the answer.
    if (HasUserAuthorizedPermission(permission) || !pending_.empty()) {
        return;
    }
    // Set before Show(), because the dialog draws nothing while pending_ is empty.
    pending_ = std::string(permission);
    Log::InfoF("Permission requested: {}", pending_);
    Show();
}

void Permissions::AnswerRequest(Answer answer) {
    // Without an open request there is no name to grant, so a stray answer changes nothing.
    if (pending_.empty()) {
        return;
    }
    const std::string permission = std::move(pending_);
    // A moved-from string has no guaranteed content, and other methods read an empty pending_ as
    // "no request".
    pending_.clear();
    Hide();
    if (answer == Answer::Allow) {
        granted_.insert(permission);
    }
    Log::InfoF("Permission {}: {}", answer == Answer::Allow ? "allowed" : "denied", permission);
}

void Permissions::Show() {
    if (auto* composer = world_.OptionalService<FrameComposer>()) {
        shown_ = composer->AddOverlay(dialog_);
        // The pointer is captured only along with the overlay. The dialog reads touches from
        // DrawOverlay, so without a composer it would hold the pointer and never answer.
        if (auto* input = world_.OptionalService<Input>()) {
            input->CapturePointer(&dialog_);
        }
    }
}

void Permissions::Hide() {
    shown_.Reset();
    if (auto* input = world_.OptionalService<Input>()) {
        input->ReleasePointer(&dialog_);
    }
}

// Sizes follow the screen width, with the height limited for wide screens. For 1000 x 2000 the
// panel is 840 wide and min(480, 420) = 420 high, at (80, 790). The buttons are 218 x 109 with a
// margin of 34, so Allow starts at x 80 + 840 - 34 - 218 = 668 and Deny at 668 - 34 - 218 = 416,
// both at y 790 + 34 = 824.
Permissions::DialogLayout Permissions::LayoutFor(int screenWidth, int screenHeight) {
    const float w = float(screenWidth);
    const float h = float(screenHeight);
    DialogLayout layout;
    const float panelWidth = std::round(w * 0.84f);
    const float panelHeight = std::round(std::min(h * 0.24f, w * 0.42f));
    layout.panel = {std::round((w - panelWidth) / 2), std::round((h - panelHeight) / 2), panelWidth,
                    panelHeight};
    const float buttonWidth = std::round(panelWidth * 0.26f);
    const float buttonHeight = std::round(panelHeight * 0.26f);
    const float margin = std::round(panelWidth * 0.04f);
    const float bottom = layout.panel.y + margin;
    layout.allow = {layout.panel.x + panelWidth - margin - buttonWidth, bottom, buttonWidth,
                    buttonHeight};
    layout.deny = {layout.allow.x - margin - buttonWidth, bottom, buttonWidth, buttonHeight};
    return layout;
}

bool Permissions::HasUserAuthorizedPermissionIn(const World& world, std::string_view permission) {
    if (const Permissions* permissions = world.OptionalService<Permissions>()) {
        return permissions->HasUserAuthorizedPermission(permission);
    }
    // With no service there is nowhere a grant could have been recorded, so on Android the answer
    // is no.
    return DeviceIdentity::PlatformOf(world) != DevicePlatform::Android;
}

void Permissions::RequestUserPermissionIn(World& world, std::string_view permission) {
    if (Permissions* permissions = world.OptionalService<Permissions>()) {
        permissions->RequestUserPermission(permission);
        return;
    }
    Log::ErrorF("Cannot ask for the permission {}: this run has no permissions service",
                permission);
}

// ---- the dialog -----------------------------------------------------------------------------

Permissions::Dialog::Part Permissions::Dialog::PartAt(glm::vec2 screenPoint, int screenWidth,
                                                      int screenHeight) const {
    // The point and the layout both count from the bottom-left, so no FromTop here. A point on the
    // panel beside the buttons gives None.
    const DialogLayout layout = LayoutFor(screenWidth, screenHeight);
    if (layout.allow.Contains(screenPoint)) {
        return Part::Allow;
    }
    if (layout.deny.Contains(screenPoint)) {
        return Part::Deny;
    }
    return Part::None;
}

void Permissions::Dialog::ReadPointer(int screenWidth, int screenHeight) {
    const auto* input = owner_.world_.OptionalService<Input>();
    if (input == nullptr || !input->HoldsPointer(this)) {
        return;
    }
    const Input::CapturedPointer pointer = input->Captured(this);
    // The back button dismisses the dialog, which the system counts as a refusal.
    if (pointer.GetBackButtonDown()) {
        // Cleared so that a press begun on this dialog does not carry over to the next one.
        pressed_ = Part::None;
        owner_.AnswerRequest(Answer::Deny);
        return;
    }
    // A button answers when the press that went down on it also comes up on it.
    std::optional<glm::vec2> down;
    std::optional<glm::vec2> up;
    if (pointer.GetMouseButtonDown()) {
        down = glm::vec2(pointer.MousePosition());
    }
    if (pointer.GetMouseButtonUp()) {
        up = glm::vec2(pointer.MousePosition());
    }
    // Touches write to the same two variables as the mouse, so a tap reported both ways is handled
    // once. With several touches in a frame, the last one to begin and the last one to end count.
    for (const Touch& touch : pointer.Touches()) {
        if (touch.phase == TouchPhase::Began) {
            down = touch.position;
        } else if (touch.phase == TouchPhase::Ended) {
            up = touch.position;
        } else if (touch.phase == TouchPhase::Canceled) {
            pressed_ = Part::None;
        }
    }
    // The press is handled before the release, so a tap that begins and ends within one frame
    // still answers.
    if (down) {
        pressed_ = PartAt(*down, screenWidth, screenHeight);
    }
    if (up) {
        const Part released = PartAt(*up, screenWidth, screenHeight);
        const Part pressed = pressed_;
        pressed_ = Part::None;
        // The test for None matters: a press and release both outside the buttons would match too
        // and be taken as Deny. A finger already down when the dialog appeared leaves pressed_ at
        // None, so lifting it over a button answers nothing.
        if (released != Part::None && released == pressed) {
            owner_.AnswerRequest(released == Part::Allow ? Answer::Allow : Answer::Deny);
        }
    }
}

void Permissions::Dialog::DrawOverlay(OverlayDrawList& draw, int screenWidth, int screenHeight) {
    // The frame's input is final by the time overlays are drawn; an answer read here hides the
    // dialog from this picture on and counts for the game from the next frame.
    ReadPointer(screenWidth, screenHeight);
    // ReadPointer may just have answered the request, so this must be tested after it.
    if (owner_.pending_.empty()) {
        return;
    }
    const DialogLayout layout = LayoutFor(screenWidth, screenHeight);
    const Rect panel = FromTop(layout.panel, screenHeight);
    // 8.5 percent of the panel's height, cut to a whole number: 420 gives 35. Small panels keep a
    // size of 12.
    const int textSize = std::max(12, int(layout.panel.height * 0.085f));
    const float margin = layout.panel.width * 0.06f;

    // Drawn from back to front: the shade over the whole screen, the panel, then the texts and
    // buttons.
    draw.FillRect({0, 0, float(screenWidth), float(screenHeight)}, {0, 0, 0, 0.5f});
    draw.FillRect(panel, {0.98f, 0.98f, 0.98f, 1});
    GUIStyle question{TextAnchor::UpperLeft, textSize, {0.13f, 0.13f, 0.13f, 1}};
    // The places are filled by name, so a translation may put {app} and {what} in either order.
    draw.Label({panel.x + margin, panel.y + margin, panel.width - 2 * margin, panel.height * 0.5f},
               Localization::FillIn(
                   Localization::FillIn(Localization::TextOrOwn(owner_.world_, "PermissionQuestion",
                                                                "Allow {app} to access\n{what}?"),
                                        "app", owner_.productName_),
                   "what", Describe(owner_.world_, owner_.pending_)),
               question);
    GUIStyle buttonText{TextAnchor::MiddleCenter, textSize, {0.0f, 0.45f, 0.42f, 1}};
    const std::string deny = Localization::TextOrOwn(owner_.world_, "PermissionDeny", "DENY");
    const std::string allow = Localization::TextOrOwn(owner_.world_, "PermissionAllow", "ALLOW");
    for (auto [rect, label, part] : {std::tuple{layout.deny, deny, Part::Deny},
                                     std::tuple{layout.allow, allow, Part::Allow}}) {
        const Rect onScreen = FromTop(rect, screenHeight);
        // pressed_ changes on press, release and cancel but not on movement, so the button stays
        // tinted when the finger slides off it.
        if (pressed_ == part) {
            draw.FillRect(onScreen, {0.0f, 0.45f, 0.42f, 0.15f});
        }
        draw.Label(onScreen, label, buttonText);
    }
}

namespace {

// permission-dialog allow|deny
std::string CheckDialogAnswer(const ScriptArguments& arguments) {
    if (arguments[0] != "allow" && arguments[0] != "deny") {
        return fmt::format("\"{}\" is not allow or deny", arguments[0]);
    }
    return {};
}

bool DialogShown(const World& world) {
    const Permissions* permissions = world.OptionalService<Permissions>();
    // Tells whether a request is open, which is also true in a run without a composer, where
    // nothing is drawn.
    return permissions != nullptr && !permissions->PendingRequest().empty();
}

// A finger on the dialog's button, as the player would: the dialog reads its own touches.
ServiceCommandOutcome RunDialogAnswer(World& world, const ScriptArguments& arguments) {
    if (!DialogShown(world)) {
        return {"no permission dialog is shown"};
    }
    const Screen& screen = world.GetScreen();
    const Permissions::DialogLayout layout = Permissions::LayoutFor(screen.width, screen.height);
    ServiceCommandOutcome outcome;
    // Any word but "allow" picks Deny here; CheckDialogAnswer is what refuses other words. The
    // centre is in pixels from the bottom-left, as PartAt expects: for Allow on 1000 x 2000 it is
    // (777, 878.5).
    outcome.tapAt = (arguments[0] == "allow" ? layout.allow : layout.deny).Center();
    // A request still open means that the tap did not reach the button. The world comes in as an
    // argument, so the function holds no reference to this call's variables.
    outcome.afterTap = [](World& tapped) -> std::string {
        return DialogShown(tapped) ? "the dialog did not take the tap" : "";
    };
    return outcome;
}

constexpr ServiceScriptCommand kCommands[] = {
    {"permission-dialog", "permission-dialog allow|deny", 1, 1, &CheckDialogAnswer,
     &RunDialogAnswer},
};

}  // namespace

// A const at namespace scope is private to its source file by default; the extern declaration in
// the header is what lets other files link to it.
const ServiceScripting kPermissionsScripting = {kCommands, {}};

}  // namespace platform
