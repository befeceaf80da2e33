#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/assets/Texture.h"
#include "platform/render/DrawList.h"

namespace platform {

// The visible columns of every row of the textures drawn lately: worked out the first time a
// texture is drawn (and again after its pixels change), kept while it is in use. A few bytes a
// row, so the cache stays small next to the textures themselves.
class TexelSpanCache {
public:
    // One span per row of `texture`, rows from the top; null for a texture without pixels or
    // too wide for the spans' 16-bit columns (it is then drawn without skipping).
    const TexelRowSpan* SpansOf(const Texture& texture);
    // Ends a frame: forgets textures that are gone and those not drawn for `idleFrames` frames.
    void EndFrame(uint64_t idleFrames = 300);
    size_t Size() const { return entries_.size(); }

private:
    static std::vector<TexelRowSpan> ComputeSpans(const Texture& texture);

    struct Entry {
        uint64_t version = 0;
        uint64_t lastUsedFrame = 0;
        std::vector<TexelRowSpan> spans;
    };
    std::unordered_map<Ref<Texture>, Entry> entries_;
    uint64_t frame_ = 0;
};

}  // namespace platform
