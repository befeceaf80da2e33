/*
 * Runs the content check on folders of scenes and templates and compares the printed report and
 * the result, which is 1 when something is wrong and 0 when nothing is. Direct calls to
 * CheckContent print into a string stream, while RunProgram starts the built program to see that
 * the same outcome reaches its exit code and output. SetupProbe is a component registered for a
 * single test, to cover errors logged while objects are being created. The last test searches the
 * project's own content folders for component classes that are not registered.
 */
#include "app/ContentCheck.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "AppTestSupport.h"
#include "platform/base/Log.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::TestData;

// data/broken: a scene with an unknown component class and a button that refers to a template
// with a field of the wrong type, and a template without problems.
constexpr const char* kTemplateError =
    "Templates/Gadget.json: object \"Gadget\" (id 1), component Heartbeat (id 2), field "
    "\"intervalSeconds\": expects a number, not a text; the field keeps its default";
// Also used by the test that runs the program, which expects this text to be followed directly by
// a line break.
constexpr const char* kSceneError =
    "Scenes/Bad.json: object \"Broken\" (id 1): unknown component class \"NoSuchComponent\"; "
    "check the name, or register the class with the ClassRegistry";
// Its button is bound to a method the template's component does not have: found when the scene
// is read, not first when someone presses the button.
constexpr const char* kBindingError =
    "Scenes/Bad.json: object \"Broken\" (id 1), component Button (id 3), field \"onClick\": "
    "calls Click on Heartbeat of object \"Gadget\", which has no method of that name, so it "
    "would do nothing. Check the method's name";

// The last line break adds no empty entry: "a\nb\n" gives a and b. An empty line in between is
// kept, so a stray one in a report would fail the comparison.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(ContentCheckTest, PrintsEachErrorLineOnceAndFailsTheCheck) {
    // Has to exist before the check runs, to catch what is logged during it.
    platform::LogCapture log;
    std::ostringstream out;
    // Templates are reported before scenes. The template has one error and the scene two, which
    // makes 3 errors in 2 files; the template without problems counts only towards the 3 files.
    EXPECT_EQ(CheckContent(TestData("broken"), out), 1);
    // The scene loads the broken template too; its line is listed under the template only.
    EXPECT_THAT(Lines(out.str()), ElementsAre(kTemplateError, kSceneError, kBindingError,
                                              "Content check: 3 errors in 2 of 3 files (1 scene, 2 "
                                              "templates)"));
    // The lines are printed, not logged a second time.
    EXPECT_THAT(log.Infos(), IsEmpty());
}

TEST(ContentCheckTest, ACleanFolderPasses) {
    std::ostringstream out;
    EXPECT_EQ(CheckContent(TestData("game"), out), 0);
    // Compares the whole output, so a folder without errors prints the summary and nothing else.
    EXPECT_EQ(out.str(), "Content check: no errors in 3 files (2 scenes, 1 template)\n");
}

// Checks its own setup when it is created, as the game's components do.
class SetupProbe : public platform::Component {
public:
    std::string label;

    // The message names the object but not the file it came from, so the check has to put the
    // file's name above it.
    void Awake() override {
        if (label.empty()) {
            platform::Log::ErrorF("label is empty in SetupProbe on \"{}\"",
                                  GetGameObject().GetName());
        }
        // This line is missing from the output the test expects, which shows that the report
        // leaves out information lines.
        platform::Log::Info("SetupProbe created");
    }

    // The names given here are the ones the JSON uses for the class and its field, so they must
    // match the text built in the test below.
    static void Reflect(platform::ClassBuilder<SetupProbe>& c) {
        c.Name("SetupProbe").Base<platform::Component>();
        c.Field<&SetupProbe::label>("label");
    }
};

TEST(ContentCheckTest, CreationRunsAndLinesThatDoNotNameTheirFileComeUnderItsName) {
    testing::TempFolder content;
    // The nested folder shows that templates are also found below Templates, and are reported with
    // their path from the content folder.
    std::filesystem::create_directories(content / "Scenes");
    std::filesystem::create_directories(content / "Templates/Parts");
    // Scenes and templates have the same form, so one helper writes both. The name and label are
    // inserted without escaping, so they must not contain quotes or backslashes.
    auto file = [](const std::string& name, const std::string& label) {
        return R"({"format": 1, "objects": [{"id": 1, "name": ")" + name +
               R"(", "components": [{"id": 2, "class": "SetupProbe", "fields": {"label": ")" +
               label + R"("}}]}]})";
    };
    content.Write("Scenes/Setup.json", file("Panel", ""));
    content.Write("Scenes/Fine.json", file("Good", "set"));
    content.Write("Templates/Parts/Wheel.json", file("Wheel", ""));
    std::ostringstream out;
    // The function passed in adds SetupProbe to the registry the check uses; without it the files
    // would be reported for an unknown class.
    EXPECT_EQ(
        CheckContent(content.Path(), out,
                     [](platform::ClassRegistry& classes) { classes.Register<SetupProbe>(); }),
        1);
    // The lines with a file's name are headings and not errors, so four lines above the summary
    // make 2 errors. The template's object is checked as an instance, hence "(Clone)", while the
    // scene's object keeps its name. Fine.json is only counted.
    EXPECT_THAT(Lines(out.str()),
                ElementsAre("Templates/Parts/Wheel.json:",
                            "label is empty in SetupProbe on \"Wheel(Clone)\"",
                            "Scenes/Setup.json:", "label is empty in SetupProbe on \"Panel\"",
                            "Content check: 2 errors in 2 of 3 files (2 scenes, 1 template)"));
}

