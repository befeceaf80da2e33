/*
 * Prepares what the content tests run on: PNG files with a predictable pixel pattern, and a rig
 * whose registry knows the test components. A PNG starts as generated RGBA bytes, is encoded in
 * memory and is then written below the temporary content folder.
 */
#include "ContentTestSupport.h"

#include <spng.h>
#include <stdlib.h>

#include <stdexcept>

namespace platform::content_test {

std::vector<uint8_t> TestPixels(int width, int height) {
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    // Pixels are numbered row by row, and the casts keep only the low byte: pixel 100 becomes
    // (100, 200, 44, 255), since 300 - 256 = 44.
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        rgba[i * 4 + 0] = uint8_t(i);
        rgba[i * 4 + 1] = uint8_t(2 * i);
        rgba[i * 4 + 2] = uint8_t(3 * i);
        rgba[i * 4 + 3] = 255;
    }
    return rgba;
}

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = uint32_t(width);
    header.height = uint32_t(height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx, &header);
    int error =
        spng_encode_image(ctx, rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t size = 0;
    auto* buffer = static_cast<uint8_t*>(spng_get_png_buffer(ctx, &size, &error));
    // The encoded buffer belongs to the caller once fetched, so it outlives the context and is
    // released with free() after copying.
    spng_ctx_free(ctx);
    if (buffer == nullptr) {
        throw std::runtime_error(std::string("cannot encode a PNG: ") + spng_strerror(error));
    }
    std::vector<uint8_t> bytes(buffer, buffer + size);
    free(buffer);
    return bytes;
}

void TempContent::PngAt(const std::string& relativePath, int width, int height) const {
    std::vector<uint8_t> bytes = EncodePng(width, height, TestPixels(width, height));
    Write(relativePath,
          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

ContentRig::ContentRig() {
    // Members are already built here, so registration comes after the loader's construction but
    // before a test can load anything.
    RegisterCoreClasses(classes);
    RegisterAssetsClasses(classes);
    classes.Register<Counter>();
    classes.Register<Holder>();
    classes.Register<AbstractPart>();
}

// Returns the first root with this name, or null if none matches.
GameObject* ContentRig::Root(std::string_view name) const {
    for (GameObject* root : world.RootObjects()) {
        if (root->GetName() == name) {
            return root;
        }
    }
    return nullptr;
}

}  // namespace platform::content_test
