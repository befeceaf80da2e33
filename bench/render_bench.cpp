#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/freetype/FreeTypeTextRasterizer.h"
#include "platform/backends/headless/HeadlessFrameBackend.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/PngWriter.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureTools.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;

// The bundled font, found from this file's place in the source tree.
std::filesystem::path FontFile(const char* name) {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "content" / "Resources" /
           "Fonts" / name;
}

// A picture like the game's art: an ellipse of `colour` filling the texture, with a one-texel
// soft edge and transparent corners (so spans and blending both matter).
Texture& Ellipse(World& world, int width, int height, Color colour) {
    Texture& texture = CreateTexture(world, "ellipse", width, height);
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0);
    const float cx = width * 0.5f;
    const float cy = height * 0.5f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx = (x + 0.5f - cx) / cx;
            const float dy = (y + 0.5f - cy) / cy;
            const float inside = (1.0f - std::sqrt(dx * dx + dy * dy)) * std::min(cx, cy);
            const float alpha = std::clamp(inside, 0.0f, 1.0f);
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(colour.r * 255);
            p[1] = uint8_t(colour.g * 255);
            p[2] = uint8_t(colour.b * 255);
            p[3] = uint8_t(alpha * 255);
        }
    }
    texture.SetPixels(width, height, std::move(pixels));
    return texture;
}

Texture& Gradient(World& world, int width, int height) {
    Texture& texture = CreateTexture(world, "background", width, height);
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(200 + x % 50);
            p[1] = uint8_t(150 + y % 100);
            p[2] = 220;
            p[3] = 255;
        }
    }
    texture.SetPixels(width, height, std::move(pixels));
    return texture;
}

// A dress-up screen at 1080 x 1920: a 540 x 960 background drawn twice its size, a doll of 15
// sprites (one turned a little), 40 interface images (tabs, item buttons with icons, a few
// plain colour panels) and four texts, drawn by the headless backend as a run draws them.
class DressUpScene {
public:
    explicit DressUpScene(int threads) {
        world.GetScreen().SetSize(1080, 1920);
        std::string problem;
        fonts = FreeTypeTextRasterizer::Open(FontFile("DejaVuSans.ttf"),
                                             FontFile("DejaVuSans-Oblique.ttf"), problem);
        backend = std::make_unique<HeadlessFrameBackend>(world, input, fonts.get(),
                                                         std::filesystem::temp_directory_path(),
                                                         FrameRenderer::Options{threads});
        GameObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Camera>();
        camera->orthographicSize = 9.6f;  // 100 pixels a unit

        AddSprite(Gradient(world, 540, 960), {0, 0, 0}, 50.0f, -10);  // 2x on screen
        GameObject& doll = world.CreateObject("Doll");
        const glm::ivec2 sizes[] = {{300, 700}, {260, 300}, {200, 200}, {120, 60},  {120, 60},
                                    {80, 30},   {340, 420}, {300, 380}, {160, 300}, {160, 300},
                                    {140, 90},  {140, 90},  {200, 260}, {120, 160}, {180, 140}};
        for (int i = 0; i < 15; ++i) {
            const Color colour{0.2f + 0.05f * i, 0.5f, 0.9f - 0.04f * i, 1.0f};
            SpriteRenderer& part =
                AddSprite(Ellipse(world, sizes[i].x, sizes[i].y, colour),
                          {0.3f * float(i % 5 - 2), 3.0f - 0.45f * float(i), 0}, 100.0f, i);
            part.GetTransform().SetParentKeepingLocal(&doll.GetTransform());
            if (i == 13) {
                part.GetTransform().SetLocalRotation(
                    glm::angleAxis(glm::radians(12.0f), glm::vec3(0, 0, 1)));
            }
        }

        GameObject& canvasObject = world.CreateObject("Canvas");
        Canvas& canvas = canvasObject.AddComponent<Canvas>();
        canvas.uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
        canvas.referenceResolution = {1080, 1920};
        Texture& button = Ellipse(world, 180, 180, {1.0f, 0.8f, 0.9f, 1.0f});
        Texture& icon = Ellipse(world, 140, 140, {0.6f, 0.3f, 0.7f, 1.0f});
        Sprite& buttonSprite = CreateSprite(world, "button", button, {0, 0, 180, 180});
        Sprite& iconSprite = CreateSprite(world, "icon", icon, {0, 0, 140, 140});
        AddImage(canvasObject, {0, 0}, {1080, 420}, nullptr).color = {1, 1, 1, 0.85f};
        for (int i = 0; i < 12; ++i) {  // the tab strip and the item row: 12 + 2 x 12
            AddImage(canvasObject, {10.0f + 88.0f * i, 430}, {84, 84}, &buttonSprite);
            AddImage(canvasObject, {10.0f + 88.0f * i, 20}, {180, 180}, &buttonSprite);
            AddImage(canvasObject, {30.0f + 88.0f * i, 40}, {140, 140}, &iconSprite);
        }
        for (int i = 0; i < 3; ++i) {
            AddImage(canvasObject, {900, 1500.0f + 130.0f * i}, {120, 120}, &buttonSprite);
        }
        for (int i = 0; i < 4; ++i) {
            GameObject& label = Place(canvasObject, {60, 1700.0f - 60.0f * i}, {600, 56});
            Text& text = label.AddComponent<Text>();
            text.text = i == 0 ? "Choose your <i>outfit</i>" : "Tab " + std::to_string(i);
            text.fontSize = 40;
        }
    }
    ~DressUpScene() { backend.reset(); }

