#include "app/GameHost.h"

#include <algorithm>

#include "app/Classes.h"
#include "app/GameFonts.h"
#include "app/OnDemandTextures.h"
#include "app/ResourceLoaders.h"
#include "app/WindowFrameBackend.h"
#include "looks/LookBook.h"
#include "platform/backends/headless/HeadlessFrameBackend.h"
#include "platform/base/Log.h"
#include "platform/core/Reflection.h"
#include "platform/render/FrameComposer.h"
#include "platform/render/PixelDecodePool.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdNetworkOverlay.h"

namespace app {
namespace {

std::unique_ptr<platform::TimeSource> MakeClock(const HostOptions& options,
                                                platform::ManualTimeSource*& manual) {
    switch (options.clock) {
        case HostOptions::Clock::Fixed:
            return std::make_unique<platform::FixedTimeSource>(options.frameDuration);
        case HostOptions::Clock::System:
            return std::make_unique<platform::SystemTimeSource>();
        case HostOptions::Clock::Manual:
            break;
    }
    auto clock = std::make_unique<platform::ManualTimeSource>(options.frameDuration);
    manual = clock.get();
    return clock;
}

}  // namespace

void GameHost::AttachPhoneServices(GameHost& h, const HostOptions& options) {
    platform::World& world = *h.world_;
    h.application_ = {kProductName, options.dataDir};
    h.clock_ = std::make_unique<platform::LocalClock>(world.Time());
    // A content folder without translations shows term names (each logged when first shown).
    std::string problem;
    const std::filesystem::path translations =
        options.contentDir / platform::Localization::kTranslationsFile;
    if (std::filesystem::exists(translations) &&
        !h.localization_.LoadFile(translations, &problem)) {
        platform::Log::Error(problem);
    }
    h.localization_.SetLanguage(options.language.empty()
                                    ? platform::Localization::LanguageFromEnvironment()
                                    : options.language);
    h.permissions_ = std::make_unique<platform::Permissions>(world, kProductName);
    h.gallery_ = std::make_unique<platform::GalleryPlugin>(options.dataDir);
    auto attach = [&h, &world](auto& service) {
        h.services_.push_back(std::make_unique<platform::ServiceAttachment>(world, service));
    };
    attach(h.application_);
    attach(*h.clock_);
    attach(h.localization_);
    attach(*h.permissions_);
    attach(*h.gallery_);
    attach(h.screenshots_);
}

GameHost::GameHost(const HostOptions& options) : options_(options), identity_(options.platform) {}

std::unique_ptr<GameHost> GameHost::Create(const HostOptions& given) {
    // The data folder is made absolute once, here: the paths the services hand on (a saved
    // picture's path given to the gallery) must not depend on the folder the game started in.
    HostOptions options = given;
    std::error_code noWorkingFolder;
    if (std::filesystem::path absolute = std::filesystem::absolute(given.dataDir, noWorkingFolder);
        !given.dataDir.empty() && !noWorkingFolder) {
        options.dataDir = std::move(absolute);
    }
    // The window opens first, so that a run without a display stops at once with one line.
    std::unique_ptr<platform::DesktopWindow> window;
    platform::DesktopLibrary* desktop = nullptr;
    if (options.presentation == HostOptions::Presentation::Window) {
        AppOptions windowOptions;
        windowOptions.screenSize = options.screenSize;
        windowOptions.windowSize = options.windowSize;
        window = WindowFrameBackend::OpenWindow(windowOptions, options.desktopLibrary, desktop);
        if (!window) {
            return nullptr;
        }
    }
    // Every run starts from the process-wide values the program started with.
    platform::RestoreStaticFieldsToProgramStart();

    std::unique_ptr<GameHost> host(new GameHost(options));
    GameHost& h = *host;
    std::string problem;
    h.settings_ = platform::SettingsStore::Open(options.dataDir, &problem);
    if (!h.settings_) {
        platform::Log::Error(problem);
        return nullptr;
    }
    h.looks_ = game::LookBook::Open(options.dataDir, h.settings_->IsSavingOff());
    if (options.clock != HostOptions::Clock::System) {
        // The dice start from one seed where runs repeat exactly (headless, tests); a player's
        // window throws differently every run.
        h.looks_->SetRandomSeed(0);
    }
    RegisterAllClasses(h.classes_);
    if (options.registerExtraClasses) {
        options.registerExtraClasses(h.classes_);
    }

    h.world_ = std::make_unique<platform::World>(MakeClock(options, h.manualClock_));
    platform::World& world = *h.world_;
    world.SetSettings(h.settings_.get());
    if (options.clock == HostOptions::Clock::Fixed) {
        // A fixed frame is exactly the game time it asks for; the clamp is for a real clock's
        // stalls.
        world.SetMaximumDeltaTime(std::max(world.MaximumDeltaTime(), options.frameDuration));
    }
    world.GetScreen().SetSize(options.screenSize.width, options.screenSize.height);

    h.resources_ =
        std::make_unique<platform::ResourceStore>(world, options.contentDir / "Resources");
    RegisterResourceLoaders(*h.resources_);
    UseTexturesDecodedOnFirstUse(*h.resources_);  // a scene holds only the pictures it shows
    h.content_ = std::make_unique<platform::ContentLoader>(
        world, h.classes_, *h.resources_, platform::ContentFolder(options.contentDir));
    world.SetSceneLoader(h.content_->SceneLoader());

    // The platform services, one attachment each: a service is added here and nowhere else.
    h.services_.push_back(std::make_unique<platform::ServiceAttachment>(world, *h.resources_));
    // The content keys of what was built from files: how the looks file names items and dolls.
    h.services_.push_back(std::make_unique<platform::ServiceAttachment>(world, *h.content_));
    h.services_.push_back(std::make_unique<platform::ServiceAttachment>(world, *h.looks_));
    h.services_.push_back(std::make_unique<platform::ServiceAttachment>(world, h.identity_));
    // Pictures start decoding on other threads as the graphics showing them wake.
    h.decodePool_ = std::make_unique<platform::PixelDecodePool>();
    h.services_.push_back(std::make_unique<platform::ServiceAttachment>(
        world, static_cast<platform::PixelDecodeQueue&>(*h.decodePool_)));
    const bool inWindow = options.presentation == HostOptions::Presentation::Window;
    h.links_ = std::make_unique<platform::Links>(inWindow ? platform::Links::Handler::Desktop
                                                          : platform::Links::Handler::LogOnly);
    platform::WebTransport* network = inWindow ? &desktop->Network() : options.pageNetwork;
    h.webFetch_ = std::make_unique<platform::WebFetch>(options.offline ? nullptr : network);
    if (options.pageLinkOpener) {
        h.links_->SetOpener(options.pageLinkOpener);
    }
    h.services_.push_back(std::make_unique<platform::ServiceAttachment>(world, *h.links_));
    h.services_.push_back(std::make_unique<platform::ServiceAttachment>(world, *h.webFetch_));
    AttachPhoneServices(h, options);

    // Where frames are drawn and shown, input read and sound played.
    switch (options.presentation) {
        case HostOptions::Presentation::Window:
            h.fonts_ = OpenGameFonts(options.contentDir);
            h.window_ = std::make_unique<WindowFrameBackend>(world, h.input_, h.script_, *desktop,
                                                             std::move(window), h.fonts_.get(),
                                                             options.dataDir);
            h.composer_ = &h.window_->Composer();
            break;
        case HostOptions::Presentation::Headless:
            h.fonts_ = OpenGameFonts(options.contentDir);
            h.headless_ = std::make_unique<platform::HeadlessFrameBackend>(
                world, h.input_, h.fonts_.get(), options.dataDir,
                platform::FrameRenderer::Options{options.renderThreads});
            h.composer_ = &h.headless_->Composer();
            break;
        case HostOptions::Presentation::Page:
            h.fonts_ = OpenGameFonts(options.contentDir);
            h.page_ = options.makePage(h, h.fonts_.get(), h.composer_);
            if (!h.page_) {
                return nullptr;  // it has said why
            }
            break;
        case HostOptions::Presentation::None:
            h.logicOnly_ = std::make_unique<platform::LogicOnlyFrameBackend>(world, h.input_);
            break;
    }

    // The simulated ad network, drawn over the frame and delivering at the start of each.
    h.adNetwork_ = std::make_unique<platform::AdNetwork>(options.adBehaviour, options.adTiming);
    h.services_.push_back(std::make_unique<platform::ServiceAttachment>(world, *h.adNetwork_));
    h.adNetwork_->DeliverAtFrameStart(world);
    h.adOverlay_ = std::make_unique<platform::AdNetworkOverlay>(world, *h.adNetwork_);
    return host;
}

GameHost::~GameHost() {
    // The presentation and the services leave the world before it goes; the world's teardown
    // may still read the settings store, which goes last. The ad network goes first: its thread
    // stops before anything its callbacks reach.
    adOverlay_.reset();
    adNetwork_.reset();
    logicOnly_.reset();
    headless_.reset();
    page_.reset();
    window_.reset();
    fonts_.reset();
    services_.clear();
    permissions_.reset();  // it asks the world to release the pointer
    content_.reset();
    resources_.reset();
    world_.reset();
    // Every change of the looks reaches the disk before the run ends.
    if (looks_) {
        looks_->WaitForWriter();
    }
}

}  // namespace app
