// Plays the demo's dress-up screen headless and reads from the scene dumps and the --stats line
// how much was drawn: nothing while the screen stands still, a part of it when an item is put
// on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DrawingScenario : public ::testing::Test {
protected:
    DrawingScenario() {
        static std::atomic<int> counter{0};
        out_ = fs::temp_directory_path() /
               ("dressup-drawing-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(out_);
        fs::create_directories(out_);
    }
    ~DrawingScenario() override {
        std::error_code ignored;
        fs::remove_all(out_, ignored);
    }

    // Runs the dress-up scene headless with `script` ($OUT stands for the output folder).
    int Run(std::string script) {
        for (size_t at; (at = script.find("$OUT")) != std::string::npos;) {
            script.replace(at, 4, out_.string());
        }
        std::ofstream(out_ / "run.script") << script;
        std::vector<std::string> arguments = {"dressup",
                                              "--headless",
                                              "--content",
                                              DEMO_CONTENT,
                                              "--scene",
                                              "GameDressUp",
                                              "--stats",
                                              "--data-dir",
                                              (out_ / "data").string(),
                                              "--script",
                                              (out_ / "run.script").string(),
                                              "--log",
                                              (out_ / "run.log").string()};
        std::vector<char*> argv;
        for (std::string& a : arguments) {
            argv.push_back(a.data());
        }
        app::AppOptions options;
        if (auto exitCode = app::ParseCommandLine(int(argv.size()), argv.data(), options)) {
            return *exitCode;
        }
        return app::RunApp(options);
    }
    nlohmann::json Drawing(const char* dump) {
        return nlohmann::json::parse(ReadText(out_ / dump))["drawing"];
    }
    std::string Log() { return ReadText(out_ / "run.log"); }

    fs::path out_;
};

TEST_F(DrawingScenario, AStillScreenDrawsNothingAndAnItemDrawsPartOfIt) {
    ASSERT_EQ(Run(R"script(
wait-frames 2
press DollCard1
wait-seconds 2
dump $OUT/still.json
press BtnItem1
dump $OUT/equipped.json
wait-frames 30
dump $OUT/after.json
quit
)script"),
              0)
        << Log();
    const int64_t screen = 1080 * 1920;
    const nlohmann::json still = Drawing("still.json");
    EXPECT_EQ(still["lastFramePixels"], 0);
    EXPECT_GT(still["unchangedFrames"], 10);

    // The press's second frame put the item on: the doll and the item buttons changed, the
    // rest of the screen did not.
    const nlohmann::json equipped = Drawing("equipped.json");
    EXPECT_GT(equipped["allFramesPixels"], still["allFramesPixels"]);
    const int64_t pressFrames =
        equipped["allFramesPixels"].get<int64_t>() - still["allFramesPixels"].get<int64_t>();
    EXPECT_LT(pressFrames, 2 * screen);

    const nlohmann::json after = Drawing("after.json");
    EXPECT_EQ(after["lastFramePixels"], 0);
    EXPECT_NE(Log().find("[info] Drawing: "), std::string::npos) << Log();
}

}  // namespace
