/*
 * Checks textures that are decoded late: loading a PNG takes only its size, and the first
 * GetPixels reads the picture itself. The tests write small files into a temporary Resources
 * folder and load them through a ResourceStore or by calling LoadPngTextureOnFirstUse directly.
 */
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/OnDemandTextures.h"
#include "platform/assets/Sprite.h"
#include "platform/base/Log.h"
#include "platform/content/ImageLoaders.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/World.h"
#include "platform/render/PngWriter.h"

namespace app {
namespace {

class OnDemandTextures : public ::testing::Test {
protected:
    OnDemandTextures() {
        std::filesystem::create_directories(folder / "Resources");
        platform::RegisterImageLoaders(store);
        UseTexturesDecodedOnFirstUse(store);
    }
    std::filesystem::path Picture(const std::string& name) const {
        return folder.Path() / "Resources" / (name + ".png");
    }

    // Members are built in this order, and `store` needs both the folder and the world, so it must
    // stay below them.
    testing::TempFolder folder;
    platform::World world;
    platform::ResourceStore store{world, folder / "Resources"};
    // Three by two pixels of four bytes each, so 24 bytes, all 200.
    const platform::PixelImage picture{3, 2, std::vector<uint8_t>(3 * 2 * 4, 200)};
};

TEST_F(OnDemandTextures, LoadingReadsTheSizeAndTheFirstReadDecodes) {
    ASSERT_TRUE(platform::WritePngFile(Picture("dot"), picture, nullptr));
    platform::Ref<platform::Sprite> sprite = store.Load<platform::Sprite>("dot");
    ASSERT_TRUE(sprite);
    const platform::Texture& texture = *sprite->texture;
    EXPECT_EQ(texture.GetWidth(), 3);
    EXPECT_EQ(texture.GetHeight(), 2);
    EXPECT_EQ(sprite->rect, glm::vec4(0, 0, 3, 2));  // the sprite is whole without the pixels
    // Must come before GetPixels, because that call is what brings the pixels into memory.
    EXPECT_FALSE(texture.HasPixelsInMemory());
    EXPECT_EQ(texture.GetPixels(), picture.rgba);
}

TEST_F(OnDemandTextures, AnUnreadableHeaderFailsAtOnceAndADamagedBodyWhenDrawn) {
    platform::LogCapture log;
    std::ofstream(Picture("text")) << "this is not a picture at all";
    std::string problem;
    EXPECT_EQ(LoadPngTextureOnFirstUse(store, "text", problem), nullptr);
    EXPECT_NE(problem.find("Resources/text.png is not a PNG picture"), std::string::npos)
        << problem;
    EXPECT_EQ(LoadPngTextureOnFirstUse(store, "missing", problem), nullptr);
    EXPECT_NE(problem.find("no file"), std::string::npos) << problem;

    ASSERT_TRUE(platform::WritePngFile(Picture("cut"), picture, nullptr));
    // A PNG signature takes 8 bytes and the header chunk 25, so the size ends within the first 33
    // and 40 bytes cut into the chunk after it.
    std::filesystem::resize_file(Picture("cut"), 40);  // the header survives, the rest is gone
    platform::Texture* texture = LoadPngTextureOnFirstUse(store, "cut", problem);
    ASSERT_NE(texture, nullptr) << problem;
    // Loading has read only the header, so the damage is still unnoticed. The next line decodes,
    // gets 24 zero bytes for the 3 by 2 picture instead of a failure, and leaves one error in the
    // log.
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(texture->GetPixels(), std::vector<uint8_t>(3 * 2 * 4, 0));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("cut.png cannot be decoded"), std::string::npos)
        << log.Errors()[0];
}

}  // namespace
}  // namespace app