    SpriteRenderer& AddSprite(Texture& texture, glm::vec3 at, float pixelsPerUnit, int order) {
        Sprite& sprite = CreateSprite(world, "sprite", texture,
                                      {0, 0, float(texture.GetWidth()), float(texture.GetHeight())},
                                      {0.5f, 0.5f}, pixelsPerUnit);
        GameObject& object = world.CreateObject("part");
        object.GetTransform().SetLocalPosition(at);
        SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
        renderer.sprite = Ref<Sprite>(&sprite);
        renderer.sortingOrder = order;
        return renderer;
    }
    GameObject& Place(GameObject& parent, glm::vec2 at, glm::vec2 size) {
        GameObject& object = world.CreateObject("ui", &parent);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        return object;
    }
    Image& AddImage(GameObject& parent, glm::vec2 at, glm::vec2 size, Sprite* sprite) {
        Image& image = Place(parent, at, size).AddComponent<Image>();
        image.sprite = Ref<Sprite>(sprite);
        return image;
    }

    ScriptedInputSource script;
    Input input{&script};
    World world;
    std::unique_ptr<FreeTypeTextRasterizer> fonts;
    std::unique_ptr<HeadlessFrameBackend> backend;
    Camera* camera = nullptr;
};

// The memory the renderer's scaled copies (of smooth pictures drawn the same way frame after
// frame) hold after the timed frames, in megabytes, and how many there are.
void ReportScaledCopies(benchmark::State& state, const FrameRenderer& renderer) {
    state.counters["copiesMB"] = double(renderer.ScaledCopies().Bytes()) / (1 << 20);
    state.counters["copies"] = double(renderer.ScaledCopies().CopyCount());
}

