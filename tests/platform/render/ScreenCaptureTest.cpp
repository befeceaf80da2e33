/*
 * Checks that a drawn frame can be saved as a PNG, from the request in a component's Update to the
 * result handed back to it. The fixture ties a world to a frame composer through callbacks, so
 * each world step also draws and finishes a frame; the file is written on another thread, and the
 * outcome waits in the main-thread queue for a later step. Tests therefore step, wait for the
 * files, then step once more before they look at the result. The last tests use the PNG functions
 * and the writer thread directly, without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "CallbackFrameBackend.h"
#include "RenderTestSupport.h"
#include "TempFolder.h"
#include "platform/base/Log.h"
#include "platform/content/PngDecoder.h"
#include "platform/render/FrameComposer.h"
#include "platform/render/PngWriter.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/GUI.h"

using namespace platform;
using namespace platform::testing;

namespace {

using testsupport::TempFolder;

constexpr std::string_view kFolderPrefix = "capture-test";

// The names of the files in the folder and below it, sorted.
std::vector<std::string> Files(const TempFolder& folder) {
    std::vector<std::string> names;
    // Goes into subfolders too, so a leftover anywhere below shows up; the names come back without
    // their folders.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        if (entry.is_regular_file()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

DecodedImage ReadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    DecodedImage image;
    std::string problem;
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // After a failed decode the caller still gets an image, and its own checks run on that.
    EXPECT_TRUE(DecodePng(bytes, image, problem)) << file << ": " << problem;
    return image;
}

// Asks for a capture in the Update of one frame, and turns its sprite green in the next, so
// that a file showing red proves it holds the frame that asked.
class CaptureInFrame : public Component {
public:
    // Compared with the world's frameCount, where the first step is frame 1. StepUntilReported
    // steps three times before it waits, so a test must ask by frame 3.
    uint64_t frame = 1;
    std::string fileName = "shot.png";
    int sizeFactor = 1;
    Ref<SpriteRenderer> sprite;
    // Empty until the callback has run, which lets tests tell "not reported yet" from a reported
    // failure.
    std::optional<ScreenCapture::Result> result;
    bool labelled = false;

    void Update() override {
        const uint64_t now = GetWorld().Time().frameCount;
        if (now == frame) {
            // The callback keeps a pointer to this component, so the component has to live until
            // the result has been delivered.
            GetWorld().GetService<ScreenCapture>().Capture(
                fileName, sizeFactor, [this](const ScreenCapture::Result& r) { result = r; });
        } else if (now == frame + 1 && sprite) {
            sprite->color = {0, 1, 0, 1};
        }
    }
    void OnGUI() override {
        if (labelled) {
            GUIStyle style;
            style.fontSize = 10;
            GUI::Label({0, 0, 20, 10}, "x", style);
        }
    }

    static void Reflect(ClassBuilder<CaptureInFrame>& c) {
        c.Name("CaptureInFrame").Base<Component>();
    }
};

// Ink everywhere it is asked to draw text.
class SolidFont : public TextRasterizer {
public:
    FontMetrics Metrics(const FontFace& face) override {
        return {face.pixelSize, 0, face.pixelSize};
    }
    int MeasureWidth(std::string_view text, const FontFace& face) override {
        // One square cell for each byte: "x" at size 10 is a mask 10 pixels wide and 10 high.
        return int(text.size()) * face.pixelSize;
    }
    CoverageMask Rasterize(std::string_view text, const FontFace& face) override {
        const int w = MeasureWidth(text, face);
        // Full coverage everywhere, so a labelled pixel has exactly the label's colour and can be
        // compared with kWhite.
        return {w, face.pixelSize, std::vector<uint8_t>(size_t(w) * face.pixelSize, 255)};
    }
};

// A red 10 x 10 sprite in the middle of a 40 x 30 screen, covering x 15 to 24 and y 10 to 19, with
// a component that asks for one capture. Frames are drawn by the composer, so tests read
// drawing->Frame() and not the frame that the base class keeps for Draw, At and Count.
class Capture : public RenderScene {
protected:
    Capture() {
        world.GetScreen().SetSize(40, 30);
        camera->orthographicSize = 1.5f;  // still 10 pixels a unit
        // The composer gets a pointer to the font and writes below the folder, so both are
        // declared ahead of it and outlive it.
        drawing.emplace(world, &font, folder.Path(), FrameRenderer::Options{1});
        platform.emplace(world, testsupport::CallbackFrameBackend::Steps{
                                    .drawFrame = [this] { drawing->DrawFrame(); },
                                    .finishFrame = [this] { drawing->FinishFrame(); }});
        // White texels let the tint alone decide the colour: red here, pure green once the asker
        // changes it.
        red = &AddSolidSprite(10, 10, kWhite, {0, 0, 0});
        red->color = {1, 0, 0, 1};
        asker = &world.CreateObject("asker").AddComponent<CaptureInFrame>();
        asker->sprite = Ref<SpriteRenderer>(red);
    }
    // The backend goes first because its callbacks dereference drawing. The composer follows while
    // the folder, the font and the base class's world still exist.
    ~Capture() override {
        platform.reset();
        drawing.reset();
    }
    // Steps until the capture has reported back (the writer thread's result comes through the
    // main-thread queue).
    void StepUntilReported() {
        // Enough steps for a request in frame 1 or 2 and for the frame after it, in which the
        // sprite turns green.
        for (int i = 0; i < 3; ++i) {
            world.Step();
        }
        // Without this wait the next step could run before the writer is done, and there would be
        // no result in the queue for it to deliver.
        drawing->Capture().WaitForFiles();
        world.Step();
        ASSERT_TRUE(asker->result.has_value());
    }

    TempFolder folder{kFolderPrefix};
    SolidFont font;
    std::optional<FrameComposer> drawing;
    std::optional<testsupport::CallbackFrameBackend> platform;
    SpriteRenderer* red = nullptr;
    CaptureInFrame* asker = nullptr;
};

TEST_F(Capture, WritesTheFrameThatAskedAsARealPngInTheDataFolder) {
    // Asking in the second frame leaves one frame before the request and one after it, so a
    // capture of the wrong frame could be noticed.
    asker->frame = 2;
    StepUntilReported();
    const ScreenCapture::Result& result = *asker->result;
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.path, folder.Path() / "shot.png");
    EXPECT_EQ(Files(folder), std::vector<std::string>{"shot.png"});  // no temporary file left

    const DecodedImage image = ReadPng(result.path);
    ASSERT_EQ(image.width, 40);
    ASSERT_EQ(image.height, 30);
    // The file holds the red sprite of frame 2, though the screen has shown green since.
    world.Step();
    EXPECT_EQ(drawing->Frame().AtScreen(20, 15), kGreen);
    FrameBuffer decoded;
    // Rows are stored from the top; a FrameBuffer lets the test look pixels up from the bottom
    // left, as it does on the screen.
    decoded.AdoptBytes(image.width, image.height, image.rgba);
    EXPECT_EQ(decoded.AtScreen(20, 15), kRed);
    EXPECT_EQ(decoded.AtScreen(1, 1), kBlack);
    EXPECT_EQ(decoded.AtScreen(15, 10), kRed);  // the sprite's bottom-left corner pixel
    EXPECT_EQ(decoded.AtScreen(14, 10), kBlack);
}

TEST_F(Capture, SizeFactorScalesThePictureUp) {
    asker->sizeFactor = 2;
    StepUntilReported();
    ASSERT_TRUE(asker->result->ok) << asker->result->error;
    const DecodedImage image = ReadPng(asker->result->path);
    ASSERT_EQ(image.width, 80);
    ASSERT_EQ(image.height, 60);
    FrameBuffer decoded;
    decoded.AdoptBytes(image.width, image.height, image.rgba);
    // Screen pixel (15, 10) becomes x 30 to 31 and y 20 to 21. The neighbours at x 29 and y 19
    // belong to background pixels and must stay pure black, which rules out any blending between
    // pixels.
    EXPECT_EQ(decoded.AtScreen(30, 20), kRed);  // screen pixel (15, 10), first of its four
    EXPECT_EQ(decoded.AtScreen(31, 21), kRed);
    EXPECT_EQ(decoded.AtScreen(29, 20), kBlack);
    EXPECT_EQ(decoded.AtScreen(30, 19), kBlack);
}

TEST_F(Capture, ThePictureIncludesTheImmediateModeLabels) {
    asker->labelled = true;
    StepUntilReported();
    const DecodedImage image = ReadPng(asker->result->path);
    FrameBuffer decoded;
    decoded.AdoptBytes(image.width, image.height, image.rgba);
    // The sprite starts at x 15, so white this close to the corner can only come from the label.
    EXPECT_EQ(decoded.AtRow(2, 2), kWhite);  // the label at the top-left
}

// Covers the right half of the screen with blue, and labels it over a label of the game's.
class HalfScreenOverlay : public Overlay {
public:
    void DrawOverlay(OverlayDrawList& draw, int width, int height) override {
        // On the 40-pixel screen the fill starts at x 20 and so cuts the sprite in two: 15 to 19
        // stay red, 20 to 24 turn blue.
        draw.FillRect({width / 2.0f, 0, width / 2.0f, float(height)}, {0, 0, 1, 1});
        GUIStyle style;
        style.fontSize = 10;
        draw.Label({0, 0, 10, 10}, "x", style);
    }
};

TEST_F(Capture, OverlaysDrawOverTheGameAndItsLabelsAndShowInCapturesUntilTheyLeave) {
    asker->labelled = true;  // the game's white label at the top-left, under the overlay's
    HalfScreenOverlay overlay;
    // Held in an optional so that the test can end the registration midway; the overlay is
    // declared earlier and outlives it.
    std::optional<OverlayPass::Registration> shown(drawing->AddOverlay(overlay));
    StepUntilReported();
    const DecodedImage image = ReadPng(asker->result->path);
    FrameBuffer decoded;
    decoded.AdoptBytes(image.width, image.height, image.rgba);
    EXPECT_EQ(decoded.AtScreen(10, 15), kBlack);
    EXPECT_EQ(decoded.AtScreen(19, 15), kRed);   // the sprite's left half, beside the overlay
    EXPECT_EQ(decoded.AtScreen(20, 15), kBlue);  // its right half is under the overlay
    EXPECT_EQ(decoded.AtRow(2, 2), kWhite);

    shown.reset();
    EXPECT_EQ(drawing->OverlayCount(), 0u);
    world.Step();
    // Green, not red, because the asker changed the tint in the frame after its request.
    EXPECT_EQ(drawing->Frame().AtScreen(20, 15), kGreen);  // the game's own picture again
}

TEST(OverlayPass, ARegistrationOutlivingItsPassIsHarmless) {
    HalfScreenOverlay overlay;
    // Declared outside the block so that it is still there when the pass has been destroyed.
    OverlayPass::Registration kept;
    {
        OverlayPass pass;
        kept = pass.Add(overlay);
        EXPECT_TRUE(kept.IsRegistered());
        EXPECT_EQ(pass.Count(), 1u);
    }
    // The registration notices that its pass has gone, and Reset then has nothing left to remove.
    EXPECT_FALSE(kept.IsRegistered());
    kept.Reset();
}

TEST_F(Capture, RelativeNamesLandInTheDataFolderAndAbsoluteOnesWhereTheySay) {
    ScreenCapture& capture = drawing->Capture();
    EXPECT_EQ(capture.Resolve("a.png"), folder.Path() / "a.png");
    EXPECT_EQ(capture.Resolve("Album/a.png"), folder.Path() / "Album" / "a.png");
    const std::filesystem::path elsewhere = folder.Path() / "elsewhere" / "b.png";
    EXPECT_EQ(capture.Resolve(elsewhere.string()), elsewhere);

    // The subfolder is made beforehand; a capture into a folder that doesn't exist fails, as the
    // next test shows.
    std::filesystem::create_directories(folder.Path() / "Album");
    asker->fileName = "Album/a.png";
    StepUntilReported();
    ASSERT_TRUE(asker->result->ok) << asker->result->error;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "Album" / "a.png"));
}

TEST_F(Capture, AFailureIsReportedAndLogsAndLeavesNothingBehind) {
    LogCapture log;
    asker->fileName = "no such folder/shot.png";
    // A failure arrives by the same callback and queue as a success, so the same helper serves
    // here.
    StepUntilReported();
    EXPECT_FALSE(asker->result->ok);
    EXPECT_NE(asker->result->error.find("cannot create"), std::string::npos)
        << asker->result->error;
    EXPECT_TRUE(log.Contains("Cannot save the screen capture"))
        << ::testing::PrintToString(log.Errors());
    // Neither a partial picture nor a temporary file may remain.
    EXPECT_TRUE(Files(folder).empty());
}

TEST_F(Capture, TheResultComesOnTheMainThreadThroughTheQueue) {
    world.Step();  // frame 1 asks
    drawing->Capture().WaitForFiles();
    EXPECT_FALSE(asker->result.has_value());  // written, but not reported outside the frame
    // Draining the queue by hand runs the waiting callback on this thread, without another step.
    world.GetMainThreadQueue().Drain();
    EXPECT_TRUE(asker->result.has_value());
}

TEST(PngWriter, WritesAFileThatDecodesToThePixelsAndRefusesEmptyPictures) {
    TempFolder folder{kFolderPrefix};
    // Each of the six pixels differs, and so do the channels within it, so swapped channels, a
    // flipped row order or a changed alpha would show in the comparison. The largest red value, 5
    // * 40 = 200, still fits a byte.
    PixelImage image{3, 2, {}};
    for (int i = 0; i < 6; ++i) {
        image.rgba.insert(image.rgba.end(),
                          {uint8_t(i * 40), uint8_t(255 - i), uint8_t(i), uint8_t(128 + i)});
    }
    const std::filesystem::path file = folder.Path() / "p.png";
    std::string error;
    ASSERT_TRUE(WritePngFile(file, image, &error)) << error;
    const DecodedImage decoded = ReadPng(file);
    EXPECT_EQ(decoded.width, 3);
    EXPECT_EQ(decoded.height, 2);
    EXPECT_EQ(decoded.rgba, image.rgba);

    // The refusal comes with a message and creates no file, so p.png stays alone in the folder.
    EXPECT_FALSE(WritePngFile(folder.Path() / "empty.png", PixelImage{}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Files(folder), std::vector<std::string>{"p.png"});
}

TEST(PngWriter, AnExistingFileIsReplacedWhole) {
    TempFolder folder{kFolderPrefix};
    const std::filesystem::path file = folder.Path() / "p.png";
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the picture is written.
    std::ofstream(file) << "old content";
    PixelImage image{1, 1, {1, 2, 3, 4}};
    // The error text is optional: null is accepted.
    ASSERT_TRUE(WritePngFile(file, image, nullptr));
    EXPECT_EQ(ReadPng(file).rgba, image.rgba);
}

TEST(PngWriter, ScaleUpRepeatsEachPixel) {
    const PixelImage image{2, 1, {1, 1, 1, 1, 2, 2, 2, 2}};
    const PixelImage big = ScaleUp(image, 3);
    ASSERT_EQ(big.width, 6);
    ASSERT_EQ(big.height, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Output columns 0 to 2 repeat the first pixel and 3 to 5 the second. One channel is
            // enough to check, since all four are equal within a pixel.
            EXPECT_EQ(big.rgba[(size_t(y) * 6 + x) * 4], x < 3 ? 1 : 2);
        }
    }
    // A factor of 0 leaves the width as it was instead of giving an empty picture.
    EXPECT_EQ(ScaleUp(image, 0).width, 2);
}

TEST(PngWriterThread, WritesInOrderAndFinishesQueuedFilesBeforeItGoes) {
    TempFolder folder{kFolderPrefix};
    std::vector<std::string> done;
    std::mutex mutex;
    {
        // The block's end destroys the writer, which first finishes the four queued files. The
        // list and the mutex are declared outside because the callbacks refer to them until then.
        PngWriterThread writer;
        for (int i = 0; i < 4; ++i) {
            writer.Write(folder.Path() / (std::to_string(i) + ".png"),
                         PixelImage{64, 64, std::vector<uint8_t>(64 * 64 * 4, uint8_t(i))}, 1,
                         [&](bool ok, const std::filesystem::path& path, const std::string&) {
                             std::lock_guard lock(mutex);
                             done.push_back((ok ? "" : "failed ") + path.filename().string());
                         });
        }
    }
    // Read without the lock, since the writer has gone and no callback can still be running.
    EXPECT_EQ(done, (std::vector<std::string>{"0.png", "1.png", "2.png", "3.png"}));
    EXPECT_EQ(Files(folder).size(), 4u);
}

}  // namespace
