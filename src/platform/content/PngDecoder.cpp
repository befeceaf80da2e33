/*
 * Turns PNG bytes held in memory into an 8-bit RGBA picture with libspng. The context is limited
 * first, then given the bytes, asked for header and output size, and only then made to decode; the
 * first of these reading steps that fails ends the call with a message. The caller's image is
 * written after the last check, so a failed decode leaves it as it was.
 */
#include "platform/content/PngDecoder.h"

#include <spng.h>

#include <memory>

namespace platform {
namespace {

struct ContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

bool Fail(int error, std::string& problem) {
    problem = std::string("not a readable PNG file (") + spng_strerror(error) + ")";
    return false;
}

}  // namespace

bool DecodePng(std::span<const uint8_t> bytes, DecodedImage& out, std::string& problem) {
    std::unique_ptr<spng_ctx, ContextDeleter> ctx(spng_ctx_new(0));
    if (ctx == nullptr) {
        problem = "out of memory";
        return false;
    }
    // Bounds on what a file may make us allocate, so that a damaged or hostile file cannot.
    spng_set_image_limits(ctx.get(), kMaximumPngSide, kMaximumPngSide);
    // 16 MiB for one chunk, and 64 MiB for all the chunks kept in memory together.
    spng_set_chunk_limits(ctx.get(), 16u << 20, 64u << 20);
    if (int e = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()); e != 0) {
        return Fail(e, problem);
    }
    spng_ihdr header{};
    if (int e = spng_get_ihdr(ctx.get(), &header); e != 0) {
        return Fail(e, problem);
    }
    size_t size = 0;
    if (int e = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size); e != 0) {
        return Fail(e, problem);
    }
    // With both sides at most 4096, this is at most 4096 * 4096 * 4 bytes, or 64 MiB.
    std::vector<uint8_t> rgba(size);
    if (int e = spng_decode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_RGBA8,
                                  SPNG_DECODE_TRNS);
        e != 0) {
        return Fail(e, problem);
    }
    if (size != size_t(header.width) * header.height * 4) {
        problem = "the decoded picture has an unexpected size";
        return false;
    }
    out.width = int(header.width);
    out.height = int(header.height);
    out.rgba = std::move(rgba);
    return true;
}

}  // namespace platform
