/*
 * Turns a content key into a render texture asset by reading a small JSON file for its two sides.
 * The load runs as a chain of checks (file present, JSON readable, both sides in range), and the
 * first that fails fills `problem` and returns null. Registration hands this function to the store
 * as the loader for the type.
 */
#include "platform/render/RenderTextureLoader.h"

#include <fmt/format.h>

#include <optional>

#include "platform/content/ContentJson.h"
#include "platform/content/ContentKey.h"
#include "platform/content/PngDecoder.h"
#include "platform/content/ResourceStore.h"

namespace platform {

namespace {
constexpr std::string_view kRenderTextureExtension = ".rendertexture.json";
}  // namespace

RenderTexture* LoadRenderTexture(ResourceStore& store, const std::string& key,
                                 std::string& problem) {
    const std::string fileName = ResourceStore::FileNameOf(key, kRenderTextureExtension);
    const std::filesystem::path path = store.PathOf(key, kRenderTextureExtension);
    std::error_code ec;
    // With `ec` passed, a file system error counts as a missing file instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        problem = "there is no file " + fileName;
        return nullptr;
    }
    std::optional<nlohmann::json> file = content::ReadJsonFile(path, fileName);
    if (!file) {
        problem = fileName + " is not readable JSON";
        return nullptr;
    }
    // A side that is absent, not a whole number or out of range gives no value: a height of 0 ends
    // in the same message as no height.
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
    // Created only after every check has passed, so a failed load leaves no half-made asset in the
    // world.
    RenderTexture& texture =
        store.GetWorld().CreateAsset<RenderTexture>(std::string(LastKeySegment(key)));
    texture.width = *width;
    texture.height = *height;
    return &texture;
}

void RegisterRenderTextureLoader(ResourceStore& store) {
    store.RegisterLoader<RenderTexture>(LoadRenderTexture);
}

}  // namespace platform
