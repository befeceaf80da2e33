#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/assets/Texture.h"
#include "platform/render/DrawList.h"

namespace platform {

// The smooth samples of one upright picture over the frame pixels it covers, already mixed
// (premultiplied, not yet tinted): a picture drawn this way again at the same scale and place
// reads them where they are instead of mixing texels afresh.
//
// Rows are filled the first time they are drawn, by the thread that draws them. Bands of rows
// never share a row, and the bands of one drawing finish before the next starts, so a row is
// never written and read by two threads at once.
class ScaledCopy {
public:
    // The columns [extent.x0, extent.x1) of frame rows [extent.y0, extent.y1). Rows are made
    // while `allowance` (bytes, shared by the copies of a cache, renewed every frame) lasts.
    ScaledCopy(const PixelBounds& extent, std::atomic<int64_t>& allowance);

    const PixelBounds& Extent() const { return extent_; }
    bool IsFilled(int y) const { return rows_[Index(y)].filled; }
    // Frame row y's samples; index 0 is column extent.x0.
    uint32_t* Values(int y) { return values_.get() + size_t(Index(y)) * size_t(Width()); }
    // True when a row may be made now; it then counts against the frame's allowance.
    bool TakeRowAllowance() {
        return allowance_.fetch_sub(int64_t(Width()) * 4, std::memory_order_relaxed) > 0;
    }
    // Records frame row y's samples as made: those outside [begin, end) (counted from the
    // extent's first column) are transparent and were not written.
    void MarkFilled(int y, int begin, int end) { rows_[Index(y)] = {begin, end, true}; }
    // The columns of frame row y that may not be transparent, counted from the extent's first.
    int Begin(int y) const { return rows_[Index(y)].begin; }
    int End(int y) const { return rows_[Index(y)].end; }
    size_t Bytes() const { return BytesFor(extent_); }
    static size_t BytesFor(const PixelBounds& extent);

private:
    struct Row {
        int begin = 0;
        int end = 0;
        bool filled = false;
    };
    int Width() const { return extent_.x1 - extent_.x0; }
    int Index(int y) const { return y - extent_.y0; }

    PixelBounds extent_;
    std::atomic<int64_t>& allowance_;
    std::unique_ptr<uint32_t[]> values_;  // left unset until a row is filled, so that the
                                          // system maps its memory in only then
    std::vector<Row> rows_;
};

// Keeps the scaled copies of the smooth upright pictures that are drawn the same way frame
// after frame: a background magnified behind a changing doll, the pictures of a zoomed-in
// camera that stands still. A copy is kept per way of drawing a picture: the texture and its
// version (a render texture gets a new version each time it is drawn into), the region, the
// texel position of every column and row (so scale and sub-pixel placement) and the frame
// pixels covered. The tint is applied as each copy is drawn, so it may change freely.
//
// Main thread only; the copies it hands out are filled and read on the drawing threads.
class ScaledCopyCache {
public:
    struct Limits {
        size_t byteBudget = size_t(32) << 20;  // 0 keeps no copies
        // A copy not drawn for this many frames is dropped.
        uint64_t idleFrames = 120;
        // Only pictures drawn the same way in this many frames in a row get a copy.
        uint64_t framesBeforeCopy = 3;
        // The rows of copies made in one frame, at most: a frame that makes rows pays for
        // fresh memory as well as for the sampling (together about 1 ms a megabyte on one
        // desktop core), so a screen's worth is made over a few frames; rows past it are drawn
        // as usual until their turn.
        int64_t bytesMadePerFrame = int64_t(2) << 20;
        // Only pictures that cover at least this many pixels get a copy.
        int64_t smallestPixels = 4096;
        // Pictures magnified more than this from top to bottom get none: their texture rows
        // are mixed across columns once for this many frame rows or more, so nearly all their
        // work is the second step, which reading a copy from memory barely speeds up (a panel
        // from a 4 x 4 texture would keep a copy of the screen's size for nothing).
        double largestMagnification = 8.0;
    };
    explicit ScaledCopyCache(const Limits& limits)
        : limits_(limits), allowance_(limits.bytesMadePerFrame) {}

    // For each command of `list`, drawn into a `width` x `height` target where it meets one
    // of `areas`: the copy to draw it from, or null to draw it as usual. The copies stay valid
    // until the next Prepare or EndFrame.
    void Prepare(const DrawList& list, int width, int height, std::span<const PixelBounds> areas,
                 std::vector<ScaledCopy*>& copies);
    // Ends a frame: drops the copies of textures that are gone or changed and those that were
    // not drawn lately, and forgets the pictures seen too long ago.
    void EndFrame();

    size_t Bytes() const { return bytes_; }
    size_t CopyCount() const { return entries_.size(); }

private:
    struct Key {
        Ref<Texture> texture;
        uint64_t version = 0;
        const uint8_t* texels = nullptr;
        int textureWidth = 0;
        int textureHeight = 0;
        // The region and the mapping, bit for bit.
        std::array<uint64_t, 8> mapping{};
        PixelBounds extent;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const noexcept;
    };
    struct Entry {
        std::unique_ptr<ScaledCopy> copy;
        uint64_t lastUsedFrame = 0;
    };
    struct Sighting {
        uint64_t firstFrame = 0;  // of the frames in a row it was drawn in
        uint64_t lastFrame = 0;
    };

    // False for a command that is not drawn from a copy (not smooth and upright, nothing
    // covered, too small).
    bool KeyOf(const TexturedQuadCommand& c, int width, int height, Key& key) const;
    ScaledCopy* CopyFor(const Key& key);
    bool MakeRoom(size_t bytes);

    Limits limits_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::unordered_map<Key, Sighting, KeyHash> seen_;  // pictures without a copy yet
    size_t bytes_ = 0;
    uint64_t frame_ = 0;
    std::atomic<int64_t> allowance_;  // of bytes of rows to make in this frame
};

}  // namespace platform
