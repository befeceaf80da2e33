/*
 * Loads PNG textures in two stages. At load time the first 24 bytes of the file are checked and
 * give the width and height, which the texture receives together with a function that produces its
 * pixels. That function runs later, reads the whole file again and decodes it. Errors in the first
 * stage go back to the caller through `problem`; errors in the second can only be logged, because
 * the load has already succeeded by then.
 */
#include "app/OnDemandTextures.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/base/Log.h"
#include "platform/content/ContentKey.h"
#include "platform/content/PngDecoder.h"
#include "platform/content/ResourceStore.h"

namespace app {
namespace {

constexpr std::string_view kPngExtension = ".png";

// Each byte is widened before its shift, since a plain int would overflow for a first byte of 128
// or more. The bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640.
uint32_t BigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The picture's size from the start of a PNG file: the signature, then the IHDR chunk.
bool ReadPngSize(const std::filesystem::path& file, int& width, int& height, std::string& problem) {
    static constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    std::array<uint8_t, 24> head{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()))) {
        problem = "not a PNG picture (the file is too short or cannot be read)";
        return false;
    }
    if (std::memcmp(head.data(), kSignature, 8) != 0 ||
        std::memcmp(head.data() + 12, "IHDR", 4) != 0) {
        problem = "not a PNG picture";
        return false;
    }
    // The width follows the 8 signature bytes, the chunk's 4-byte length and its 4-byte type, so
    // it starts at 16; the height takes the last 4 of the 24 bytes.
    const uint32_t w = BigEndian(head.data() + 16);
    const uint32_t h = BigEndian(head.data() + 20);
    // The limits are tested while the values are still unsigned, so the casts to int below cannot
    // turn a huge size negative.
    if (w == 0 || h == 0 || w > uint32_t(platform::kMaximumPngSide) ||
        h > uint32_t(platform::kMaximumPngSide)) {
        problem = "a PNG picture of " + std::to_string(w) + "x" + std::to_string(h) +
                  " pixels; pictures must be 1 to " + std::to_string(platform::kMaximumPngSide) +
                  " pixels a side";
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

}  // namespace

platform::Texture* LoadPngTextureOnFirstUse(platform::ResourceStore& store, const std::string& key,
                                            std::string& problem) {
    const std::string fileName = platform::ResourceStore::FileNameOf(key, kPngExtension);
    const std::filesystem::path file = store.PathOf(key, kPngExtension);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        problem = "there is no file " + fileName;
        return nullptr;
    }
    int width = 0;
    int height = 0;
    if (!ReadPngSize(file, width, height, problem)) {
        // The reasons from ReadPngSize are worded to follow "is", as in "hat.png is not a PNG
        // picture"; a new reason there must fit this sentence.
        problem = fileName + " is " + problem;
        return nullptr;
    }
    // The asset is created only after the header has passed, so a failed load leaves no texture
    // behind in the world.
    platform::Texture& texture =
        store.GetWorld().CreateAsset<platform::Texture>(std::string(platform::LastKeySegment(key)));
    // Everything is captured by value because the function runs after this call has returned and
    // its locals are gone.
    texture.SetPixelsOnFirstUse(width, height, [file, fileName, width, height] {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        platform::DecodedImage image;
        std::string why;
        if (!platform::DecodePng(bytes, image, why)) {
            platform::Log::ErrorF("{} cannot be decoded ({}); it is drawn transparent", fileName,
                                  why);
            return std::vector<uint8_t>{};
        }
        // The texture already carries the size read from the header, so pixels of another size
        // must not be handed over.
        if (image.width != width || image.height != height) {
            platform::Log::ErrorF("{} changed while the game ran; it is drawn transparent",
                                  fileName);
            return std::vector<uint8_t>{};
        }
        return std::move(image.rgba);
    });
    return &texture;
}

void UseTexturesDecodedOnFirstUse(platform::ResourceStore& store) {
    store.RegisterLoader<platform::Texture>(LoadPngTextureOnFirstUse);
}

}  // namespace app
