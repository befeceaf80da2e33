#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Who sits in front of a full-screen ad.
enum class AdViewer {
    Watches,             // watches to the end and closes it: reward (rewarded ads), then closed
    WatchesClosedFirst,  // the same, with the reward reported after the closed event
    ClosesEarly,         // closes it after `closeEarlyAfter` seconds: closed only, no reward
    Player,              // nobody simulated: the close button waits for a press
};

// How the simulated ad network behaves. Times are seconds of the frames' real-time clock, so
// that a headless run repeats. A change applies to what is asked of the network from then on
// (a load already under way keeps the outcome it was given).
struct AdNetworkBehaviour {
    std::optional<double> initializeDelay = 1.0;  // none: initialisation never completes
    double loadLatency = 1.0;                     // request to loaded, or to failed to load
    bool fill = true;                             // false: every load fails with loadError
    std::string loadError = "No fill.";
    std::optional<std::string> showError;  // set: every show fails with this message
    AdViewer viewer = AdViewer::Watches;
    double adSeconds = 5.0;        // a full-screen ad plays this long before it can be closed
    double closeEarlyAfter = 2.0;  // when the viewer ClosesEarly
    float deviceScale = 3.0f;      // screen pixels per density-independent unit
    // The scales a phone may have, low density to far beyond the densest screens.
    static constexpr float kSmallestDeviceScale = 0.5f;
    static constexpr float kLargestDeviceScale = 16.0f;
};

// Applies one setting by name, as the command line (--ad NAME=VALUE) and automation scripts
// (ad NAME VALUE) give it. Returns the problem, or "" when it was applied. Names and values:
//
//   init-delay    seconds, or "never"       load-latency   seconds
//   fill          yes | no                  load-error     the failed load's message
//   show-error    a message, or "none"      viewer         watch | watch-closed-first |
//   ad-seconds    seconds                                  close-early | player
//   close-after   seconds                   device-scale   a number from 0.5 to 16
std::string ApplyAdSetting(AdNetworkBehaviour& behaviour, std::string_view name,
                           std::string_view value);

// The names of the settings, for usage lines: "init-delay, load-latency, ...".
std::string AdSettingNames();

}  // namespace platform
