#include <gtest/gtest.h>

#include <string>

#include "textures/PathSetting.h"

namespace game {
namespace {

TEST(PathSetting, MakeImageResourcePathCutsToTheKey) {
    struct Case {
        std::string path;
        std::string key;
    };
    const Case cases[] = {
        {"Assets/Art/Resources/Icons/hat 1.png", "Icons/hat 1"},
        // Only the first resource folder is cut.
        {"Assets/Resources/a/Resources/b.jpg", "a/Resources/b"},
        // Every ".png" and every ".jpg", wherever they stand.
        {"Assets/Resources/x.jpg.png", "x"},
        {"Assets/Resources/a.png/b.png", "a/b"},
        // Case-sensitive: capitals stay.
        {"Assets/Resources/Icons/Hat.PNG", "Icons/Hat.PNG"},
        {"Assets/resources/Icons/hat.png", "Assets/resources/Icons/hat"},
        // One pass: a ".png" formed by a removal stays.
        {"Resources/a.pn.pngg", "a.png"},
        // Without the folder the path is a key already.
        {"Icons/hat.png", "Icons/hat"},
        {"Resources/", ""},
    };
    for (const Case& c : cases) {
        std::string path = c.path;
        PathSetting::MakeImageResourcePath(path);
        EXPECT_EQ(path, c.key) << c.path;
    }
}

TEST(PathSetting, TheFolderNameAndTheIconsSetting) {
    EXPECT_EQ(PathSetting::resFolder, "Resources/");
    EXPECT_EQ(PathSetting::resFolder.size(), 10u);
    EXPECT_EQ(PathSetting().iconsPaths, "Icons/");
}

}  // namespace
}  // namespace game
