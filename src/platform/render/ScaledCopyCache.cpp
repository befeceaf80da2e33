/*
 * Keeps the sampled pixels of smooth upright pictures that are drawn the same way frame after
 * frame, so that the rasterizer can blend them without sampling again. Prepare runs before a frame
 * is drawn and gives each command a copy or null; the rasterizer fills a copy's rows as it first
 * draws them. EndFrame then advances the frame counter, renews the allowance for making rows and
 * drops stale copies. Pointers from Prepare hold until EndFrame, because making room passes over
 * copies used in the current frame.
 */
#include "platform/render/ScaledCopyCache.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/render/RasterCoordinates.h"

namespace platform {

// The values start uninitialised, so a row may be read only once it is marked filled, and then
// only between its begin and end. The allowance is one counter shared by reference, so it must
// outlive the copy.
ScaledCopy::ScaledCopy(const PixelBounds& extent, std::atomic<int64_t>& allowance)
    : extent_(extent),
      allowance_(allowance),
      values_(std::make_unique_for_overwrite<uint32_t[]>(size_t(extent.x1 - extent.x0) *
                                                         size_t(extent.y1 - extent.y0))),
      rows_(size_t(extent.y1 - extent.y0)) {}

size_t ScaledCopy::BytesFor(const PixelBounds& extent) {
    const size_t rows = size_t(extent.y1 - extent.y0);
    return size_t(extent.x1 - extent.x0) * rows * sizeof(uint32_t) + rows * sizeof(Row) +
           sizeof(ScaledCopy);
}

size_t ScaledCopyCache::KeyHash::operator()(const Key& k) const noexcept {
    uint64_t h = std::hash<Ref<Texture>>()(k.texture) ^ (k.version * 0x9E3779B97F4A7C15ull);
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001B3ull + (h >> 29); };
    for (uint64_t bits : k.mapping) {
        mix(bits);
    }
    mix(uint64_t(uint32_t(k.extent.x0)) << 32 | uint32_t(k.extent.y0));
    mix(uint64_t(uint32_t(k.extent.x1)) << 32 | uint32_t(k.extent.y1));
    return size_t(h);
}

bool ScaledCopyCache::KeyOf(const TexturedQuadCommand& c, int width, int height, Key& key) const {
    // The same tests as the rasterizer's: only what it would draw smooth and upright.
    if (c.sampling != TextureSampling::Smooth || c.dvdx != 0.0 || c.dudy != 0.0 ||
        c.texels == nullptr || c.tint.a == 0) {
        return false;
    }
    // dvdy is texture rows per frame row, so its inverse is the vertical magnification. With a
    // limit of 8, a dvdy of 0.125 gives 1.0 and passes, while 0.1 (ten times magnified) gives 0.8
    // and is refused.
    if (std::abs(c.dvdy) * limits_.largestMagnification < 1.0) {
        return false;
    }
    // A command without its texture could not tell when the texels change.
    if (!c.texture.IsAlive()) {
        return false;
    }
    if (raster::TexelsReached(c.regionX0, c.regionY0, c.regionX1, c.regionY1, c.textureWidth,
                              c.textureHeight)
            .IsEmpty()) {
        return false;
    }
    // The pixels the picture may draw in the whole target, whatever part of it is drawn now;
    // rows are told apart only as they are filled.
    PixelBounds extent = c.bounds.Intersect({0, 0, width, height});
    raster::KeepColumnsMappingInto(c.u0, c.dudx, c.regionX0, c.regionX1, extent.x0, extent.x1);
    if (extent.IsEmpty() ||
        int64_t(extent.x1 - extent.x0) * (extent.y1 - extent.y0) < limits_.smallestPixels) {
        return false;
    }
    // The tint stays out of the key: a copy holds samples taken before tinting, so pictures that
    // differ only in tint share one.
    key.texture = c.texture;
    key.version = c.textureVersion;
    key.texels = c.texels;
    key.textureWidth = c.textureWidth;
    key.textureHeight = c.textureHeight;
    key.mapping = {std::bit_cast<uint64_t>(c.regionX0), std::bit_cast<uint64_t>(c.regionY0),
                   std::bit_cast<uint64_t>(c.regionX1), std::bit_cast<uint64_t>(c.regionY1),
                   std::bit_cast<uint64_t>(c.u0),       std::bit_cast<uint64_t>(c.dudx),
                   std::bit_cast<uint64_t>(c.v0),       std::bit_cast<uint64_t>(c.dvdy)};
    key.extent = extent;
    return true;
}

