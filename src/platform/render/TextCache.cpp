/*
 * Answers metrics, width and mask requests from maps and asks the wrapped rasterizer just on a
 * miss. Width and mask lookups stamp their entry with the current frame, and EndFrame drops the
 * entries whose stamp is too old. Metrics carry no stamp and stay.
 */
#include "platform/render/TextCache.h"

namespace platform {

FontMetrics TextCache::Metrics(const FontFace& face) {
    auto key = std::make_pair(face.pixelSize, face.italic);
    auto it = metrics_.find(key);
    if (it == metrics_.end()) {
        it = metrics_.emplace(key, fonts_.Metrics(face)).first;
    }
    return it->second;
}

int TextCache::MeasureWidth(std::string_view text, const FontFace& face) {
    Key key = KeyOf(text, face);
    auto it = widths_.find(key);
    if (it == widths_.end()) {
        it = widths_.emplace(std::move(key), Kept<int>{fonts_.MeasureWidth(text, face)}).first;
    }
    it->second.lastUsedFrame = frame_;
    return it->second.value;
}

const CoverageMask& TextCache::MaskOf(std::string_view text, const FontFace& face) {
    Key key = KeyOf(text, face);
    auto it = masks_.find(key);
    if (it == masks_.end()) {
        it = masks_.emplace(std::move(key), Kept<CoverageMask>{fonts_.Rasterize(text, face)}).first;
    }
    it->second.lastUsedFrame = frame_;
    return it->second.value;
}

// Returns a copy; MaskOf avoids it.
CoverageMask TextCache::Rasterize(std::string_view text, const FontFace& face) {
    return MaskOf(text, face);
}

void TextCache::EndFrame() {
    ++frame_;
    // With idleFrames_ at 120, an entry last used in frame 5 survives while frame_ is 125 and goes
    // at 126.
    auto idle = [&](const auto& item) { return frame_ - item.second.lastUsedFrame > idleFrames_; };
    std::erase_if(masks_, idle);
    std::erase_if(widths_, idle);
}

}  // namespace platform
