#pragma once

// A run for the gallery-export tests: the game's host on an empty content folder, drawn
// offscreen on a small screen so that captures write real files, with a hand-driven clock.
// Scenes are built in code.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/GameHost.h"
#include "gallery/ScreenshotManager.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/ApplicationInfo.h"

namespace game::testing {

// Records what the gallery saver reports.
class SaveListener : public platform::Component {
public:
    std::vector<std::string> saved;
    std::vector<std::string> images;
    // Runs parallel to saved: entry i is the real time at which path i was reported. Both grow
    // only in OnSaved.
    std::vector<double> savedAtRealTime;

    void OnSaved(std::string path) {
        saved.push_back(std::move(path));
        savedAtRealTime.push_back(GetWorld().Time().realTime);
    }
    void OnImage(std::string path) { images.push_back(std::move(path)); }

    void OnEnable() override {
        ScreenshotManager::ScreenshotFinishedSaving.Subscribe(*this, &SaveListener::OnSaved);
        ScreenshotManager::ImageFinishedSaving.Subscribe(*this, &SaveListener::OnImage);
    }
    // The events are static and outlive a single world, so each subscription made in OnEnable has
    // to be taken back here. Otherwise an event in a later rig could reach a listener that is
    // gone.
    void OnDisable() override {
        ScreenshotManager::ScreenshotFinishedSaving.Unsubscribe(*this, &SaveListener::OnSaved);
        ScreenshotManager::ImageFinishedSaving.Unsubscribe(*this, &SaveListener::OnImage);
    }

    static void Reflect(platform::ClassBuilder<SaveListener>& c) {
        c.Name("SaveListener").Base<platform::Component>();
    }
};

class GalleryRig {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit GalleryRig(platform::DevicePlatform platform = platform::DevicePlatform::Desktop)
        : host_(MakeHost(root_.Path(), platform)),
          world(host_->World()),
          listener(world.CreateObject("Caller").AddComponent<SaveListener>()) {}

    app::GameHost& Host() { return *host_; }
    std::filesystem::path Data() const {
        return platform::ApplicationInfo::PersistentDataPathOf(world);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }
    // Every capture asked for so far is on disk; their results arrive with the next frame.
    void WriteCaptures() { world.GetService<platform::ScreenCapture>().WaitForFiles(); }
    // Steps until `done` holds or `seconds` of game time have passed; whether it held.
    template <typename F>
    bool StepUntil(F&& done, double seconds) {
        // The limit is in game time, so 2.0 seconds mean about 120 frames. With the time scale at
        // 0 it would never be reached. The condition is tested before the first step, so one that
        // already holds costs no frame.
        const double end = world.Time().gameTime + seconds;
        while (!done()) {
            if (world.Time().gameTime >= end) {
                return false;
            }
            Step();
        }
        return true;
    }
    // A key that was never stored gives defaultValue, so a result of 0 does not tell a missing
    // setting from a stored 0.
    int Setting(const std::string& key, int defaultValue = 0) {
        return host_->Settings().GetInt(key, defaultValue);
    }
    platform::SilentAudioBackend& Audio() {
        // The cast is to a reference, so a world with another audio backend throws std::bad_cast
        // here instead of giving a null pointer.
        return dynamic_cast<platform::SilentAudioBackend&>(
            world.GetService<platform::AudioBackend>());
    }
    // The first active scene object of that name, or null.
    platform::GameObject* Find(const std::string& name) const { return world.Find(name); }

private:
    // Static because it runs in the constructor's initializer list, before the rig is complete. It
    // throws when no host comes back, so world is never bound through a null pointer.
    static std::unique_ptr<app::GameHost> MakeHost(const std::filesystem::path& root,
                                                   platform::DevicePlatform platform) {
        std::filesystem::create_directories(root / "content");
        app::HostOptions options;
        options.contentDir = root / "content";
        options.dataDir = root / "data";
        options.platform = platform;
        options.clock = app::HostOptions::Clock::Manual;
        options.frameDuration = kFrameSeconds;
        options.presentation = app::HostOptions::Presentation::Headless;
        options.screenSize = {90, 160};
        options.renderThreads = 1;
        std::unique_ptr<app::GameHost> host = app::GameHost::Create(options);
        if (!host) {
            throw std::runtime_error("cannot build the gallery run (see the log)");
        }
        return host;
    }

    testsupport::TempFolder root_{"dressup-gallery"};
    std::unique_ptr<app::GameHost> host_;

public:
    platform::World& world;
    SaveListener& listener;
};

}  // namespace game::testing
