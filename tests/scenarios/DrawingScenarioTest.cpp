// Plays the demo's dress-up screen headless and reads from the scene dumps and the --stats line
// how much was drawn: nothing while the screen stands still, a part of it when an item is put
// on.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ScenarioSupport.h"

namespace {

using namespace scenario;

class DrawingScenario : public ::testing::Test {
protected:
    // Runs the dress-up scene headless with `script` ($OUT stands for the output folder),
    // with a --stats line.
    int Run(const std::string& script) {
        return RunDemo(script, out_.Path(), {"--scene", "GameDressUp", "--stats"});
    }
    nlohmann::json Drawing(const char* dump) {
        return nlohmann::json::parse(ReadText(out_.Path() / dump))["drawing"];
    }
    std::string Log() { return ReadText(out_.Path() / "run.log"); }

    TempFolder out_;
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