void ScaledCopyCache::Prepare(const DrawList& list, int width, int height,
                              std::span<const PixelBounds> areas,
                              std::vector<ScaledCopy*>& copies) {
    copies.assign(list.Size(), nullptr);
    if (limits_.byteBudget == 0) {
        return;
    }
    const PixelBounds whole{0, 0, width, height};
    Key key;
    for (size_t i = 0; i < list.Size(); ++i) {
        const auto* quad = std::get_if<TexturedQuadCommand>(&list.Commands()[i]);
        if (quad == nullptr || !KeyOf(*quad, width, height, key)) {
            continue;
        }
        const PixelBounds drawn = quad->bounds.Intersect(whole);
        const bool meetsAnArea = std::any_of(areas.begin(), areas.end(), [&](const auto& area) {
            return !drawn.Intersect(area).IsEmpty();
        });
        // A picture that meets no area neither counts as seen nor renews its copy's last use.
        if (meetsAnArea) {
            copies[i] = CopyFor(key);
        }
    }
}

// A new copy waits until its key has been seen in enough consecutive frames. With framesBeforeCopy
// at 3 and a first sighting in frame 10, frames 10 and 11 count 1 and 2 and return null, and frame
// 12 makes the copy. Repeats within one frame do not raise the count.
ScaledCopy* ScaledCopyCache::CopyFor(const Key& key) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsedFrame = frame_;
        return it->second.copy.get();
    }
    auto [sighting, first] = seen_.try_emplace(key);
    Sighting& seen = sighting->second;
    if (first || seen.lastFrame + 1 < frame_) {
        seen.firstFrame = frame_;
    }
    seen.lastFrame = frame_;
    if (frame_ - seen.firstFrame + 1 < limits_.framesBeforeCopy) {
        return nullptr;
    }
    const size_t bytes = ScaledCopy::BytesFor(key.extent);
    // On failure the sighting stays, so a picture that is still drawn tries again next frame
    // without a new wait.
    if (!MakeRoom(bytes)) {
        return nullptr;
    }
    auto copy = std::make_unique<ScaledCopy>(key.extent, allowance_);
    seen_.erase(key);
    bytes_ += copy->Bytes();
    Entry& entry = entries_[key];
    entry.copy = std::move(copy);
    entry.lastUsedFrame = frame_;
    return entry.copy.get();
}

bool ScaledCopyCache::MakeRoom(size_t bytes) {
    // Without this test, a copy too large for the whole budget would evict others for nothing.
    if (bytes > limits_.byteBudget) {
        return false;
    }
    // The copies drawn least lately go first; those drawn this frame stay, since the commands
    // of this frame may point at them.
    while (bytes_ + bytes > limits_.byteBudget) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->second.lastUsedFrame != frame_ &&
                (oldest == entries_.end() ||
                 it->second.lastUsedFrame < oldest->second.lastUsedFrame)) {
                oldest = it;
            }
        }
        if (oldest == entries_.end()) {
            return false;
        }
        bytes_ -= oldest->second.copy->Bytes();
        entries_.erase(oldest);
    }
    return true;
}

// Call it only when no drawing still uses the copies, since it destroys some of them. With
// idleFrames at 2, a copy last used in frame 10 goes at the end of frame 12, when the counter
// reads 13.
void ScaledCopyCache::EndFrame() {
    ++frame_;
    allowance_.store(limits_.bytesMadePerFrame, std::memory_order_relaxed);
    std::erase_if(entries_, [&](const auto& item) {
        const Key& key = item.first;
        const Texture* texture = key.texture.Get();
        const bool drop = texture == nullptr || texture->GetVersion() != key.version ||
                          frame_ - item.second.lastUsedFrame > limits_.idleFrames;
        if (drop) {
            bytes_ -= item.second.copy->Bytes();
        }
        return drop;
    });
    // A picture not drawn in the frame that just ended starts counting again.
    std::erase_if(seen_, [&](const auto& item) { return item.second.lastFrame + 1 < frame_; });
}

}  // namespace platform