// The frame benchmarks run on one thread and on the renderer's default, in milliseconds.
void OnOneAndDefaultThreads(benchmark::internal::Benchmark* b) {
    b->ArgName("threads")
        ->Arg(1)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

// Times frames drawn whole (as when the camera moves), after a first one that makes the
// textures' spans and text masks.
void RedrawWholeFrames(DressUpScene& scene, benchmark::State& state) {
    scene.world.Step();
    for (auto _ : state) {
        scene.backend->Composer().Renderer().RedrawWholeNextFrame();
        scene.world.Step();
    }
    benchmark::DoNotOptimize(scene.backend->LastFrame().Data());
    ReportScaledCopies(state, scene.backend->Composer().Renderer());
}

// One whole frame: the frame loop's logic and the drawing of the scene, interface and labels,
// all of it drawn (as when the camera moves).
void BM_DressUpFrame(benchmark::State& state) {
    DressUpScene scene(int(state.range(0)));
    RedrawWholeFrames(scene, state);
}
BENCHMARK(BM_DressUpFrame)->Apply(OnOneAndDefaultThreads);

// The same with the camera framing the doll's face, as the dress-up screen does for some tabs:
// the background is drawn five times its size and the doll two and a half, all bilinear.
void BM_DressUpFrameZoomed(benchmark::State& state) {
    DressUpScene scene(int(state.range(0)));
    scene.camera->orthographicSize = 9.6f / 2.5f;
    scene.camera->GetTransform().SetLocalPosition({0, 2, -10});
    RedrawWholeFrames(scene, state);
}
BENCHMARK(BM_DressUpFrameZoomed)->Apply(OnOneAndDefaultThreads);

// The frames right after the zoomed camera comes to rest somewhere new (a fraction of a pixel
// from where it was, so every picture is drawn a new way): for a few frames the pictures are
// drawn as usual, then their scaled copies are made, 2 MB a frame, then they are
// drawn from them. The time is that of the eight frames; the counter is the slowest of them.
void BM_DressUpFrameZoomedSettling(benchmark::State& state) {
    DressUpScene scene(int(state.range(0)));
    scene.camera->orthographicSize = 9.6f / 2.5f;
    scene.world.Step();
    FrameRenderer& renderer = scene.backend->Composer().Renderer();
    std::vector<double> slowest;
    int place = 0;
    for (auto _ : state) {
        scene.camera->GetTransform().SetLocalPosition({0.0013f * float(++place % 500), 2, -10});
        double slowestFrame = 0.0;
        for (int frame = 0; frame < 8; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            renderer.RedrawWholeNextFrame();
            scene.world.Step();
            slowestFrame = std::max(slowestFrame, std::chrono::duration<double, std::milli>(
                                                      std::chrono::steady_clock::now() - start)
                                                      .count());
        }
        slowest.push_back(slowestFrame);
    }
    std::nth_element(slowest.begin(), slowest.begin() + slowest.size() / 2, slowest.end());
    state.counters["slowestFrameMs"] = slowest.empty() ? 0.0 : slowest[slowest.size() / 2];
    ReportScaledCopies(state, renderer);
}
BENCHMARK(BM_DressUpFrameZoomedSettling)->Apply(OnOneAndDefaultThreads);

// What the frame that asks for a capture pays: the copy of the 1080 x 1920 frame and its
// handover to the writer thread (the encode runs outside the timing).
void BM_CaptureHandover(benchmark::State& state) {
    DressUpScene scene(0);
    scene.world.Step();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "render_bench_capture";
    std::filesystem::create_directories(folder);
    ScreenCapture capture(scene.world.GetMainThreadQueue(), folder);
    for (auto _ : state) {
        capture.Capture("capture.png");
        capture.TakeFrame(scene.backend->LastFrame());
        state.PauseTiming();
        capture.WaitForFiles();
        scene.world.GetMainThreadQueue().Drain();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CaptureHandover)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The writer thread's part: encoding the drawn 1080 x 1920 frame and putting the file in place.
void BM_CaptureEncode(benchmark::State& state) {
    DressUpScene scene(0);
    scene.world.Step();
    const FrameBuffer& frame = scene.backend->LastFrame();
    const PixelImage image{frame.Width(), frame.Height(), frame.Bytes()};
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "render_bench_encode.png";
    for (auto _ : state) {
        std::string error;
        if (!WritePngFile(file, image, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["bytes"] = double(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_CaptureEncode)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
