/*
 * Checks how a device platform is named, looked up and chosen. Names convert to a DevicePlatform
 * and back, a World answers with the platform of the DeviceIdentity set as its service, and
 * ParseCommandLine writes the chosen platform into AppOptions.
 */
#include "platform/services/DeviceIdentity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "platform/core/World.h"

namespace app {
namespace {

using platform::DeviceIdentity;
using platform::DevicePlatform;

TEST(DeviceIdentityTest, PlatformsAreNamedAsTheCommandLineNamesThem) {
    for (DevicePlatform p :
         {DevicePlatform::Desktop, DevicePlatform::Android, DevicePlatform::IOS}) {
        EXPECT_EQ(platform::DevicePlatformFromName(platform::DevicePlatformName(p)), p);
    }
    EXPECT_EQ(platform::DevicePlatformName(DevicePlatform::IOS), "ios");
    // Reading a name accepts the capital letter here, and an unknown or empty name gives nullopt
    // instead of falling back to Desktop.
    EXPECT_EQ(platform::DevicePlatformFromName("Android"), DevicePlatform::Android);
    EXPECT_EQ(platform::DevicePlatformFromName("iphone"), std::nullopt);
    EXPECT_EQ(platform::DevicePlatformFromName(""), std::nullopt);
}

TEST(DeviceIdentityTest, AWorldWithoutAnIdentityIsADesktop) {
    platform::World world;
    EXPECT_EQ(DeviceIdentity::PlatformOf(world), DevicePlatform::Desktop);
    DeviceIdentity identity(DevicePlatform::IOS);
    world.SetService(&identity);
    EXPECT_EQ(DeviceIdentity::PlatformOf(world), DevicePlatform::IOS);
    EXPECT_TRUE(identity.IsIOS());
    EXPECT_TRUE(identity.IsMobile());
    EXPECT_FALSE(identity.IsAndroid());
    identity.SetPlatform(DevicePlatform::Desktop);
    EXPECT_FALSE(identity.IsMobile());
}

// Builds the argc and argv that a program's main would get, with the program name first. The
// pointers are taken only after that insert, because inserting can move the strings; they stay
// valid for the call since `arguments` is a local copy. A result of nullopt means no exit was
// asked for, otherwise it is the exit code.
std::optional<int> Parse(std::vector<std::string> arguments, AppOptions& options) {
    arguments.insert(arguments.begin(), "dressup");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    return ParseCommandLine(int(argv.size()), argv.data(), options);
}

TEST(DeviceIdentityTest, TheCommandLineSelectsThePlatform) {
    AppOptions options;
    EXPECT_EQ(Parse({}, options), std::nullopt);
    EXPECT_EQ(options.platform, DevicePlatform::Desktop);
    EXPECT_EQ(Parse({"--platform", "Android"}, options), std::nullopt);
    EXPECT_EQ(options.platform, DevicePlatform::Android);
    EXPECT_EQ(Parse({"--platform", "ios"}, options), std::nullopt);
    EXPECT_EQ(options.platform, DevicePlatform::IOS);
    AppOptions rejected;
    // Both output streams are captured so that the refusal does not clutter the test's own output.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    std::optional<int> exitCode = Parse({"--platform", "windows"}, rejected);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_NE(*exitCode, 0);
}

}  // namespace
}  // namespace app
