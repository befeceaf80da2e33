#include "platform/render/RasterizerQuads.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/render/PixelMath.h"
#include "platform/render/PixelRows.h"
#include "platform/render/RasterCoordinates.h"
#include "platform/render/ScaledCopyCache.h"

namespace platform {
namespace {

using pixel::Tinting;
using raster::KeepColumnsMappingInto;
using raster::ToFixed;

struct QuadSetup {
    int texelX0, texelX1, texelY0, texelY1;  // the region in whole texels, clamped to the texture
    size_t stride;                           // bytes from one texture row to the next
    QuadTint tint;
    Tinting tinting;
    const pixel::RowKernels* kernels;
};

const uint32_t* TextureRow(const TexturedQuadCommand& c, const QuadSetup& s, int row) {
    return reinterpret_cast<const uint32_t*>(c.texels + size_t(row) * s.stride);
}

uint32_t* FrameRow(FrameBuffer& target, int y) {
    return reinterpret_cast<uint32_t*>(target.Data() + size_t(y) * target.Stride());
}

// Where column 0's centre maps, in fixed point; column x maps to this plus x steps.
int64_t AtColumnZero(double atRowStart, double perColumn) {
    return ToFixed(atRowStart + perColumn * 0.5);
}

// A sample coordinate (16.16, at a pixel centre) as the left (upper) texel of the pair around
// it and the fraction towards the next one. Texel centres sit at .5.
inline void SplitSample(int64_t coordinate, int& first, uint32_t& fraction) {
    const int64_t fromCentres = coordinate - (int64_t(1) << 15);
    first = int(fromCentres >> 16);
    fraction = uint32_t(fromCentres >> 9) & (pixel::kFractionOne - 1);
}

// A texture row mixed across columns for every column of a picture: the first half of smooth
// sampling, shared by all the frame rows that fall between the same two texture rows.
struct MixedRow {
    int textureRow = -1;
    int begin = 0;  // the columns, counted from the picture's first, that may not be zero
    int end = 0;
    std::vector<uint32_t> values;  // premultiplied; zero outside [begin, end)
};

// The column positions and the two kept mixed rows of one smoothly sampled picture.
struct SmoothWorkspace {
    std::vector<int32_t> left;
    std::vector<int32_t> right;
    std::vector<uint32_t> fraction;
    MixedRow mixed[2];
};

// What one thread's loops keep from quad to quad, so that drawing allocates nothing once the
// buffers have grown to the frame's width.
struct Scratch {
    std::vector<int32_t> columns;
    std::vector<uint32_t> texels;
    SmoothWorkspace drawing;
    SmoothWorkspace copying;  // making a scaled copy's rows while other rows are drawn
};
thread_local Scratch scratch;

template <class T>
T* Room(std::vector<T>& v, int n) {
    if (v.size() < size_t(n)) {
        v.resize(size_t(n));
    }
    return v.data();
}

// The positions [i0, i1) among `n` columns whose texel pair [left, right] (monotone: rising
// with the position when `rising`) reaches the visible texels [begin, end) of a row. Columns
// outside only see transparent texels, which draw nothing.
void ReachingVisible(const int32_t* left, const int32_t* right, int n, bool rising, int begin,
                     int end, int& i0, int& i1) {
    if (begin >= end) {
        i0 = i1 = 0;
        return;
    }
    if (rising) {
        i0 = int(std::partition_point(right, right + n, [&](int32_t t) { return t < begin; }) -
                 right);
        i1 = int(std::partition_point(left, left + n, [&](int32_t t) { return t < end; }) - left);
    } else {
        i0 = int(std::partition_point(left, left + n, [&](int32_t t) { return t >= end; }) - left);
        i1 = int(std::partition_point(right, right + n, [&](int32_t t) { return t >= begin; }) -
                 right);
    }
    i1 = std::max(i0, i1);
}

// The rows between two frame rows of an upright picture: one texture row for every pixel of
// the frame row, and the same texel column for every pixel of a frame column.
bool CoversRow(const TexturedQuadCommand& c, double vRow) {
    return vRow >= c.regionY0 && vRow < c.regionY1;
}

void NearestUpright(const TexturedQuadCommand& c, const QuadSetup& s, FrameBuffer& target,
                    int rowBegin, int rowEnd) {
    int x0 = c.bounds.x0;
    int x1 = c.bounds.x1;
    KeepColumnsMappingInto(c.u0, c.dudx, c.regionX0, c.regionX1, x0, x1);
    const int n = x1 - x0;
    if (n <= 0) {
        return;
    }
    const int64_t du = ToFixed(c.dudx);
    const int64_t atZero = AtColumnZero(c.u0, c.dudx);
    int32_t* column = Room(scratch.columns, n);
    for (int i = 0; i < n; ++i) {
        column[i] =
            std::clamp(int((atZero + int64_t(x0 + i) * du) >> 16), s.texelX0, s.texelX1 - 1);
    }
    // At the picture's own size, the texels of a row are read where they are.
    const bool inPlace =
        du > 0 && du <= int64_t(raster::kFixedOne) && column[n - 1] - column[0] == n - 1;
    uint32_t* gathered = inPlace ? nullptr : Room(scratch.texels, n);
    const auto put = s.kernels->putStraight[int(s.tinting)];
    for (int y = std::max(c.bounds.y0, rowBegin); y < std::min(c.bounds.y1, rowEnd); ++y) {
        const double vRow = c.v0 + c.dvdy * (y + 0.5);
        if (!CoversRow(c, vRow)) {
            continue;
        }
        const int ty = std::clamp(int(std::floor(vRow)), s.texelY0, s.texelY1 - 1);
        int i0 = 0;
        int i1 = n;
        if (c.rowSpans != nullptr) {
            ReachingVisible(column, column, n, du >= 0, c.rowSpans[ty].begin, c.rowSpans[ty].end,
                            i0, i1);
            if (i0 >= i1) {
                continue;
            }
        }
        const uint32_t* row = TextureRow(c, s, ty);
        const uint32_t* texels = row + column[i0];
        if (!inPlace) {
            s.kernels->gather(row, column + i0, i1 - i0, gathered);
            texels = gathered;
        }
        put(FrameRow(target, y) + x0 + i0, texels, i1 - i0, s.tint);
    }
}

// Smooth sampling of an upright picture, in two steps: each texture row it reaches is mixed
// across columns once (for every column of the picture), and each frame row then mixes the
// two mixed rows around it. A picture magnified five times mixes each texture row once for
// five frame rows. A picture drawn the same way frame after frame keeps the result in a scaled
// copy (ScaledCopyCache), made as its rows are first drawn and read in place afterwards.
class SmoothUpright {
public:
    SmoothUpright(const TexturedQuadCommand& c, const QuadSetup& s, int x0, int x1,
                  SmoothWorkspace& work)
        : c_(c), s_(s), x0_(x0), n_(x1 - x0), work_(work) {
        const int64_t du = ToFixed(c.dudx);
        const int64_t atZero = AtColumnZero(c.u0, c.dudx);
        rising_ = du >= 0;
        left_ = Room(work.left, n_);
        right_ = Room(work.right, n_);
        fraction_ = Room(work.fraction, n_);
        const int lastX = s.texelX1 - 1;
        for (int i = 0; i < n_; ++i) {
            int column;
            SplitSample(atZero + int64_t(x0 + i) * du, column, fraction_[i]);
            left_[i] = std::clamp(column, s.texelX0, lastX);
            right_[i] = std::clamp(column + 1, s.texelX0, lastX);
        }
        for (MixedRow& row : work.mixed) {
            row.textureRow = -1;
            row.begin = row.end = 0;
            row.values.assign(size_t(n_), 0u);
        }
    }

