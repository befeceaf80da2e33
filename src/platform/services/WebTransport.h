#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace platform {

// The bounds every fetch keeps.
struct WebFetchLimits {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{10000};
    size_t maxBodyBytes = 64 * 1024;
    long maxRedirects = 5;
};

// How an online web fetch reaches the network. Kept apart from the service so that runs which
// never go online (headless ones) load no network library: the desktop library brings the one
// window runs use.
class WebTransport {
public:
    virtual ~WebTransport() = default;

    // Fetches `url` (an http or https address) with a plain GET on the calling thread, within
    // `limits`, appending the body to `body`; ends early once `abandoned` is set. Empty on
    // success, else why nothing was received (`body` is then to be ignored).
    virtual std::string Transfer(const std::string& url, const WebFetchLimits& limits,
                                 std::string& body, const std::atomic<bool>& abandoned) = 0;
};

}  // namespace platform
