// Render textures in content: a file that gives the size.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempFolder.h"
#include "platform/base/Log.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/World.h"
#include "platform/render/RenderTextureLoader.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A resources folder of its own, with the loader registered.
struct RenderTextures : ::testing::Test {
    // Declaration order matters on the way out: the store is destroyed first, then the world it
    // was built on, and the folder last.
    testsupport::TempFolder folder{"render-textures"};
    World world;
    std::unique_ptr<ResourceStore> store;

    RenderTextures() {
        store = std::make_unique<ResourceStore>(world, folder.Path());
        RegisterRenderTextureLoader(*store);
    }
    // Takes the key without its ending, so a test passes the same string here and to Load:
    // "Targets/look" is written as Targets/look.rendertexture.json.
    void Write(const std::string& key, const std::string& text) {
        folder.Write(key + ".rendertexture.json", text);
    }
};

TEST_F(RenderTextures, TakeTheirSizeFromTheirFile) {
    Write("Targets/look", R"({"width": 512, "height": 256})");
    LogCapture log;
    Ref<RenderTexture> target = store->Load<RenderTexture>("Targets/look");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->width, 512);
    EXPECT_EQ(target->height, 256);
    // The name is the last part of the key, without the folder or the file ending.
    EXPECT_EQ(target->GetName(), "look");
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(RenderTextures, ABadFileIsOneLineAndNoTexture) {
    struct Case {
        const char* file;  // null: no file at all
        const char* fragment;
    };
    // The null case has to stay first, because its message names bad0, the key made when n is 0.
    // The sizes 0 and 4097 lie just outside the accepted range at either end.
    const Case cases[] = {
        {nullptr, "there is no file Resources/Targets/bad0.rendertexture.json"},
        {R"({"width": 0, "height": 4})", "whole numbers from 1 to 4096"},
        {R"({"width": 4097, "height": 4})", "whole numbers from 1 to 4096"},
        {R"({"width": 2.5, "height": 4})", "whole numbers from 1 to 4096"},
        {R"({"height": 4})", "whole numbers from 1 to 4096"},
        {R"([512, 256])", "whole numbers from 1 to 4096"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new key for each case, so that no load can meet the file or the result of an earlier
        // one.
        const std::string key = "Targets/bad" + std::to_string(n++);
        if (c.file != nullptr) {
            Write(key, c.file);
        }
        // Made anew in each round, so that the count below covers this case alone.
        LogCapture log;
        EXPECT_FALSE(store->Load<RenderTexture>(key)) << c.fragment;
        ASSERT_EQ(log.Errors().size(), 1u) << (c.file ? c.file : "no file");
        EXPECT_THAT(log.Errors()[0], HasSubstr(c.fragment));
    }
}

}  // namespace
}  // namespace platform