    void DrawRow(uint32_t* frameRow, double vRow) {
        const Around around = RowsAround(vRow);
        uint32_t* out = frameRow + x0_;
        const int tinting = int(s_.tinting);
        if (around.single) {
            const MixedRow& a = Mixed(around.upper, around.upper);
            if (a.begin < a.end) {
                s_.kernels->putPremultiplied[tinting](out + a.begin, a.values.data() + a.begin,
                                                      a.end - a.begin, s_.tint);
            }
            return;
        }
        const MixedRow& a = Mixed(around.upper, around.lower);
        const MixedRow& b = Mixed(around.lower, around.upper);
        int begin;
        int end;
        Union(a, b, begin, end);
        if (begin >= end) {
            return;
        }
        s_.kernels->mixRowsAndPut[tinting](out + begin, a.values.data() + begin,
                                           b.values.data() + begin, around.fraction, end - begin,
                                           s_.tint);
    }

    // The samples DrawRow would blend (before the tint), into `values`: those of columns
    // [begin, end), counted from the first; the others are transparent and left alone.
    void SampleRow(uint32_t* values, double vRow, int& begin, int& end) {
        const Around around = RowsAround(vRow);
        if (around.single) {
            const MixedRow& a = Mixed(around.upper, around.upper);
            begin = a.begin;
            end = a.end;
            std::copy(a.values.begin() + begin, a.values.begin() + end, values + begin);
            return;
        }
        const MixedRow& a = Mixed(around.upper, around.lower);
        const MixedRow& b = Mixed(around.lower, around.upper);
        Union(a, b, begin, end);
        if (begin >= end) {
            begin = end = 0;
            return;
        }
        s_.kernels->mixRows(a.values.data() + begin, b.values.data() + begin, around.fraction,
                            end - begin, values + begin);
    }

private:
    // The two texture rows around a frame row's sample position, and how far it lies from the
    // upper towards the lower. A fraction of 0, or the same row twice, gives the upper row
    // exactly: `single`.
    struct Around {
        int upper;
        int lower;
        uint32_t fraction;
        bool single;
    };
    Around RowsAround(double vRow) const {
        int first;
        uint32_t fy;
        SplitSample(ToFixed(vRow), first, fy);
        const int upper = std::clamp(first, s_.texelY0, s_.texelY1 - 1);
        const int lower = std::clamp(first + 1, s_.texelY0, s_.texelY1 - 1);
        return {upper, lower, fy, fy == 0 || upper == lower};
    }

