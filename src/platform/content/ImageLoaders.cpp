/*
 * Loads textures and sprites for the resource store. Both loaders return nullptr with a reason in
 * problem when the PNG cannot be used, and the caller reports it. LoadSprite gets its texture
 * through the store, gives the sprite defaults that cover the whole picture, and then lets
 * ApplySidecar change them. Trouble in the sidecar is handled differently: the sprite is still
 * returned, with defaults for whatever could not be applied.
 */
#include "platform/content/ImageLoaders.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>

#include "platform/base/Log.h"
#include "platform/content/ContentJson.h"
#include "platform/content/ContentKey.h"
#include "platform/content/PngDecoder.h"
#include "platform/content/ResourceStore.h"

namespace platform {
namespace {

constexpr std::string_view kPngExtension = ".png";
constexpr std::string_view kSidecarExtension = ".sprite.json";
// In bytes, 67,108,864. It bounds the file on disk, not the decoded picture, and a file of exactly
// this size is still read.
constexpr std::uintmax_t kMaximumPngFileSize = 64u << 20;

bool ReadBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string& problem,
               const std::string& fileName) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        problem = "there is no file " + fileName;
        return false;
    }
    // Checked before reading, so that an oversized file is not pulled into memory. When the size
    // cannot be found, file_size returns the largest possible value, so that file is refused here
    // too.
    if (std::filesystem::file_size(path, ec) > kMaximumPngFileSize) {
        problem = fileName + " is larger than 64 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the stream failed without reaching its end, and bytes
    // is then empty.
    if (!in && !in.eof()) {
        problem = "cannot read " + fileName;
        return false;
    }
    return true;
}

// Applies the sidecar's settings to a sprite; each bad setting is one error line and keeps the
// default.
void ApplySidecar(const nlohmann::json& sidecar, const std::string& fileName, Sprite& sprite,
                  const Texture& texture) {
    if (!sidecar.is_object()) {
        Log::ErrorF(
            "{}: the file must hold one object with \"rect\", \"pivot\" and "
            "\"pixelsPerUnit\"; the sprite keeps its defaults",
            fileName);
        return;
    }
    // Each setting stands alone: a bad one is skipped with continue, and the others still apply.
    // The sprite must already hold its defaults, since skipping leaves the field as it was.
    for (const auto& [key, value] : sidecar.items()) {
        if (key == "rect") {
            float r[4];
            bool numbers = value.is_array() && value.size() == 4;
            // Stops at the first entry that is not a number, which leaves the later slots of r
            // unset. They are not read, because the check below skips the setting in that case.
            for (size_t i = 0; numbers && i < 4; ++i) {
                std::optional<float> f = content::AsFloat(value[i]);
                numbers = f.has_value();
                r[i] = f.value_or(0.0f);
            }
            if (!numbers) {
                Log::ErrorF(
                    "{}: \"rect\" must be [x, y, width, height] in pixels; the whole "
                    "texture is used",
                    fileName);
                continue;
            }
            // Edges may touch the border. In a 64x32 texture [32, 0, 32, 32] fits, since 32 + 32
            // is 64, while [40, 0, 32, 32] reaches 72 and is refused.
            bool fits = r[0] >= 0 && r[1] >= 0 && r[2] > 0 && r[3] > 0 &&
                        r[0] + r[2] <= float(texture.GetWidth()) &&
                        r[1] + r[3] <= float(texture.GetHeight());
            if (!fits) {
                Log::ErrorF(
                    "{}: \"rect\" does not lie inside the {}x{} texture (or is empty); "
                    "the whole texture is used",
                    fileName, texture.GetWidth(), texture.GetHeight());
                continue;
            }
            sprite.rect = glm::vec4(r[0], r[1], r[2], r[3]);
        } else if (key == "pivot") {
            // Both stay empty when the value is not a pair, so the one check below covers a wrong
            // shape and a wrong type.
            std::optional<float> x, y;
            if (value.is_array() && value.size() == 2) {
                x = content::AsFloat(value[0]);
                y = content::AsFloat(value[1]);
            }
            if (!x || !y) {
                Log::ErrorF(
                    "{}: \"pivot\" must be [x, y], from 0 to 1 within the rectangle; "
                    "the centre is used",
                    fileName);
                continue;
            }
            sprite.pivot = glm::vec2(*x, *y);
        } else if (key == "pixelsPerUnit") {
            std::optional<float> ppu = content::AsFloat(value);
            // The error line shows the sprite's current value, so it has to be written before any
            // assignment.
            if (!ppu || !(*ppu > 0.0f)) {
                Log::ErrorF("{}: \"pixelsPerUnit\" must be a number above 0; {} is used", fileName,
                            sprite.pixelsPerUnit);
                continue;
            }
            sprite.pixelsPerUnit = *ppu;
        } else {
            Log::ErrorF(
                "{}: unknown key \"{}\"; a sprite file may set \"rect\", \"pivot\" and "
                "\"pixelsPerUnit\"",
                fileName, key);
        }
    }
}

}  // namespace

