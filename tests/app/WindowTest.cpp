// The game's window: the letterbox that maps it onto the game's screen, and the real `dressup`
// executable playing in a window on a virtual display (Xvfb), against a small content folder
// made here, compared with a headless run of the same scene.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "AppTestSupport.h"
#include "LocalHttpServer.h"
#include "app/GameHost.h"
#include "platform/backends/sdl/Letterbox.h"
#include "platform/base/Log.h"
#include "platform/content/PngDecoder.h"
#include "platform/render/FrameBuffer.h"
#include "platform/render/PngWriter.h"

namespace app {
namespace {

using platform::Letterbox;
using platform::Rgba8;

struct LetterboxCase {
    const char* name;
    glm::ivec2 drawable;
    glm::vec2 origin;
    glm::vec2 size;
};

class LetterboxFit : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxFit, KeepsTheScreensShapeCentredInTheWindow) {
    const LetterboxCase& c = GetParam();
    const Letterbox box = Letterbox::Fit(c.drawable, {1080, 1920});
    EXPECT_FLOAT_EQ(box.origin.x, c.origin.x);
    EXPECT_FLOAT_EQ(box.origin.y, c.origin.y);
    EXPECT_FLOAT_EQ(box.size.x, c.size.x);
    EXPECT_FLOAT_EQ(box.size.y, c.size.y);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFit,
    ::testing::Values(LetterboxCase{"PhoneShaped", {540, 960}, {0, 0}, {540, 960}},
                      LetterboxCase{"HighDensity", {1080, 1920}, {0, 0}, {1080, 1920}},
                      LetterboxCase{"Wide", {1000, 960}, {230, 0}, {540, 960}},
                      LetterboxCase{"Tall", {540, 1160}, {0, 100}, {540, 960}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Letterbox, MapsWindowPointsToScreenPixelsFromTheBottomLeft) {
    const Letterbox box = Letterbox::Fit({1000, 960}, {1080, 1920});  // bars 230 wide each side
    auto expectNear = [](glm::vec2 actual, glm::vec2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    };
    expectNear(box.ToScreen({230, 0}), {0, 1920});     // top-left of the picture
    expectNear(box.ToScreen({770, 960}), {1080, 0});   // bottom-right
    expectNear(box.ToScreen({500, 480}), {540, 960});  // centre
    EXPECT_LT(box.ToScreen({100, 480}).x, 0.0f);       // on a bar: outside the screen
    expectNear(Letterbox{}.ToScreen({5, 5}), {0, 0});  // a window of no size
}

// ---- the real executable ---------------------------------------------------------------------

constexpr Rgba8 kBackground{51, 102, 153, 255};
constexpr Rgba8 kSpriteRed{255, 0, 0, 255};
constexpr Rgba8 kPanelGreen{0, 255, 0, 255};

// A content folder with one scene: a camera with a blue background, a red 2 x 2 unit sprite in
// the middle of the world, and a canvas with a green panel in the bottom-left corner.
void WriteWindowContent(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "Scenes");
    std::filesystem::create_directories(folder / "Resources" / "Sprites");
    const platform::PixelImage red{4, 4, std::vector<uint8_t>{}};
    platform::PixelImage picture = red;
    for (int i = 0; i < 16; ++i) {
        picture.rgba.insert(picture.rgba.end(), {255, 0, 0, 255});
    }
    std::string error;
    ASSERT_TRUE(
        platform::WritePngFile(folder / "Resources" / "Sprites" / "red.png", picture, &error))
        << error;
    std::ofstream(folder / "Scenes" / "Window.json") << R"({
  "format": 1,
  "objects": [
    {
      "id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
      "components": [
        { "id": 2, "class": "Camera",
          "fields": { "orthographicSize": 5, "backgroundColor": [0.2, 0.4, 0.6, 1] } }
      ]
    },
    {
      "id": 3, "name": "Red",
      "components": [
        { "id": 4, "class": "SpriteRenderer",
          "fields": { "sprite": { "asset": "Sprites/red" } } }
      ],
      "position": [0, 0, 0], "scale": [50, 50, 1]
    },
    {
      "id": 5, "name": "Canvas",
      "components": [
        { "id": 6, "class": "RectTransform" },
        { "id": 7, "class": "Canvas" }
      ],
      "children": [
        {
          "id": 8, "name": "Panel",
          "components": [
            { "id": 9, "class": "RectTransform",
              "fields": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                          "anchoredPosition": [0, 0], "sizeDelta": [20, 20] } },
            { "id": 10, "class": "Image", "fields": { "color": [0, 1, 0, 1] } }
          ]
        }
      ]
    }
  ]
})";
}