    // The columns where either of two mixed rows may not be zero.
    void Union(const MixedRow& a, const MixedRow& b, int& begin, int& end) const {
        begin = std::min(a.begin < a.end ? a.begin : n_, b.begin < b.end ? b.begin : n_);
        end = std::max(a.begin < a.end ? a.end : 0, b.begin < b.end ? b.end : 0);
    }

    // Texture row `k` mixed across columns, made now unless one of the two kept rows is it;
    // the kept row `keep` is not replaced.
    const MixedRow& Mixed(int k, int keep) {
        for (const MixedRow& row : work_.mixed) {
            if (row.textureRow == k) {
                return row;
            }
        }
        MixedRow& row = work_.mixed[0].textureRow != keep ? work_.mixed[0] : work_.mixed[1];
        std::fill(row.values.begin() + row.begin, row.values.begin() + row.end, 0u);
        row.textureRow = k;
        row.begin = 0;
        row.end = n_;
        if (c_.rowSpans != nullptr) {
            ReachingVisible(left_, right_, n_, rising_, c_.rowSpans[k].begin, c_.rowSpans[k].end,
                            row.begin, row.end);
        }
        if (row.begin < row.end) {
            s_.kernels->mixColumns(TextureRow(c_, s_, k), left_ + row.begin, right_ + row.begin,
                                   fraction_ + row.begin, row.end - row.begin,
                                   row.values.data() + row.begin);
        }
        return row;
    }

