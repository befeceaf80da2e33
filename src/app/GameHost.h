#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/AppOptions.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/LogicOnlyFrameBackend.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/services/AdNetworkBehaviour.h"
#include "platform/services/ApplicationInfo.h"
#include "platform/services/CallbackTiming.h"
#include "platform/services/DeviceIdentity.h"
#include "platform/services/GalleryPlugin.h"
#include "platform/services/Links.h"
#include "platform/services/LocalClock.h"
#include "platform/services/Localization.h"
#include "platform/services/Permissions.h"
#include "platform/services/ScreenshotPackage.h"
#include "platform/services/WebFetch.h"
#include "platform/settings/SettingsStore.h"

namespace game {
class LookBook;
}  // namespace game

namespace platform {
class AdNetwork;
class AdNetworkOverlay;
class FrameComposer;
class PixelDecodePool;
class HeadlessFrameBackend;
class FreeTypeTextRasterizer;
class FrameBackend;
class TextRasterizer;
}  // namespace platform

namespace app {

class GameHost;
class WindowFrameBackend;

// What a run is built from.
struct HostOptions {
    enum class Clock {
        Fixed,   // every frame lasts frameDuration: runs repeat exactly (headless)
        System,  // the machine's clock (the window)
        Manual,  // frameDuration, changed and advanced by hand (tests)
    };
    enum class Presentation {
        Window,    // a phone-shaped window: drawn, shown, with sound and the mouse as a finger
        Headless,  // drawn offscreen (captures still write files), silent, input from scripts
        None,      // nothing drawn: the game's logic only (tests, the content checker)
        Page,      // shown by the embedder's frame backend (the web page), made by makePage
    };
    // A Page run's frame backend, made once the services are attached: it attaches itself to
    // the world (input, sound, the frame platform) and sets `composer` to the one it draws with.
    using PageFactory = std::function<std::unique_ptr<platform::FrameBackend>(
        GameHost& host, platform::TextRasterizer* fonts, platform::FrameComposer*& composer)>;

