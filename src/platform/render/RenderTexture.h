#pragma once

#include <cstdint>

#include "platform/assets/Texture.h"

namespace platform {

// A texture a camera draws into. Its size is content (`width` x `height` pixels); the pixels
// follow the size when the renderer draws into it, or at Allocate. After a draw its pixels are
// the picture, read back like any texture's.
class RenderTexture : public Texture {
public:
    int32_t width = 256;
    int32_t height = 256;

    // Gives the texture transparent pixels of width x height unless it has that size already.
    void Allocate() {
        const int w = width > 0 ? width : 0;
        const int h = height > 0 ? height : 0;
        if (GetWidth() != w || GetHeight() != h || GetPixels().size() != size_t(w) * h * 4) {
            SetPixels(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 0));
        }
    }

    static void Reflect(ClassBuilder<RenderTexture>& c) {
        c.Name("RenderTexture").Base<Texture>();
        c.Field<&RenderTexture::width>("width");
        c.Field<&RenderTexture::height>("height");
    }
};

}  // namespace platform
