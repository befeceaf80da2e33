/*
 * Checks how GalleryPlugin registers saved pictures in a gallery file inside a data folder, and
 * how that plugin is reached through AndroidPlugin. Most tests write a real PNG with WritePicture,
 * pass its path to AddImageToGallery, then compare the answer with Pictures() and the captured
 * error lines. The list lives on disk, so a second plugin on the same folder sees it too. A
 * gallery file with unusable content is replaced, while one that is no regular file is left alone
 * and nothing is registered.
 */
#include "platform/services/GalleryPlugin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "TempFolder.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/render/PngWriter.h"
#include "platform/services/DataFolderPaths.h"
#include "platform/services/DeviceIdentity.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Writes a 4 by 4 picture with four bytes per pixel, 64 bytes in all, and hands back its path as
// the string AddImageToGallery takes. The parent folder has to exist already. A failed write is
// reported but does not stop the calling test.
std::string WritePicture(const fs::path& path) {
    PixelImage image{4, 4, std::vector<uint8_t>(4 * 4 * 4, 200)};
    std::string error;
    EXPECT_TRUE(WritePngFile(path, image, &error)) << error;
    return path.string();
}

TEST(DataFolderPaths, OnlyRelativeNamesWithoutAParentStepStayInside) {
    struct Case {
        const char* path;
        bool inside;
    };
    // What counts is a path step that is exactly "..", not two dots within a name, so "a..b/x.png"
    // passes. "a/.." is refused although it only leads back to the folder itself, and the empty
    // path is refused as well.
    for (const Case& c : {Case{"Album", true}, Case{"Album/20240305070809.png", true},
                          Case{"./Album/x.png", true}, Case{"a..b/x.png", true}, Case{"..", false},
                          Case{"../x.png", false}, Case{"a/../../x", false}, Case{"a/..", false},
                          Case{"/tmp/x.png", false}, Case{"", false}}) {
        EXPECT_EQ(StaysInsideFolder(c.path), c.inside) << c.path;
    }
}

class GalleryPluginTest : public ::testing::Test {
protected:
    // Declared before the plugin because members are built in this order: the plugin needs the
    // folder's path, and is destroyed before the folder.
    testsupport::TempFolder data{"dressup-gallery"};
    GalleryPlugin plugin{data.Path()};
};

TEST_F(GalleryPluginTest, APictureIsTakenOnlyOnceItIsCompleteOnDisk) {
    const fs::path file = data.Path() / "A" / "F.png";
    fs::create_directories(file.parent_path());
    EXPECT_FALSE(plugin.AddImageToGallery(file.string()));  // not there yet

    WritePicture(file);
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A PNG ends with the IEND chunk, whose last eight bytes are its type and checksum. Dropping
    // five bytes removes the checksum and the final letter of the type, so the file still starts
    // like a PNG but has no proper end. The temporary stream closes at the end of the statement,
    // so the bytes are on disk before the next call.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 5);
    EXPECT_FALSE(plugin.AddImageToGallery(file.string()));  // cut short
    EXPECT_THAT(plugin.Pictures(), IsEmpty());

    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_TRUE(plugin.AddImageToGallery(file.string()));
    EXPECT_TRUE(plugin.AddImageToGallery(file.string()));  // listed once
    EXPECT_THAT(plugin.Pictures(), ElementsAre(file.string()));
    // Two refused and two accepted calls: refusals count too, and so does the repeat that added
    // nothing to the list.
    EXPECT_EQ(plugin.CallCount(), 4);
    EXPECT_TRUE(fs::is_regular_file(plugin.GalleryFile()));
    // Another plugin on the same folder (the next run) sees the same gallery.
    EXPECT_THAT(GalleryPlugin(data.Path()).Pictures(), ElementsAre(file.string()));
}

TEST_F(GalleryPluginTest, ScriptedFalseAnswersComeFirstAndNeverMeansNever) {
    const std::string file = WritePicture(data.Path() / "F.png");
    // Each call uses up one scripted answer, so the third call is the first to look at the
    // picture, which has been complete all along.
    plugin.AnswerFalseTimes(2);
    EXPECT_FALSE(plugin.AddImageToGallery(file));
    EXPECT_FALSE(plugin.AddImageToGallery(file));
    EXPECT_TRUE(plugin.AddImageToGallery(file));

    plugin.AnswerFalseAlways();
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(plugin.AddImageToGallery(file));
    }
    plugin.AnswerNormally();
    EXPECT_TRUE(plugin.AddImageToGallery(file));
}

