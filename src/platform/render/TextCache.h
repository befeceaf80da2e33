#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/TextRasterizer.h"

namespace platform {

// Keeps what a text rasterizer made while it is in use, so that a text shown frame after frame
// is measured and rasterized once: masks and widths not asked for during `idleFrames` frames
// are dropped at EndFrame. Texts are few and short, so the cache stays small.
class TextCache : public TextRasterizer {
public:
    explicit TextCache(TextRasterizer& fonts, uint64_t idleFrames = 120)
        : fonts_(fonts), idleFrames_(idleFrames) {}

    FontMetrics Metrics(const FontFace& face) override;
    int MeasureWidth(std::string_view text, const FontFace& face) override;
    CoverageMask Rasterize(std::string_view text, const FontFace& face) override;
    // The cached mask itself; valid until the next EndFrame.
    const CoverageMask& MaskOf(std::string_view text, const FontFace& face);

    void EndFrame();
    size_t CachedMaskCount() const { return masks_.size(); }

private:
    struct Key {
        std::string text;
        int pixelSize;
        bool italic;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const noexcept {
            return std::hash<std::string>()(k.text) ^ (size_t(k.pixelSize) << 1) ^ size_t(k.italic);
        }
    };
    template <typename T>
    struct Kept {
        T value;
        uint64_t lastUsedFrame = 0;
    };
    static Key KeyOf(std::string_view text, const FontFace& face) {
        return {std::string(text), face.pixelSize, face.italic};
    }

    TextRasterizer& fonts_;
    uint64_t idleFrames_;
    uint64_t frame_ = 0;
    std::unordered_map<Key, Kept<CoverageMask>, KeyHash> masks_;
    std::unordered_map<Key, Kept<int>, KeyHash> widths_;
    std::map<std::pair<int, bool>, FontMetrics> metrics_;
};

}  // namespace platform
