#include "platform/content/ImageLoaders.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>

#include "platform/content/ContentJson.h"
#include "platform/content/ContentKey.h"
#include "platform/content/PngDecoder.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr std::string_view kPngExtension = ".png";
constexpr std::string_view kSidecarExtension = ".sprite.json";
constexpr std::string_view kRenderTextureExtension = ".rendertexture.json";
constexpr std::uintmax_t kMaximumPngFileSize = 64u << 20;

bool ReadBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string& problem,
               const std::string& fileName) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        problem = "there is no file " + fileName;
        return false;
    }
    if (std::filesystem::file_size(path, ec) > kMaximumPngFileSize) {
        problem = fileName + " is larger than 64 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
    for (const auto& [key, value] : sidecar.items()) {
        if (key == "rect") {
            float r[4];
            bool numbers = value.is_array() && value.size() == 4;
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

Texture* LoadPngTexture(ResourceStore& store, const std::string& key, std::string& problem) {
    const std::string fileName = ResourceStore::FileNameOf(key, kPngExtension);
    std::vector<uint8_t> bytes;
    if (!ReadBytes(store.PathOf(key, kPngExtension), bytes, problem, fileName)) {
        return nullptr;
    }
    DecodedImage image;
    if (!DecodePng(bytes, image, problem)) {
        problem = fileName + " is " + problem;
        return nullptr;
    }
    Texture& texture = store.GetWorld().CreateAsset<Texture>(std::string(LastKeySegment(key)));
    texture.SetPixels(image.width, image.height, std::move(image.rgba));
    return &texture;
}

Sprite* LoadSprite(ResourceStore& store, const std::string& key, std::string& problem) {
    auto* texture = static_cast<Texture*>(store.TryLoad(key, ClassOf<Texture>(), problem));
    if (texture == nullptr) {
        return nullptr;
    }
    Sprite& sprite = store.GetWorld().CreateAsset<Sprite>(std::string(LastKeySegment(key)));
    sprite.texture = Ref<Texture>(texture);
    sprite.rect = glm::vec4(0.0f, 0.0f, float(texture->GetWidth()), float(texture->GetHeight()));
    std::error_code ec;
    std::filesystem::path sidecarPath = store.PathOf(key, kSidecarExtension);
    if (std::filesystem::exists(sidecarPath, ec)) {
        const std::string fileName = ResourceStore::FileNameOf(key, kSidecarExtension);
        if (std::optional<nlohmann::json> sidecar = content::ReadJsonFile(sidecarPath, fileName)) {
            ApplySidecar(*sidecar, fileName, sprite, *texture);
        }
    }
    return &sprite;
}

RenderTexture* LoadRenderTexture(ResourceStore& store, const std::string& key,
                                 std::string& problem) {
    const std::string fileName = ResourceStore::FileNameOf(key, kRenderTextureExtension);
    const std::filesystem::path path = store.PathOf(key, kRenderTextureExtension);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        problem = "there is no file " + fileName;
        return nullptr;
    }
    std::optional<nlohmann::json> file = content::ReadJsonFile(path, fileName);
    if (!file) {
        problem = fileName + " is not readable JSON";
        return nullptr;
    }
    auto side = [&](const char* name) -> std::optional<int32_t> {
        if (!file->is_object() || !file->contains(name)) {
            return std::nullopt;
        }
        std::optional<int32_t> v = content::AsInt32((*file)[name]);
        return v && *v >= 1 && *v <= kMaximumPngSide ? v : std::nullopt;
    };
    const std::optional<int32_t> width = side("width");
    const std::optional<int32_t> height = side("height");
    if (!width || !height) {
        problem =
            fmt::format("{} must hold {{\"width\": w, \"height\": h}}, whole numbers from 1 to {}",
                        fileName, kMaximumPngSide);
        return nullptr;
    }
    RenderTexture& texture =
        store.GetWorld().CreateAsset<RenderTexture>(std::string(LastKeySegment(key)));
    texture.width = *width;
    texture.height = *height;
    return &texture;
}

void RegisterImageLoaders(ResourceStore& store) {
    store.RegisterLoader<Texture>(LoadPngTexture);
    store.RegisterLoader<Sprite>(LoadSprite);
    store.RegisterLoader<RenderTexture>(LoadRenderTexture);
}

}  // namespace platform
