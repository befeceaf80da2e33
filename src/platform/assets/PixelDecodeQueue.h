#pragma once

#include <functional>

namespace platform {

// Where pictures decoded on first use can be decoded ahead of their first draw, on other
// threads (a world service; see Texture::DecodeAhead). Jobs may be dropped unrun: whoever needs
// the pixels first then makes them.
class PixelDecodeQueue {
public:
    virtual ~PixelDecodeQueue() = default;
    virtual void Submit(std::function<void()> job) = 0;
};

}  // namespace platform