// Runs a shell command line; its exit status.
int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::filesystem::path& path) {
    return fmt::format("'{}'", path.string());
}

platform::FrameBuffer ReadPicture(const std::filesystem::path& file) {
    const std::string bytes = testing::ReadText(file);
    platform::DecodedImage image;
    std::string problem;
    EXPECT_TRUE(platform::DecodePng(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), image, problem))
        << problem;
    platform::FrameBuffer frame;
    frame.AdoptBytes(image.width, image.height, std::move(image.rgba));
    return frame;
}

class WindowRun : public ::testing::Test {
protected:
    WindowRun() { WriteWindowContent(folder / "content"); }

    // The arguments of a run of the test scene on a 108 x 192 screen for a few frames, offline
    // as every window run under test is.
    std::string Arguments(const std::string& shot) const {
        return fmt::format(
            " --offline --content {} --scene Window --screen 108x192 --window-size 216x384"
            " --frames 5 --data-dir {} --screenshot-at-exit {}",
            Quoted(folder / "content"), Quoted(folder / "data"), Quoted(folder / shot));
    }

    testing::TempFolder folder;
};

TEST_F(WindowRun, PlaysInAWindowAndShowsTheSamePictureAsAHeadlessRun) {
    if (Shell("command -v xvfb-run > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): the window cannot be "
                        "tested without a display";
    }
    const std::string log = Quoted(folder / "window.log");
    // The display's client libraries (D-Bus, the X server's GL driver) keep allocations for the
    // life of the process, which the sanitizers' leak check would report as ours; our own code
    // is leak-checked by the headless run below and the tests in this process.
    const std::string noLeakCheck = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" ";
    ASSERT_EQ(Shell(fmt::format("{}xvfb-run -a {}{} > {} 2>&1", noLeakCheck,
                                Quoted(DRESSUP_APP_PATH), Arguments("window.png"), log)),
              0)
        << testing::ReadText(folder / "window.log");
    ASSERT_TRUE(std::filesystem::is_regular_file(folder / "window.png"))
        << testing::ReadText(folder / "window.log");

    const platform::FrameBuffer window = ReadPicture(folder / "window.png");
    ASSERT_EQ(window.Width(), 108);
    ASSERT_EQ(window.Height(), 192);
    EXPECT_EQ(window.AtScreen(100, 180), kBackground);
    EXPECT_EQ(window.AtScreen(54, 96), kSpriteRed);  // the sprite in the middle of the world
    EXPECT_EQ(window.AtScreen(5, 5), kPanelGreen);   // the panel at the canvas's corner

    ASSERT_EQ(Shell(fmt::format("{} --headless{} > /dev/null 2>&1", Quoted(DRESSUP_APP_PATH),
                                Arguments("headless.png"))),
              0);
    EXPECT_EQ(ReadPicture(folder / "headless.png").Bytes(), window.Bytes());
}

// A scene with a more-games button whose loader fetches `url`.
void WriteMoreGamesScene(const std::filesystem::path& content, const std::string& url) {
    std::ofstream(content / "Scenes" / "MoreGames.json") << fmt::format(R"({{
  "format": 1,
  "objects": [
    {{ "id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [ {{ "id": 2, "class": "Camera" }} ] }},
    {{ "id": 3, "name": "BtnMoreGames",
       "components": [
         {{ "id": 4, "class": "MoreGames", "fields": {{ "url": "https://example.com/designers" }} }},
         {{ "id": 5, "class": "moreGamesloader", "fields": {{ "url": "{}" }} }}
       ] }}
  ]
}})",
                                                                        url);
}