// The texture is created only after reading and decoding have succeeded, so a failed load leaves
// no empty asset in the world. fileName is for messages; the file is opened through PathOf.
Texture* LoadPngTexture(ResourceStore& store, const std::string& key, std::string& problem) {
    const std::string fileName = ResourceStore::FileNameOf(key, kPngExtension);
    std::vector<uint8_t> bytes;
    if (!ReadBytes(store.PathOf(key, kPngExtension), bytes, problem, fileName)) {
        return nullptr;
    }
    DecodedImage image;
    if (!DecodePng(bytes, image, problem)) {
        // DecodePng's text is placed after "is", so it has to be worded as the end of such a
        // sentence.
        problem = fileName + " is " + problem;
        return nullptr;
    }
    Texture& texture = store.GetWorld().CreateAsset<Texture>(std::string(LastKeySegment(key)));
    texture.SetPixels(image.width, image.height, std::move(image.rgba));
    return &texture;
}

Sprite* LoadSprite(ResourceStore& store, const std::string& key, std::string& problem) {
    // Asking the store instead of calling LoadPngTexture uses whichever loader is registered for
    // Texture. The cast relies on that loader returning a Texture, and on failure its problem text
    // goes to the caller unchanged.
    auto* texture = static_cast<Texture*>(store.TryLoad(key, ClassOf<Texture>(), problem));
    if (texture == nullptr) {
        return nullptr;
    }
    Sprite& sprite = store.GetWorld().CreateAsset<Sprite>(std::string(LastKeySegment(key)));
    sprite.texture = Ref<Texture>(texture);
    // The whole picture, (0, 0, 64, 32) for a 64x32 texture. This must come before ApplySidecar,
    // which would otherwise have its "rect" overwritten.
    sprite.rect = glm::vec4(0.0f, 0.0f, float(texture->GetWidth()), float(texture->GetHeight()));
    std::error_code ec;
    std::filesystem::path sidecarPath = store.PathOf(key, kSidecarExtension);
    // A missing sidecar is normal and gives no message. If the file exists but yields no JSON, the
    // sprite keeps its defaults.
    if (std::filesystem::exists(sidecarPath, ec)) {
        const std::string fileName = ResourceStore::FileNameOf(key, kSidecarExtension);
        if (std::optional<nlohmann::json> sidecar = content::ReadJsonFile(sidecarPath, fileName)) {
            ApplySidecar(*sidecar, fileName, sprite, *texture);
        }
    }
    return &sprite;
}

// Sprites need both entries, because LoadSprite asks the store for a Texture. The order of the two
// does not matter, as the lookup happens when a sprite is loaded.
void RegisterImageLoaders(ResourceStore& store) {
    store.RegisterLoader<Texture>(LoadPngTexture);
    store.RegisterLoader<Sprite>(LoadSprite);
}

}  // namespace platform