    std::filesystem::path contentDir = "content";
    std::filesystem::path dataDir;  // the persistent data folder
    platform::DevicePlatform platform = platform::DevicePlatform::Desktop;
    Clock clock = Clock::Manual;
    double frameDuration = 1.0 / 60.0;
    Presentation presentation = Presentation::None;
    PixelSize screenSize{1080, 1920};
    PixelSize windowSize{540, 960};
    // The desktop library a window comes from; empty: the one beside the program.
    std::filesystem::path desktopLibrary;
    int renderThreads = 0;  // 0 picks from the machine's cores
    std::string language;   // "fr", "de"...; empty: the environment's language
    // A window that reaches no network (tests, benchmarks); other runs are always offline.
    bool offline = false;
    // Classes beyond the game's own (a test's probes); the game's are always registered.
    std::function<void(platform::ClassRegistry&)> registerExtraClasses = {};
    // How the simulated ad network behaves, and when it calls back (free-running for the
    // thread tests).
    platform::AdNetworkBehaviour adBehaviour = {};
    platform::CallbackTiming adTiming = platform::CallbackTiming::Clocked;
    // A Page run: its frame backend, the network its web fetch goes through (null: offline),
    // and what opens its links (null: they are only logged).
    PageFactory makePage = {};
    platform::WebTransport* pageNetwork = nullptr;
    platform::Links::Opener pageLinkOpener = {};
};

// The one place that builds a running game: the settings store, the device identity, the
// player's input and its scripted source, the class registry with every class of the game, the
// resource store and the content loader, the platform services, the world, and the window or
// headless presentation, built in the order they need each other and torn down in reverse.
// The app, the content checker, test fixtures and benchmarks all build one. A new platform
// service is added here and nowhere else.
class GameHost {
public:
    // Null, after one log line that says why, when the run cannot be set up (no display for a
    // window). Every reflected static field starts the run at its program-start value. A
    // relative data folder is taken from the working folder of this call, once.
    static std::unique_ptr<GameHost> Create(const HostOptions& options);
    // The name under the app's icon, as the platform reports it.
    static constexpr const char* kProductName = "Dress Up Studio";
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    platform::World& World() { return *world_; }
    platform::SettingsStore& Settings() { return *settings_; }
    platform::Input& Input() { return input_; }
    platform::ScriptedInputSource& Script() { return script_; }
    const platform::ClassRegistry& Classes() const { return classes_; }
    platform::ResourceStore& Resources() { return *resources_; }
    platform::ContentLoader& Content() { return *content_; }
    platform::DeviceIdentity& Identity() { return identity_; }
    platform::AdNetwork& AdNetwork() { return *adNetwork_; }
    // Links open in the desktop's browser from a window; other runs only log and record them.
    platform::Links& LinkService() { return *links_; }
    // A window fetches from the network unless it is offline; other runs are offline, so that
    // they repeat exactly.
    platform::WebFetch& Web() { return *webFetch_; }
    // The phone's other services.
    platform::LocalClock& Clock() { return *clock_; }
    platform::Localization& Localization() { return localization_; }
    platform::Permissions& Permissions() { return *permissions_; }
    platform::GalleryPlugin& Gallery() { return *gallery_; }
    platform::ScreenshotPackage& Screenshots() { return screenshots_; }
    // The dolls' last and saved looks, kept in the data folder.
    game::LookBook& Looks() { return *looks_; }
    // The frame's composer when the run draws (window or headless); null otherwise.
    platform::FrameComposer* Composer() { return composer_; }
    // The clock of a Manual run; null otherwise.
    platform::ManualTimeSource* ManualClock() { return manualClock_; }
    const HostOptions& Options() const { return options_; }

private:
    explicit GameHost(const HostOptions& options);
    // The app's facts, the local clock, the translations, the runtime permissions, the Android
    // gallery plugin and the screenshot-capture package.
    static void AttachPhoneServices(GameHost& host, const HostOptions& options);

    HostOptions options_;
    std::unique_ptr<platform::SettingsStore> settings_;
    // Beside the settings, in the data folder whose lock the settings store holds.
    std::unique_ptr<game::LookBook> looks_;
    platform::DeviceIdentity identity_;
    platform::ScriptedInputSource script_;
    platform::Input input_{&script_};
    platform::ClassRegistry classes_;
    // Both outlive the world: its frame tasks may still hold a web request when it goes.
    std::unique_ptr<platform::Links> links_;
    std::unique_ptr<platform::WebFetch> webFetch_;
    platform::ManualTimeSource* manualClock_ = nullptr;  // owned by the world
    // Outlives the world, whose pictures it decodes ahead of their first draw.
    std::unique_ptr<platform::PixelDecodePool> decodePool_;
    std::unique_ptr<platform::World> world_;
    std::unique_ptr<platform::ResourceStore> resources_;
    std::unique_ptr<platform::ContentLoader> content_;
    platform::ApplicationInfo application_;
    std::unique_ptr<platform::LocalClock> clock_;
    platform::Localization localization_;
    std::unique_ptr<platform::Permissions> permissions_;
    std::unique_ptr<platform::GalleryPlugin> gallery_;
    platform::ScreenshotPackage screenshots_;
    std::vector<std::unique_ptr<platform::ServiceAttachment>> services_;
    std::unique_ptr<platform::FreeTypeTextRasterizer> fonts_;
    std::unique_ptr<WindowFrameBackend> window_;
    std::unique_ptr<platform::HeadlessFrameBackend> headless_;
    std::unique_ptr<platform::FrameBackend> page_;
    std::unique_ptr<platform::LogicOnlyFrameBackend> logicOnly_;
    platform::FrameComposer* composer_ = nullptr;
    // After the presentation, whose frame the ads are drawn over.
    std::unique_ptr<platform::AdNetwork> adNetwork_;
    std::unique_ptr<platform::AdNetworkOverlay> adOverlay_;
};

}  // namespace app