TEST_F(WindowRun, AnOfflineWindowFetchesNothingAndAScriptAnswersItsFetches) {
    if (Shell("command -v xvfb-run > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    }
    testing_support::LocalHttpServer server;
    server.Serve("/more-games.txt", {200, "https://example.com/from-the-web", {}, true, false});
    const std::string url = server.Url("/more-games.txt");
    WriteMoreGamesScene(folder / "content", url);
    auto run = [&](const std::string& options, const std::string& script) {
        std::ofstream(folder / "run.script", std::ios::trunc) << script;
        return Shell(fmt::format(
            "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -a {} {} --content {} "
            "--scene MoreGames --screen 108x192 --window-size 108x192 --data-dir {} --script {} "
            "> {} 2>&1",
            Quoted(DRESSUP_APP_PATH), options, Quoted(folder / "content"), Quoted(folder / "data"),
            Quoted(folder / "run.script"), Quoted(folder / "run.log")));
    };
    auto linkIn = [](const nlohmann::json& dump) {
        for (const nlohmann::json& object : dump["objects"]) {
            for (const nlohmann::json& component : object["components"]) {
                if (component["class"] == "MoreGames") {
                    return component["fields"]["url"]["value"];
                }
            }
        }
        return nlohmann::json("no MoreGames");
    };

    ASSERT_EQ(run("--offline", "web-answer " + url + " https://example.com/answered\n" +
                                   "wait-frames 5\ndump " + (folder / "offline.json").string() +
                                   "\nquit\n"),
              0)
        << testing::ReadText(folder / "run.log");
    EXPECT_EQ(linkIn(testing::ReadJson(folder / "offline.json")), "https://example.com/answered");
    EXPECT_EQ(server.RequestsServed(), 0) << testing::ReadText(folder / "run.log");

    // The same window online reaches the server: the run above would have seen a fetch.
    ASSERT_EQ(run("", "wait-seconds 3\ndump " + (folder / "online.json").string() + "\nquit\n"), 0)
        << testing::ReadText(folder / "run.log");
    EXPECT_EQ(server.RequestsServed(), 1);
    EXPECT_EQ(linkIn(testing::ReadJson(folder / "online.json")),
              "https://example.com/from-the-web");
}

TEST_F(WindowRun, WithoutASoundDeviceItSaysSoInOneLineOfItsOwn) {
    if (Shell("command -v xvfb-run > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    }
    // A device name that names nothing: the sound libraries fail to open it on any machine.
    const std::string noDevice =
        "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" SDL_AUDIODRIVER=alsa AUDIODEV=nodevice ";
    const std::filesystem::path log = folder / "window.log";
    ASSERT_EQ(Shell(fmt::format("{}xvfb-run -a {}{} > {} 2>&1", noDevice, Quoted(DRESSUP_APP_PATH),
                                Arguments("window.png"), Quoted(log))),
              0)
        << testing::ReadText(log);
    const std::string text = testing::ReadText(log);
    int soundLines = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Only the game's own log lines: none from the system's sound libraries.
        EXPECT_EQ(line.rfind('[', 0), 0u) << line;
        soundLines += line.find("No sound device") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(soundLines, 1) << text;
}

TEST_F(WindowRun, WithoutADisplayItSaysSoInOneLineAndStops) {
    const std::filesystem::path errors = folder / "errors.txt";
    const int exitCode =
        Shell(fmt::format("env -u DISPLAY -u WAYLAND_DISPLAY {}{} 2> {}", Quoted(DRESSUP_APP_PATH),
                          Arguments("never.png"), Quoted(errors)));
    EXPECT_NE(exitCode, 0);
    const std::string text = testing::ReadText(errors);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("--headless"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(folder / "never.png"));
}

// The window comes from the desktop library: without a usable one the run stops with one line
// that says so, as it does without a display.
TEST_F(WindowRun, WithoutItsDesktopLibraryTheWindowIsOneLineAndNoHost) {
    std::ofstream(folder / "not-a-library.so") << "text, not a shared library";
    for (const char* library : {"absent.so", "not-a-library.so"}) {
        SCOPED_TRACE(library);
        platform::LogCapture log;
        HostOptions options;
        options.contentDir = folder / "content";
        options.dataDir = folder / "data";
        options.presentation = HostOptions::Presentation::Window;
        options.desktopLibrary = folder / library;
        EXPECT_EQ(GameHost::Create(options), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("the window library cannot be loaded"));
        EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("--headless"));
    }
}

}  // namespace
}  // namespace app
