#include "platform/render/FrameDamage.h"

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

// Beyond this many pairs of differing commands the lists are not matched one by one: every
// differing command counts as changed.
constexpr size_t kMostPairsToMatch = size_t(1) << 16;
// Changed commands beyond this many make the whole frame changed.
constexpr size_t kMostChangedCommands = 512;
// The areas are merged down to this many rectangles.
constexpr size_t kMostAreas = 64;
// Areas covering more than this share of the frame are drawn as the whole frame.
constexpr double kLargestShareDrawnInAreas = 0.7;

bool Same(const ClearCommand& a, const ClearCommand& b) {
    return a.bounds == b.bounds && a.colour == b.colour;
}
bool Same(const SolidRectCommand& a, const SolidRectCommand& b) {
    return a.bounds == b.bounds && a.colour == b.colour;
}
bool Same(const TexturedQuadCommand& a, const TexturedQuadCommand& b) {
    // The row spans are a shortcut that changes no pixel, so they do not count.
    return a.bounds == b.bounds && a.texels == b.texels &&
           a.texture.GetHandle() == b.texture.GetHandle() && a.textureVersion == b.textureVersion &&
           a.textureWidth == b.textureWidth && a.textureHeight == b.textureHeight &&
           a.regionX0 == b.regionX0 && a.regionY0 == b.regionY0 && a.regionX1 == b.regionX1 &&
           a.regionY1 == b.regionY1 && a.u0 == b.u0 && a.dudx == b.dudx && a.dudy == b.dudy &&
           a.v0 == b.v0 && a.dvdx == b.dvdx && a.dvdy == b.dvdy && a.tint == b.tint &&
           a.sampling == b.sampling;
}
bool Same(const CoverageMaskCommand& a, const CoverageMaskCommand& b) {
    // A mask in use is kept by the text cache, so the same address is the same mask.
    return a.bounds == b.bounds && a.coverage == b.coverage && a.maskWidth == b.maskWidth &&
           a.maskHeight == b.maskHeight && a.x == b.x && a.y == b.y && a.colour == b.colour;
}

PixelBounds BoundsOf(const DrawCommand& command) {
    return std::visit([](const auto& c) { return c.bounds; }, command);
}

bool StartsByClearing(const DrawList& list, const PixelBounds& frame) {
    if (list.Commands().empty()) {
        return false;
    }
    const auto* clear = std::get_if<ClearCommand>(&list.Commands().front());
    return clear != nullptr && clear->bounds.Intersect(frame) == frame;
}

long long Area(const PixelBounds& b) {
    return b.IsEmpty() ? 0 : (long long)(b.x1 - b.x0) * (b.y1 - b.y0);
}

PixelBounds Union(const PixelBounds& a, const PixelBounds& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Merges rectangles that overlap, then the pairs whose union adds the fewest pixels, until at
// most kMostAreas are left.
void MergeAreas(std::vector<PixelBounds>& areas) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < areas.size() && !merged; ++i) {
            for (size_t j = i + 1; j < areas.size(); ++j) {
                if (!areas[i].Intersect(areas[j]).IsEmpty()) {
                    areas[i] = Union(areas[i], areas[j]);
                    areas.erase(areas.begin() + std::ptrdiff_t(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    while (areas.size() > kMostAreas) {
        size_t bestI = 0;
        size_t bestJ = 1;
        long long bestGrowth = -1;
        for (size_t i = 0; i < areas.size(); ++i) {
            for (size_t j = i + 1; j < areas.size(); ++j) {
                const long long growth =
                    Area(Union(areas[i], areas[j])) - Area(areas[i]) - Area(areas[j]);
                if (bestGrowth < 0 || growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        areas[bestI] = Union(areas[bestI], areas[bestJ]);
        areas.erase(areas.begin() + std::ptrdiff_t(bestJ));
    }
}

}  // namespace

bool DrawsTheSame(const DrawCommand& a, const DrawCommand& b) {
    if (a.index() != b.index()) {
        return false;
    }
    return std::visit(
        [&](const auto& first) {
            using C = std::decay_t<decltype(first)>;
            return Same(first, std::get<C>(b));
        },
        a);
}

long long FrameDamage::PixelCount(int width, int height) const {
    if (whole) {
        return (long long)std::max(width, 0) * std::max(height, 0);
    }
    long long n = 0;
    for (const PixelBounds& area : areas) {
        n += Area(area);
    }
    return n;
}

FrameDamage FrameDamage::Between(const DrawList* previous, const DrawList& current, int width,
                                 int height) {
    FrameDamage damage;
    const PixelBounds frame{0, 0, width, height};
    if (previous == nullptr || !StartsByClearing(*previous, frame) ||
        !StartsByClearing(current, frame)) {
        damage.whole = true;
        return damage;
    }
    const std::vector<DrawCommand>& a = previous->Commands();
    const std::vector<DrawCommand>& b = current.Commands();
    size_t first = 0;
    while (first < a.size() && first < b.size() && DrawsTheSame(a[first], b[first])) {
        ++first;
    }
    size_t last = 0;
    while (last < a.size() - first && last < b.size() - first &&
           DrawsTheSame(a[a.size() - 1 - last], b[b.size() - 1 - last])) {
        ++last;
    }
    const size_t n = a.size() - first - last;
    const size_t m = b.size() - first - last;
    if (n == 0 && m == 0) {
        return damage;  // nothing changed
    }
    if (n + m > kMostChangedCommands) {
        damage.whole = true;
        return damage;
    }

    // The longest run of equal commands the two middles share, in order.
    std::vector<bool> keptA(n, false);
    std::vector<bool> keptB(m, false);
    if (n > 0 && m > 0 && n * m <= kMostPairsToMatch) {
        std::vector<uint8_t> same(n * m);
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < m; ++j) {
                same[i * m + j] = DrawsTheSame(a[first + i], b[first + j]);
            }
        }
        // run[i][j]: the longest shared run of a's middle from i and b's middle from j.
        std::vector<uint16_t> run((n + 1) * (m + 1), 0);
        auto at = [&](size_t i, size_t j) -> uint16_t& { return run[i * (m + 1) + j]; };
        for (size_t i = n; i-- > 0;) {
            for (size_t j = m; j-- > 0;) {
                at(i, j) = same[i * m + j] ? uint16_t(at(i + 1, j + 1) + 1)
                                           : std::max(at(i + 1, j), at(i, j + 1));
            }
        }
        for (size_t i = 0, j = 0; i < n && j < m;) {
            if (same[i * m + j] && at(i, j) == at(i + 1, j + 1) + 1) {
                keptA[i++] = true;
                keptB[j++] = true;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const PixelBounds b0 = BoundsOf(a[first + i]).Intersect(frame);
        if (!keptA[i] && !b0.IsEmpty()) {
            damage.areas.push_back(b0);
        }
    }
    for (size_t j = 0; j < m; ++j) {
        const PixelBounds b1 = BoundsOf(b[first + j]).Intersect(frame);
        if (!keptB[j] && !b1.IsEmpty()) {
            damage.areas.push_back(b1);
        }
    }
    MergeAreas(damage.areas);
    if (double(damage.PixelCount(width, height)) > kLargestShareDrawnInAreas * Area(frame)) {
        damage.whole = true;
        damage.areas.clear();
    }
    return damage;
}

}  // namespace platform
