/*
 * Turns a setting's name and text value into a change to an AdNetworkBehaviour. One table pairs
 * each name with a function that parses the value, checks it and stores it; ApplyAdSetting
 * searches that table and AdSettingNames lists it, so the names in the error message match those
 * accepted. Success is an empty string and failure is a message. A rejected value leaves the
 * behaviour as it was, because storing comes after the checks.
 */
#include "platform/services/AdNetworkBehaviour.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace platform {

namespace {

// Seconds: a finite number, 0 or more, below a day (a longer wait is a typo).
std::optional<double> ParseSeconds(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use, so "1.5s" is refused by `stop != end`.
    // It also reads "inf" and "nan", and a NaN would pass both range comparisons, hence the
    // isfinite test. Exactly 86400 is accepted.
    if (error != std::errc() || stop != end || !std::isfinite(value) || value < 0.0 ||
        value > 86400.0) {
        return std::nullopt;
    }
    return value;
}

std::string SecondsProblem(std::string_view name, std::string_view value) {
    return fmt::format("{}: \"{}\" is not a number of seconds from 0 to 86400", name, value);
}

struct Setting {
    std::string_view name;
    // A plain function pointer, so the table's lambdas can't capture anything; the setting's name
    // is passed in for use in messages.
    std::string (*apply)(AdNetworkBehaviour&, std::string_view name, std::string_view value);
};

std::string SetSeconds(double& target, std::string_view name, std::string_view value) {
    std::optional<double> seconds = ParseSeconds(value);
    if (!seconds) {
        return SecondsProblem(name, value);
    }
    target = *seconds;
    return {};
}

// clang-format off
constexpr Setting kSettings[] = {
    {"init-delay", [](AdNetworkBehaviour& b, std::string_view n, std::string_view v) -> std::string {
        // Tested before parsing, since the word is no number. An empty delay differs from 0: with
        // 0 the initialisation is due at once, with none it never completes.
        if (v == "never") {
            b.initializeDelay.reset();
            return {};
        }
        std::optional<double> seconds = ParseSeconds(v);
        if (!seconds) {
            return fmt::format("{}: \"{}\" is neither a number of seconds from 0 to 86400 nor "
                               "\"never\"", n, v);
        }
        b.initializeDelay = *seconds;
        return {};
    }},
    {"load-latency", [](AdNetworkBehaviour& b, std::string_view n, std::string_view v) {
        return SetSeconds(b.loadLatency, n, v);
    }},
    {"fill", [](AdNetworkBehaviour& b, std::string_view n, std::string_view v) -> std::string {
        if (v != "yes" && v != "no") {
            return fmt::format("{}: \"{}\" is not yes or no", n, v);
        }
        b.fill = v == "yes";
        return {};
    }},
    {"load-error", [](AdNetworkBehaviour& b, std::string_view, std::string_view v) -> std::string {
        b.loadError = std::string(v);
        return {};
    }},
    {"show-error", [](AdNetworkBehaviour& b, std::string_view, std::string_view v) -> std::string {
        // The word "none" is taken, so it can't itself be the message. An empty value does set the
        // optional, to an empty message.
        if (v == "none") {
            b.showError.reset();
        } else {
            b.showError = std::string(v);
        }
        return {};
    }},
    {"viewer", [](AdNetworkBehaviour& b, std::string_view n, std::string_view v) -> std::string {
        if (v == "watch") {
            b.viewer = AdViewer::Watches;
        } else if (v == "watch-closed-first") {
            b.viewer = AdViewer::WatchesClosedFirst;
        } else if (v == "close-early") {
            b.viewer = AdViewer::ClosesEarly;
        } else if (v == "player") {
            b.viewer = AdViewer::Player;
        } else {
            return fmt::format("{}: \"{}\" is not watch, watch-closed-first, close-early or "
                               "player", n, v);
        }
        return {};
    }},
    {"ad-seconds", [](AdNetworkBehaviour& b, std::string_view n, std::string_view v) {
        return SetSeconds(b.adSeconds, n, v);
    }},
    {"close-after", [](AdNetworkBehaviour& b, std::string_view n, std::string_view v) {
        return SetSeconds(b.closeEarlyAfter, n, v);
    }},
    {"device-scale", [](AdNetworkBehaviour& b, std::string_view n, std::string_view v) -> std::string {
        float value = 0.0f;
        const char* end = v.data() + v.size();
        auto [stop, error] = std::from_chars(v.data(), end, value);
        // The lower bound is written as a negated >= to catch NaN, for which every ordered
        // comparison is false: `value < kSmallestDeviceScale` would let it through. Infinity fails
        // the upper bound.
        if (error != std::errc() || stop != end ||
            !(value >= AdNetworkBehaviour::kSmallestDeviceScale) ||
            value > AdNetworkBehaviour::kLargestDeviceScale) {
            return fmt::format("{}: \"{}\" is not a number from {} to {}", n, v,
                               AdNetworkBehaviour::kSmallestDeviceScale,
                               AdNetworkBehaviour::kLargestDeviceScale);
        }
        b.deviceScale = value;
        return {};
    }},
};
// clang-format on

}  // namespace

std::string ApplyAdSetting(AdNetworkBehaviour& behaviour, std::string_view name,
                           std::string_view value) {
    // Names must match exactly, including case.
    for (const Setting& setting : kSettings) {
        if (setting.name == name) {
            return setting.apply(behaviour, name, value);
        }
    }
    return fmt::format("there is no ad network setting \"{}\" (settings: {})", name,
                       AdSettingNames());
}

std::string AdSettingNames() {
    std::string names;
    for (const Setting& setting : kSettings) {
        // The separator goes before each name but the first, for which `names` is still empty.
        if (!names.empty()) {
            names += ", ";
        }
        names += setting.name;
    }
    return names;
}

}  // namespace platform