TEST_F(GalleryPluginTest, ADamagedGalleryFileIsStartedAfreshWithOneErrorLine) {
    // Not valid JSON. The plugin reports it once, starts from an empty list and still registers
    // the new picture.
    std::ofstream(plugin.GalleryFile()) << "{ broken";
    const std::string file = WritePicture(data.Path() / "F.png");
    LogCapture log;
    EXPECT_TRUE(plugin.AddImageToGallery(file));
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("gallery.json is damaged")));
    EXPECT_THAT(plugin.Pictures(), ElementsAre(file));
}

// A gallery file the plugin never reads or replaces: the picture is not registered (the save
// reports that), one error line says why however often the game asks again, and the file stays
// as it was.
TEST_F(GalleryPluginTest, AGalleryFileThatIsNoRegularFileRegistersNothingWithOneErrorLine) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& gallery)> make;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& gallery) { ASSERT_EQ(mkfifo(gallery.c_str(), 0644), 0); }},
        {"a folder", [](const fs::path& gallery) { fs::create_directory(gallery); }},
        {"a device", [](const fs::path& gallery) { fs::create_symlink("/dev/zero", gallery); }},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder folder{"dressup-gallery"};
        GalleryPlugin gallery(folder.Path());
        // The ASSERT in the FIFO case only leaves the lambda, not the test, because it returns
        // from the function it stands in.
        c.make(gallery.GalleryFile());
        // symlink_status does not follow links, so in the device case this records the link
        // itself. The comparison below would then notice if the link had been replaced by a
        // regular file.
        const fs::file_status before = fs::symlink_status(gallery.GalleryFile());
        const std::string file = WritePicture(folder.Path() / "F.png");
        LogCapture log;
        // A FIFO opened the blocking way would hold the game up for ever.
        alarm(20);
        // Three calls, and then Pictures(), must together produce a single error line.
        for (int call = 0; call < 3; ++call) {
            EXPECT_FALSE(gallery.AddImageToGallery(file)) << c.name;
        }
        EXPECT_THAT(gallery.Pictures(), IsEmpty()) << c.name;
        // Cancels the pending alarm. It belongs to the whole process, and SIGALRM would otherwise
        // end a later test.
        alarm(0);
        EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("gallery.json is not a regular file")))
            << c.name;
        EXPECT_EQ(fs::symlink_status(gallery.GalleryFile()).type(), before.type()) << c.name;
        // No half-written replacement may be left beside the gallery file either.
        EXPECT_FALSE(fs::exists(gallery.GalleryFile().string() + ".tmp")) << c.name;
    }
}

TEST_F(GalleryPluginTest, AHugeGalleryFileIsDamagedAndNeverReadWhole) {
    // 1 GiB, all of it a hole, so the test costs no disk; reading it whole would cost the memory.
    std::ofstream(plugin.GalleryFile()) << R"({"format": 1, "pictures": [)";
    // Extends the short JSON opening to 2^30 bytes; the added part reads as zero bytes.
    fs::resize_file(plugin.GalleryFile(), std::uintmax_t(1) << 30);
    const std::string file = WritePicture(data.Path() / "F.png");
    LogCapture log;
    EXPECT_TRUE(plugin.AddImageToGallery(file));
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("gallery.json is damaged (larger than")));
    EXPECT_THAT(plugin.Pictures(), ElementsAre(file));
}

TEST(AndroidPlugin, TheGalleryClassOpensOnlyOnAndroidAndOnlyItsOneMethodAnswers) {
    testsupport::TempFolder data{"dressup-gallery"};
    World world;
    GalleryPlugin plugin(data.Path());
    DeviceIdentity identity(DevicePlatform::Desktop);
    ServiceAttachment attachPlugin(world, plugin);
    ServiceAttachment attachIdentity(world, identity);
    std::string problem;

    // The class name is the right one here, so only the desktop platform can be the reason for the
    // refusal.
    EXPECT_FALSE(AndroidPlugin::Open(world, GalleryPlugin::kClassName, &problem));
    EXPECT_THAT(problem, HasSubstr("no Android classes on desktop"));

    // The identity is already attached to the world, so the next Open sees the changed platform
    // without attaching it again.
    identity.SetPlatform(DevicePlatform::Android);
    EXPECT_FALSE(AndroidPlugin::Open(world, "com.example.Other", &problem));
    EXPECT_THAT(problem, HasSubstr("no Android class com.example.Other"));

    std::optional<AndroidPlugin> gallery =
        AndroidPlugin::Open(world, GalleryPlugin::kClassName, &problem);
    ASSERT_TRUE(gallery);
    const std::string file = WritePicture(data.Path() / "F.png");
    EXPECT_EQ(gallery->CallStaticBool("addImageToGallery", file, &problem), true);
    // An empty optional means that no such method answered, which differs from a method that
    // answered false.
    EXPECT_EQ(gallery->CallStaticBool("removeImage", file, &problem), std::nullopt);
    EXPECT_THAT(problem, HasSubstr("has no static method removeImage"));
}

}  // namespace
}  // namespace platform