TEST(ContentCheckTest, AFolderWithoutContentFails) {
    testing::TempFolder empty;
    std::ostringstream out;
    // Nothing to check is a failure, so that a wrong path does not look like a pass.
    EXPECT_EQ(CheckContent(empty.Path(), out), 1);
    EXPECT_THAT(out.str(), HasSubstr("holds no scenes (Scenes/*.json) and no templates"));

    std::ostringstream missing;
    EXPECT_EQ(CheckContent(empty / "nowhere", missing), 1);
    EXPECT_THAT(missing.str(), HasSubstr("nowhere is not a folder"));
}

// The shell splits the command at spaces, so neither the arguments nor the output path may contain
// any. Both output streams go into the one file, which each run overwrites.
int RunProgram(const std::string& arguments, const std::filesystem::path& output) {
    std::string command =
        std::string(DRESSUP_APP_PATH) + " " + arguments + " > " + output.string() + " 2>&1";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code itself. The -1 for an abnormal end
    // matches neither expected result.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ContentCheckTest, TheProgramsExitCodeTellsDesignersTheOutcome) {
    testing::TempFolder folder;
    EXPECT_EQ(RunProgram("--check-content " + TestData("broken").string(), folder / "out"), 1);
    EXPECT_THAT(testing::ReadText(folder / "out"), HasSubstr(std::string(kSceneError) + "\n"));
    EXPECT_EQ(RunProgram("--check-content " + TestData("game").string(), folder / "out"), 0);
    EXPECT_THAT(testing::ReadText(folder / "out"), HasSubstr("Content check: no errors"));
}

TEST(ContentCheckTest, ATranslationsFileWithAFormatThatIsNoWholeNumberIsOneErrorLine) {
    // A text, a number far beyond any 64-bit integer, and a list. Running the program rather than
    // calling the check means that a crash shows as a wrong exit code.
    for (const char* translations : {R"({"format":""})", R"({"format": 1e30, "terms": {}})",
                                     R"({"format": [1], "terms": {}})"}) {
        testing::TempFolder folder;
        const std::filesystem::path content = folder / "content";
        // Starts from a copy of the folder that passes, so the one error can only come from the
        // translations file.
        std::filesystem::copy(TestData("game"), content, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(content / "Localization");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the program reads it.
        std::ofstream(content / "Localization/Translations.json") << translations;
        EXPECT_EQ(RunProgram("--check-content " + content.string(), folder / "out"), 1)
            << translations;
        const std::string out = testing::ReadText(folder / "out");
        EXPECT_THAT(out, HasSubstr("Translations.json: not a translations file of format 1"))
            << out;
        // The total is still the 3 scenes and templates of the copied folder.
        EXPECT_THAT(out, HasSubstr("Content check: 1 error in 1 of 3 files")) << out;
    }
}

// Every component class that a content folder of the project names is registered: a class
// forgotten in its folder's registration file would otherwise only show as a line at load.
TEST(ContentCheckTest, EveryContentFolderOfTheProjectNamesOnlyRegisteredClasses) {
    const std::filesystem::path root = DRESSUP_SOURCE_DIR;
    std::vector<std::filesystem::path> folders = {root / "content"};
    // A content folder is recognised by a Scenes or Templates folder inside it. One that has both
    // is met twice, so it is added only if it is not in the list yet.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "tests")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && (name == "Scenes" || name == "Templates")) {
            const std::filesystem::path folder = entry.path().parent_path();
            // The broken folder names an unknown class on purpose.
            if (folder.filename() != "broken" &&
                std::find(folders.begin(), folders.end(), folder) == folders.end()) {
                folders.push_back(folder);
            }
        }
    }
    // Guards against a search that finds nothing, which would let the test pass after checking
    // little: 3 means the main content folder and at least two from the tests.
    ASSERT_GE(folders.size(), 3u);
    for (const std::filesystem::path& folder : folders) {
        std::ostringstream out;
        // The result is ignored on purpose: other errors in these folders do not matter here, only
        // unknown classes.
        CheckContent(folder, out);
        EXPECT_THAT(out.str(), Not(HasSubstr("unknown component class"))) << folder;
    }
}

}  // namespace
}  // namespace app
