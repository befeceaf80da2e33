/*
 * Checks the permission dialog by running a whole world without a window and feeding it scripted
 * pointer input. The fixture starts on Android, where a request puts up an overlay that holds the
 * pointer until one of its buttons is tapped; the tests read the result back through the
 * permission state, the overlay count, the input capture, the log and the drawn pixels. Each
 * scripted frame closed with EndFrame needs a world step to be played, so taps go through Press,
 * which does both.
 */
#include "platform/services/Permissions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/backends/headless/HeadlessFrameBackend.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/services/DeviceIdentity.h"

namespace platform {
namespace {

constexpr const char* kStorage = Permissions::kWriteExternalStorage;

// A run drawn offscreen, so that the dialog is an overlay and takes the pointer.
class PermissionsTest : public ::testing::Test {
protected:
    PermissionsTest() { world.GetScreen().SetSize(360, 640); }

    void Tap(glm::vec2 at) { Press(at, at); }
    // Queues two frames, the press in one and the release in the next, then steps twice so that
    // both are played. Different points for down and up make a press that slides off its button.
    void Press(glm::vec2 down, glm::vec2 up) {
        script.MouseDown(down);
        script.EndFrame();
        script.MouseUp(up);
        script.EndFrame();
        world.Step();
        world.Step();
    }
    // Must use the size that the constructor gives the screen, or the taps would miss the buttons.
    Permissions::DialogLayout Layout() const { return Permissions::LayoutFor(360, 640); }
    FrameComposer& Composer() { return world.GetService<FrameComposer>(); }

    // The order of the members matters: each is built from those above it, and the identity is
    // attached to the world before the permissions are made. Destruction runs the other way, so
    // the world goes last.
    World world;
    ScriptedInputSource script;
    Input input{&script};
    HeadlessFrameBackend backend{world, input, nullptr, std::filesystem::temp_directory_path()};
    DeviceIdentity identity{DevicePlatform::Android};
    ServiceAttachment attachIdentity{world, identity};
    Permissions permissions{world, "Game"};
};

TEST_F(PermissionsTest, OnTheDesktopAndIOSEveryPermissionIsGrantedAndNothingIsShown) {
    for (DevicePlatform platform : {DevicePlatform::Desktop, DevicePlatform::IOS}) {
        // The permissions object already exists here, so its answers must follow the platform at
        // the time of the call, not the one it was built under.
        identity.SetPlatform(platform);
        EXPECT_TRUE(permissions.HasUserAuthorizedPermission(kStorage));
        permissions.RequestUserPermission(kStorage);
        EXPECT_TRUE(permissions.PendingRequest().empty());
        EXPECT_EQ(Composer().OverlayCount(), 0u);
    }
}

TEST_F(PermissionsTest, OnAndroidARequestShowsTheDialogWhichTakesThePointerUntilAnswered) {
    EXPECT_FALSE(permissions.HasUserAuthorizedPermission(kStorage));
    LogCapture log;
    permissions.RequestUserPermission(kStorage);
    permissions.RequestUserPermission(kStorage);  // one dialog at a time
    EXPECT_EQ(permissions.PendingRequest(), kStorage);
    EXPECT_EQ(Composer().OverlayCount(), 1u);
    EXPECT_TRUE(input.IsPointerCaptured());

    // While it is up the game reads no presses.
    script.MouseDown({10, 10});
    script.EndFrame();
    world.Step();
    EXPECT_FALSE(input.GetMouseButtonDown());
    script.MouseUp({10, 10});
    script.EndFrame();
    world.Step();
    EXPECT_EQ(permissions.PendingRequest(), kStorage);  // a tap beside the buttons

    Tap(Layout().allow.Center());
    EXPECT_TRUE(permissions.PendingRequest().empty());
    EXPECT_TRUE(permissions.HasUserAuthorizedPermission(kStorage));
    EXPECT_FALSE(input.IsPointerCaptured());
    EXPECT_EQ(Composer().OverlayCount(), 0u);
    EXPECT_THAT(log.Infos(),
                ::testing::ElementsAre("Permission requested: " + std::string(kStorage),
                                       "Permission allowed: " + std::string(kStorage)));
}

TEST_F(PermissionsTest, DenyLeavesThePermissionMissingAndTheNextRequestAsksAgain) {
    permissions.RequestUserPermission(kStorage);
    Tap(Layout().deny.Center());
    EXPECT_TRUE(permissions.PendingRequest().empty());
    EXPECT_FALSE(permissions.HasUserAuthorizedPermission(kStorage));
    permissions.RequestUserPermission(kStorage);
    EXPECT_EQ(permissions.PendingRequest(), kStorage);
}

TEST_F(PermissionsTest, APressThatLeavesItsButtonBeforeTheReleaseAnswersNothing) {
    permissions.RequestUserPermission(kStorage);
    // Down on allow and up on deny: neither button had both halves of the tap, so the request
    // stays pending.
    Press(Layout().allow.Center(), Layout().deny.Center());
    EXPECT_EQ(permissions.PendingRequest(), kStorage);
    // A finger works as the mouse does.
    script.TouchDown(0, Layout().allow.Center());
    script.EndFrame();
    script.TouchUp(0, Layout().allow.Center());
    script.EndFrame();
    world.Step();
    world.Step();
    world.Step();
    EXPECT_TRUE(permissions.HasUserAuthorizedPermission(kStorage));
}

TEST_F(PermissionsTest, TheDialogIsDrawnOverTheGameWithItsButtonsInsideThePanel) {
    permissions.RequestUserPermission(kStorage);
    world.Step();
    const Permissions::DialogLayout layout = Layout();
    for (const Rect& button : {layout.allow, layout.deny}) {
        EXPECT_TRUE(layout.panel.Contains(button.Min()));
        EXPECT_TRUE(layout.panel.Contains(button.Max()));
    }
    // The two buttons must not share the spot that Tap aims at, or one tap could count for both.
    EXPECT_FALSE(layout.allow.Contains(layout.deny.Center()));
    // Inside the panel the frame is light; outside it the game is dimmed (it was black).
    const FrameBuffer& frame = Composer().Frame();
    const glm::vec2 inside = layout.panel.Center();
    // Wide limits on the red channel rather than exact colours, so a small change of shade does
    // not break the test.
    EXPECT_GT(frame.AtScreen(int(inside.x), int(inside.y)).r, 200);
    EXPECT_LT(frame.AtScreen(5, 5).r, 60);
}

}  // namespace
}  // namespace platform
