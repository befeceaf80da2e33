// The web build's program: the game in a web page. The page's script (web/page.js) starts it
// with the arguments its address gives (the same options as the command line), then runs one
// frame of it in each of the browser's animation frames through dressup_web_frame.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/AppOptions.h"
#include "app/Automation.h"
#include "app/AutomationScript.h"
#include "app/GameHost.h"
#include "platform/backends/web/WebDataFolder.h"
#include "platform/backends/web/WebFrameBackend.h"
#include "platform/backends/web/WebNetwork.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/RectTransform.h"

// WebPage.js
extern "C" {
void dressup_web_finished(int code);
void dressup_web_sync_data();
int dressup_web_open_link(const char* link);
}

namespace app {
namespace {

struct WebRun {
    AppOptions options;
    platform::WebNetwork network;
    std::unique_ptr<GameHost> host;
    std::unique_ptr<AutomationRunner> automation;
    platform::WebFrameBackend* page = nullptr;
    std::unique_ptr<platform::WebDataFolder> data;
    bool over = false;
};

WebRun* run = nullptr;

void Finish(int code) {
    WebRun& r = *run;
    r.over = true;
    platform::World& world = r.host->World();
    platform::Log::InfoF("Stopped after {} frames ({:.2f} s of game time)", world.Time().frameCount,
                         world.Time().gameTime);
    platform::SettingsStore& settings = r.host->Settings();
    if (settings.IsDirty() && !settings.Flush()) {
        code = 1;
    }
    if (r.automation && r.automation->GetStatus() == AutomationRunner::Status::Failed) {
        code = 1;
    }
    r.page->PresentWhole();  // the last frame, whole, for whoever compares it
    r.data->Check(true);
    dressup_web_finished(code);
}

// One animation frame: a frame of the game; a scripted run plays as many fixed frames as fit
// in a few milliseconds, so that a long script does not take its game time in the browser.
bool Frame() {
    WebRun& r = *run;
    if (r.over) {
        return false;
    }
    platform::World& world = r.host->World();
    if (!r.automation) {
        world.Step();
        r.data->Check();
        if (world.IsQuitRequested()) {
            Finish(0);
        }
        return !r.over;
    }
    const double start = emscripten_get_now();
    do {
        if (r.automation->Advance() != AutomationRunner::Status::Running) {
            Finish(0);
            return false;
        }
        world.Step();
        if (world.IsQuitRequested()) {
            r.automation->StoppedEarly("the game quit");
        } else if (r.options.frames && world.Time().frameCount >= uint64_t(*r.options.frames)) {
            r.automation->StoppedEarly("the run reached its frame limit");
        }
    } while (emscripten_get_now() - start < 12.0);
    r.data->Check();
    return true;
}

int Start(int argc, char** argv) {
    platform::Log::SetStderrEnabled(false);
    platform::Log::AddSink([](platform::LogLevel level, std::string_view line) {
        const std::string text(line);
        if (level == platform::LogLevel::Error) {
            EM_ASM({ console.error(UTF8ToString($0)); }, text.c_str());
        } else {
            EM_ASM({ console.log(UTF8ToString($0)); }, text.c_str());
        }
    });
    run = new WebRun;  // lives as long as the page
    WebRun& r = *run;
    // The page's own option: how many threads draw (0: as many as the machine's cores allow).
    std::vector<char*> args;
    int renderThreads = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--render-threads" && i + 1 < argc) {
            renderThreads = std::clamp(std::atoi(argv[++i]), 0, 8);
        } else {
            args.push_back(argv[i]);
        }
    }
    if (auto exitCode = ParseCommandLine(int(args.size()), args.data(), r.options)) {
        return *exitCode;
    }
    const AppOptions& options = r.options;
    std::optional<AutomationScript> script;
    if (!LoadScriptOfRun(options.scriptFile, script)) {
        return 1;
    }
    // A scripted run steps fixed frames on the script's screen, as a headless run does, so
    // that both give the same pixels; otherwise the page's clock and box decide.
    const bool fixed = options.headless || script.has_value();
    HostOptions hostOptions;
    hostOptions.contentDir = options.contentDir;
    hostOptions.dataDir = options.dataDir ? *options.dataDir : "/data";
    hostOptions.platform = options.platform;
    hostOptions.clock = fixed ? HostOptions::Clock::Fixed : HostOptions::Clock::System;
    hostOptions.frameDuration = options.fixedFrameDuration;
    hostOptions.presentation = HostOptions::Presentation::Page;
    hostOptions.screenSize = options.screenSize;
    hostOptions.language = options.language;
    // The page's threads are its workers, started with the page (PTHREAD_POOL_SIZE): at most
    // four draw, so that the drawing, the picture decoders and the rest fit in them.
    hostOptions.renderThreads =
        renderThreads > 0 ? renderThreads
                          : std::clamp(int(std::thread::hardware_concurrency()) / 2, 1, 4);
    hostOptions.adBehaviour = options.adBehaviour;
    if (!options.adViewerChosen && !fixed) {
        hostOptions.adBehaviour.viewer = platform::AdViewer::Player;
    }
    hostOptions.pageNetwork = fixed ? nullptr : &r.network;  // scripted runs stay offline
    hostOptions.pageLinkOpener = [fixed](const std::string& link) {
        return fixed || dressup_web_open_link(link.c_str()) != 0;
    };
    hostOptions.makePage = [&r, fixed](GameHost& host, platform::TextRasterizer* fonts,
                                       platform::FrameComposer*& composer) {
        platform::WebFrameBackend::Options pageOptions;
        pageOptions.renderer.threads = host.Options().renderThreads;
        if (fixed) {
            pageOptions.fixedWidth = r.options.screenSize.width;
            pageOptions.fixedHeight = r.options.screenSize.height;
        }
        auto page = std::make_unique<platform::WebFrameBackend>(
            host.World(), host.Input(), &host.Script(), fonts, host.Options().dataDir, pageOptions);
        r.page = page.get();
        composer = &page->Composer();
        return std::unique_ptr<platform::FrameBackend>(std::move(page));
    };
    r.host = GameHost::Create(hostOptions);
    if (!r.host) {
        return 1;
    }
    platform::World& world = r.host->World();
    r.data = std::make_unique<platform::WebDataFolder>(hostOptions.dataDir);
    if (script) {
        r.automation = std::make_unique<AutomationRunner>(
            std::move(*script),
            AutomationTarget{
                world, r.host->Script(), {&r.host->Content().Index(), &r.host->Resources()}});
        r.automation->ApplySettingsBeforeTheScene();
    }
    const std::string scene = options.scene.empty() ? "Loading" : options.scene;
    if (!world.LoadSceneNow(scene)) {
        platform::Log::Error("Cannot start: the first scene could not be loaded");
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace app

extern "C" {

// One animation frame of the page; false once the game has ended.
EMSCRIPTEN_KEEPALIVE int dressup_web_frame() {
    return app::run != nullptr && app::run->host && app::Frame() ? 1 : 0;
}

// The page is going away or out of sight: what the settings hold is written now.
EMSCRIPTEN_KEEPALIVE void dressup_web_hidden() {
    if (app::run != nullptr && app::run->host) {
        platform::SettingsStore& settings = app::run->host->Settings();
        if (settings.IsDirty()) {
            settings.Flush();
        }
        if (app::run->data) {
            app::run->data->Check(true);
        }
        dressup_web_sync_data();
    }
}

// What the page's tests ask of the game: the scene shown, where an object is on the screen,
// a value of the settings.
EMSCRIPTEN_KEEPALIVE const char* dressup_web_scene() {
    static std::string name;
    name = app::run != nullptr && app::run->host ? app::run->host->World().ActiveSceneName() : "";
    return name.c_str();
}

// The screen rectangle (x, y, width, height; origin at the bottom-left corner) of the active
// object named `name` into `rect`; false when there is none or it has no place on the screen.
EMSCRIPTEN_KEEPALIVE int dressup_web_locate(const char* name, float* rect) {
    if (app::run == nullptr || !app::run->host) {
        return 0;
    }
    platform::GameObject* object = app::FindInScene(app::run->host->World(), name);
    if (object == nullptr || !object->IsActiveInHierarchy()) {
        return 0;
    }
    auto* transform = object->GetComponent<platform::RectTransform>();
    if (transform == nullptr) {
        return 0;
    }
    const platform::Rect r = transform->GetScreenRect();
    rect[0] = r.x;
    rect[1] = r.y;
    rect[2] = r.width;
    rect[3] = r.height;
    return 1;
}

// For measuring: steps `frames` frames, each drawn whole, and answers the milliseconds they took.
EMSCRIPTEN_KEEPALIVE double dressup_web_time_frames(int frames) {
    if (app::run == nullptr || !app::run->host || app::run->host->Composer() == nullptr) {
        return 0.0;
    }
    platform::World& world = app::run->host->World();
    const double start = emscripten_get_now();
    for (int i = 0; i < frames; ++i) {
        app::run->host->Composer()->Renderer().RedrawWholeNextFrame();
        world.Step();
    }
    return emscripten_get_now() - start;
}

EMSCRIPTEN_KEEPALIVE int dressup_web_setting(const char* key, int otherwise) {
    if (app::run == nullptr || !app::run->host) {
        return otherwise;
    }
    return app::run->host->Settings().GetInt(key, otherwise);
}
}

int main(int argc, char** argv) {
    const int code = app::Start(argc, argv);
    if (code != 0 || !app::run->host) {
        dressup_web_finished(code);
    }
    return code;
}
