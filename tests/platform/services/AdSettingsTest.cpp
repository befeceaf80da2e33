/*
 * Checks the two places where text from outside enters the ad network's configuration: ad unit ids
 * and named settings. Both report trouble as a message and success as an empty string. An id is
 * judged by its form alone, while a setting is parsed, checked against its limits and only then
 * written into the behaviour, so a refused value changes nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/services/AdNetworkBehaviour.h"
#include "platform/services/AdUnitId.h"

namespace {

using platform::AdNetworkBehaviour;
using platform::AdViewer;
using ::testing::HasSubstr;

// The accepted form is the lower-case prefix, 16 digits, a slash and 10 digits, with nothing
// before or after. Ids of all zeros pass too, because the digits themselves are not judged.
TEST(AdUnitIdTest, OnlyThePublishedFormPasses) {
    struct Case {
        const char* id;
        bool valid;
    };
    const Case cases[] = {
        {"ca-app-pub-1234567890123456/1234567890", true},
        {"ca-app-pub-0000000000000000/0000000000", true},
        {"", false},
        {"ca-app-pub-123456789012345/1234567890", false},    // 15-digit publisher
        {"ca-app-pub-12345678901234567/1234567890", false},  // 17-digit publisher
        {"ca-app-pub-1234567890123456/123456789", false},    // 9-digit unit
        {"ca-app-pub-1234567890123456/12345678901", false},  // 11-digit unit
        {"ca-app-pub-1234567890123456~1234567890", false},   // an app id, not a unit
        {"ca-app-pub-12345678901234a6/1234567890", false},   // a letter
        {"CA-APP-PUB-1234567890123456/1234567890", false},   // the prefix is lower case
        {" ca-app-pub-1234567890123456/1234567890", false},  // a space
        {"ca-app-pub-1234567890123456/1234567890/", false},  // a trailing slash
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::IsPublishedAdUnitIdForm(c.id), c.valid) << '"' << c.id << '"';
        // The two functions must agree: there is a problem text exactly when the form is wrong.
        EXPECT_EQ(platform::AdUnitIdProblem(c.id).empty(), c.valid) << '"' << c.id << '"';
    }
    EXPECT_THAT(platform::AdUnitIdProblem("banner-1"),
                HasSubstr("Invalid ad unit id \"banner-1\""));
}

// The calls need no namespace, because ApplyAdSetting is found through its
// platform::AdNetworkBehaviour argument. One behaviour is used throughout, so a later value for
// the same setting must replace the earlier one.
TEST(AdSettingsTest, EachSettingTakesItsValues) {
    AdNetworkBehaviour b;
    EXPECT_EQ(ApplyAdSetting(b, "init-delay", "2.5"), "");
    EXPECT_EQ(b.initializeDelay, 2.5);
    // The word "never" clears the optional delay, which is different from a delay of 0.
    EXPECT_EQ(ApplyAdSetting(b, "init-delay", "never"), "");
    EXPECT_FALSE(b.initializeDelay.has_value());
    EXPECT_EQ(ApplyAdSetting(b, "load-latency", "0"), "");
    EXPECT_EQ(b.loadLatency, 0.0);
    EXPECT_EQ(ApplyAdSetting(b, "fill", "no"), "");
    EXPECT_FALSE(b.fill);
    EXPECT_EQ(ApplyAdSetting(b, "load-error", "Nothing to show here."), "");
    EXPECT_EQ(b.loadError, "Nothing to show here.");
    EXPECT_EQ(ApplyAdSetting(b, "show-error", "Broken video."), "");
    EXPECT_EQ(b.showError, "Broken video.");
    // The word "none" removes the error, so shows can succeed again; it is not stored as a
    // message.
    EXPECT_EQ(ApplyAdSetting(b, "show-error", "none"), "");
    EXPECT_FALSE(b.showError.has_value());
    EXPECT_EQ(ApplyAdSetting(b, "viewer", "close-early"), "");
    EXPECT_EQ(b.viewer, AdViewer::ClosesEarly);
    EXPECT_EQ(ApplyAdSetting(b, "viewer", "watch-closed-first"), "");
    EXPECT_EQ(b.viewer, AdViewer::WatchesClosedFirst);
    EXPECT_EQ(ApplyAdSetting(b, "viewer", "player"), "");
    EXPECT_EQ(b.viewer, AdViewer::Player);
    EXPECT_EQ(ApplyAdSetting(b, "ad-seconds", "7"), "");
    EXPECT_EQ(b.adSeconds, 7.0);
    EXPECT_EQ(ApplyAdSetting(b, "close-after", "1.5"), "");
    EXPECT_EQ(b.closeEarlyAfter, 1.5);
    EXPECT_EQ(ApplyAdSetting(b, "device-scale", "2.625"), "");
    // An exact comparison works here because 2.625 = 2 + 5/8 has an exact float value.
    EXPECT_EQ(b.deviceScale, 2.625f);
    // The lower limit itself is accepted, while the test below has 0.49 refused.
    EXPECT_EQ(ApplyAdSetting(b, "device-scale", "0.5"), "");
    EXPECT_EQ(b.deviceScale, 0.5f);
}

TEST(AdSettingsTest, BadValuesAreRefusedAndLeaveTheBehaviourAsItWas) {
    struct Case {
        const char* name;
        const char* value;
        const char* problem;
    };
    // Each problem is matched as a substring, so the long lists of choices are cut short. Some
    // values do parse as numbers and must still be refused: "1e9" is too large, and "nan" compares
    // false with any limit, so a check that only looks for values outside the range would let it
    // through.
    const Case cases[] = {
        {"init-delay", "soon", "init-delay: \"soon\" is neither"},
        {"init-delay", "-1", "init-delay: \"-1\" is neither"},
        {"load-latency", "1e9", "load-latency: \"1e9\" is not a number of seconds"},
        {"load-latency", "nan", "load-latency: \"nan\" is not a number of seconds"},
        {"fill", "maybe", "fill: \"maybe\" is not yes or no"},
        {"viewer", "robot", "viewer: \"robot\" is not watch"},
        {"device-scale", "0", "device-scale: \"0\" is not a number from 0.5 to 16"},
        // So small that the banner's width in units would pass what an int holds.
        {"device-scale", "1e-45", "device-scale: \"1e-45\" is not a number from 0.5 to 16"},
        {"device-scale", "0.49", "device-scale: \"0.49\" is not a number from 0.5 to 16"},
        {"device-scale", "16.5", "device-scale: \"16.5\" is not a number from 0.5 to 16"},
        {"device-scale", "nan", "device-scale: \"nan\" is not a number from 0.5 to 16"},
        {"ad-seconds", "", "ad-seconds: \"\" is not a number of seconds"},
        {"speed", "1", "there is no ad network setting \"speed\" (settings: init-delay,"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh behaviour, so whatever differs from the defaults
        // afterwards was written by the refused call.
        AdNetworkBehaviour b;
        EXPECT_THAT(ApplyAdSetting(b, c.name, c.value), HasSubstr(c.problem)) << c.name;
        AdNetworkBehaviour untouched;
        // The fields compared are those that the table's known settings would write. A case for
        // another setting needs its field added here.
        EXPECT_EQ(b.initializeDelay, untouched.initializeDelay) << c.name;
        EXPECT_EQ(b.loadLatency, untouched.loadLatency) << c.name;
        EXPECT_EQ(b.fill, untouched.fill) << c.name;
        EXPECT_EQ(b.viewer, untouched.viewer) << c.name;
        EXPECT_EQ(b.deviceScale, untouched.deviceScale) << c.name;
        EXPECT_EQ(b.adSeconds, untouched.adSeconds) << c.name;
    }
}

}  // namespace
