#pragma once

#include "platform/services/WebTransport.h"

namespace platform {

// Fetches through libcurl: http and https only, redirects only to those, certificates and host
// names verified, time-outs without signals, a body over the cap refused (also when announced
// before it is sent).
class CurlWebTransport : public WebTransport {
public:
    // Sets up libcurl once per process; make the first one before any fetch runs, as the
    // set-up is not thread-safe.
    CurlWebTransport();

    std::string Transfer(const std::string& url, const WebFetchLimits& limits, std::string& body,
                         const std::atomic<bool>& abandoned) override;
};

}  // namespace platform