    const TexturedQuadCommand& c_;
    const QuadSetup& s_;
    int x0_;
    int n_;
    SmoothWorkspace& work_;
    bool rising_ = true;
    int32_t* left_ = nullptr;
    int32_t* right_ = nullptr;
    uint32_t* fraction_ = nullptr;
};

void SmoothUprightRows(const TexturedQuadCommand& c, const QuadSetup& s, FrameBuffer& target,
                       int rowBegin, int rowEnd) {
    int x0 = c.bounds.x0;
    int x1 = c.bounds.x1;
    KeepColumnsMappingInto(c.u0, c.dudx, c.regionX0, c.regionX1, x0, x1);
    if (x0 >= x1) {
        return;
    }
    SmoothUpright quad(c, s, x0, x1, scratch.drawing);
    for (int y = std::max(c.bounds.y0, rowBegin); y < std::min(c.bounds.y1, rowEnd); ++y) {
        const double vRow = c.v0 + c.dvdy * (y + 0.5);
        if (CoversRow(c, vRow)) {
            quad.DrawRow(FrameRow(target, y), vRow);
        }
    }
}

// The same from a scaled copy: a row not made yet is sampled into it first (while the frame's
// allowance for making copies lasts; past it the row is drawn as above and made in a later
// frame), then the row is blended from it as a picture at its own size is, tinted as it is
// drawn.
void SmoothUprightFromCopy(const TexturedQuadCommand& c, const QuadSetup& s, FrameBuffer& target,
                           int rowBegin, int rowEnd, ScaledCopy& copy) {
    const PixelBounds& extent = copy.Extent();
    const int x0 = std::max(c.bounds.x0, extent.x0);
    const int x1 = std::min(c.bounds.x1, extent.x1);
    if (x0 >= x1) {
        return;
    }
    std::optional<SmoothUpright> sampler;  // over the copy's columns
    std::optional<SmoothUpright> drawer;   // over the drawn ones, for rows not made
    const auto put = s.kernels->putPremultiplied[int(s.tinting)];
    const int y0 = std::max({c.bounds.y0, rowBegin, extent.y0});
    const int y1 = std::min({c.bounds.y1, rowEnd, extent.y1});
    for (int y = y0; y < y1; ++y) {
        const double vRow = c.v0 + c.dvdy * (y + 0.5);
        uint32_t* values = copy.Values(y);
        if (!copy.IsFilled(y)) {
            if (!CoversRow(c, vRow)) {
                copy.MarkFilled(y, 0, 0);
                continue;
            }
            if (!copy.TakeRowAllowance()) {
                if (!drawer) {
                    drawer.emplace(c, s, x0, x1, scratch.drawing);
                }
                drawer->DrawRow(FrameRow(target, y), vRow);
                continue;
            }
            if (!sampler) {
                sampler.emplace(c, s, extent.x0, extent.x1, scratch.copying);
            }
            int begin = 0;
            int end = 0;
            sampler->SampleRow(values, vRow, begin, end);
            copy.MarkFilled(y, begin, end);
        }
        const int begin = std::max(x0, extent.x0 + copy.Begin(y));
        const int end = std::min(x1, extent.x0 + copy.End(y));
        if (begin < end) {
            put(FrameRow(target, y) + begin, values + (begin - extent.x0), end - begin, s.tint);
        }
    }
}

// A turned (or sheared) picture: every pixel finds its own texels. Rare in the game, so the
// sampling stays per pixel and only the blend runs as a row.
void TurnedRows(const TexturedQuadCommand& c, const QuadSetup& s, FrameBuffer& target, int rowBegin,
                int rowEnd) {
    const int lastX = s.texelX1 - 1;
    const int lastY = s.texelY1 - 1;
    const int64_t du = ToFixed(c.dudx);
    const int64_t dv = ToFixed(c.dvdx);
    const bool smooth = c.sampling == TextureSampling::Smooth;
    const int tinting = int(s.tinting);
    for (int y = std::max(c.bounds.y0, rowBegin); y < std::min(c.bounds.y1, rowEnd); ++y) {
        const double py = y + 0.5;
        const double uRow = c.u0 + c.dudy * py;
        const double vRow = c.v0 + c.dvdy * py;
        int x0 = c.bounds.x0;
        int x1 = c.bounds.x1;
        KeepColumnsMappingInto(uRow, c.dudx, c.regionX0, c.regionX1, x0, x1);
        KeepColumnsMappingInto(vRow, c.dvdx, c.regionY0, c.regionY1, x0, x1);
        if (x0 >= x1) {
            continue;
        }
        int64_t u = AtColumnZero(uRow, c.dudx) + int64_t(x0) * du;
        int64_t v = AtColumnZero(vRow, c.dvdx) + int64_t(x0) * dv;
        uint32_t* texels = Room(scratch.texels, x1 - x0);
        for (int i = 0; i < x1 - x0; ++i, u += du, v += dv) {
            if (!smooth) {
                const int tx = std::clamp(int(u >> 16), s.texelX0, lastX);
                const int ty = std::clamp(int(v >> 16), s.texelY0, lastY);
                texels[i] = TextureRow(c, s, ty)[tx];
                continue;
            }
            int column;
            int row;
            uint32_t fx;
            uint32_t fy;
            SplitSample(u, column, fx);
            SplitSample(v, row, fy);
            const int left = std::clamp(column, s.texelX0, lastX);
            const int right = std::clamp(column + 1, s.texelX0, lastX);
            const uint32_t* upper = TextureRow(c, s, std::clamp(row, s.texelY0, lastY));
            const uint32_t* lower = TextureRow(c, s, std::clamp(row + 1, s.texelY0, lastY));
            const uint32_t top =
                pixel::Mix(pixel::Premultiply(upper[left]), pixel::Premultiply(upper[right]), fx);
            const uint32_t bottom =
                pixel::Mix(pixel::Premultiply(lower[left]), pixel::Premultiply(lower[right]), fx);
            texels[i] = pixel::Mix(top, bottom, fy);
        }
        uint32_t* out = FrameRow(target, y) + x0;
        if (smooth) {
            s.kernels->putPremultiplied[tinting](out, texels, x1 - x0, s.tint);
        } else {
            s.kernels->putStraight[tinting](out, texels, x1 - x0, s.tint);
        }
    }
}

}  // namespace

void RasterizeQuad(const TexturedQuadCommand& c, FrameBuffer& target, int rowBegin, int rowEnd,
                   ScaledCopy* copy) {
    if (c.texels == nullptr || c.tint.a == 0) {
        return;
    }
    const raster::TexelRect texels = raster::TexelsReached(
        c.regionX0, c.regionY0, c.regionX1, c.regionY1, c.textureWidth, c.textureHeight);
    if (texels.IsEmpty()) {
        return;
    }
    QuadSetup s;
    s.texelX0 = texels.x0;
    s.texelY0 = texels.y0;
    s.texelX1 = texels.x1;
    s.texelY1 = texels.y1;
    s.stride = size_t(c.textureWidth) * 4;
    const QuadTint& t = c.tint;
    s.tint = t;
    s.tinting = t.r == 255 && t.g == 255 && t.b == 255
                    ? (t.a == 255 ? Tinting::None : Tinting::AlphaOnly)
                    : Tinting::Full;
    s.kernels = &pixel::ActiveRowKernels();
    if (c.dvdx != 0.0 || c.dudy != 0.0) {
        TurnedRows(c, s, target, rowBegin, rowEnd);
    } else if (c.sampling == TextureSampling::Smooth && copy != nullptr) {
        SmoothUprightFromCopy(c, s, target, rowBegin, rowEnd, *copy);
    } else if (c.sampling == TextureSampling::Smooth) {
        SmoothUprightRows(c, s, target, rowBegin, rowEnd);
    } else {
        NearestUpright(c, s, target, rowBegin, rowEnd);
    }
}

}  // namespace platform
