#pragma once

// A running game for the advertising tests: the host with its simulated ad network, a
// hand-driven clock, an empty content folder and a fresh data folder; the test builds its
// objects by hand. Frames last 1/4 s unless a test says otherwise, so that times add up
// exactly.

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "app/GameHost.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/AdNetwork.h"
#include "platform/settings/SettingsStore.h"

namespace game::testing {

constexpr double kFrame = 0.25;

// The behaviour the tests start from: quick, and every number a multiple of a frame.
inline platform::AdNetworkBehaviour TestBehaviour() {
    platform::AdNetworkBehaviour b;
    b.initializeDelay = 1.5;
    b.loadLatency = 0.5;
    b.adSeconds = 2.0;
    b.closeEarlyAfter = 1.0;
    b.deviceScale = 3.0f;
    return b;
}

struct AdsGame {
    explicit AdsGame(platform::AdNetworkBehaviour behaviour = TestBehaviour(),
                     platform::DevicePlatform device = platform::DevicePlatform::Android,
                     const std::filesystem::path& dataDir = {},
                     platform::CallbackTiming timing = platform::CallbackTiming::Clocked) {
        app::HostOptions options;
        options.contentDir = folder.Path() / "content";
        std::filesystem::create_directories(options.contentDir);
        options.dataDir = dataDir.empty() ? folder.Path() / "data" : dataDir;
        options.clock = app::HostOptions::Clock::Manual;
        options.frameDuration = kFrame;
        options.platform = device;
        options.adBehaviour = std::move(behaviour);
        options.adTiming = timing;
        host = app::GameHost::Create(options);
        if (!host) {
            throw std::runtime_error("the game host could not be built");
        }
    }

    platform::World& World() { return host->World(); }
    platform::AdNetwork& Network() { return host->AdNetwork(); }
    platform::SettingsStore& Settings() { return host->Settings(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            host->World().Step();
        }
    }
    // Steps until game time has reached `seconds` (within a hair).
    void StepUntil(double seconds) {
        while (World().Time().gameTime + 1e-9 < seconds) {
            Step();
        }
    }
    // With a free-running network: steps frames, a millisecond of real time apart, until
    // `done` holds or five seconds have passed; returns whether it holds.
    template <typename Condition>
    bool StepUntilReal(Condition done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    template <typename T>
    T& Add(const std::string& objectName) {
        return World().CreateObject(objectName).AddComponent<T>();
    }
    size_t HandlesOf(platform::AdKind kind) {
        size_t n = 0;
        for (const auto& h : Network().Describe().handles) {
            n += h.kind == kind ? 1 : 0;
        }
        return n;
    }

    testsupport::TempFolder folder{"dressup-ads"};
    platform::LogCapture log;
    std::unique_ptr<app::GameHost> host;
};

}  // namespace game::testing
