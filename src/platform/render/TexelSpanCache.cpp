/*
 * Finds, for each texture row, the columns between its first and last texel with non-zero alpha,
 * and remembers the result per texture. SpansOf recomputes stale entries and stamps them with the
 * frame counter; EndFrame advances that counter and drops entries by it.
 */
#include "platform/render/TexelSpanCache.h"

#include "platform/render/PixelMath.h"

namespace platform {

std::vector<TexelRowSpan> TexelSpanCache::ComputeSpans(const Texture& texture) {
    const int w = texture.GetWidth();
    const int h = texture.GetHeight();
    std::vector<TexelRowSpan> spans(static_cast<size_t>(h));
    const uint8_t* pixels = texture.GetPixels().data();
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = pixels + size_t(y) * w * 4;
        int first = 0;
        while (first < w && row[size_t(first) * 4 + 3] == 0) {
            ++first;
        }
        int end = w;
        while (end > first && row[size_t(end - 1) * 4 + 3] == 0) {
            --end;
        }
        // Alphas 0 0 9 0 5 0 give {2, 5}, end exclusive and inner gaps included; a fully
        // transparent row gives the empty span {w, w}.
        spans[size_t(y)] = {uint16_t(first), uint16_t(end)};
    }
    return spans;
}

const TexelRowSpan* TexelSpanCache::SpansOf(const Texture& texture) {
    if (texture.GetWidth() <= 0 || texture.GetHeight() <= 0 || texture.GetWidth() > 0xFFFF ||
        texture.GetPixels().size() != size_t(texture.GetWidth()) * texture.GetHeight() * 4) {
        return nullptr;
    }
    Entry& entry = entries_[Ref<Texture>(const_cast<Texture*>(&texture))];
    // A new entry has no spans, so the size test forces its first computation whatever the
    // version.
    if (entry.spans.size() != size_t(texture.GetHeight()) ||
        entry.version != texture.GetVersion()) {
        entry.spans = ComputeSpans(texture);
        entry.version = texture.GetVersion();
    }
    entry.lastUsedFrame = frame_;
    return entry.spans.data();
}

void TexelSpanCache::EndFrame(uint64_t idleFrames) {
    ++frame_;
    std::erase_if(entries_, [&](const auto& item) {
        return !item.first.IsAlive() || frame_ - item.second.lastUsedFrame > idleFrames;
    });
}

}  // namespace platform
