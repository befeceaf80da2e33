#pragma once

#include "platform/services/WebTransport.h"

namespace platform {

// The web fetch through the browser's fetch (WebPage.js), for the web build. A transfer runs on
// the fetch's worker thread, which hands the request to the page's thread and waits for its
// end. Its promises are the service's, with what a browser decides itself: it verifies
// certificates, sends only what its rules allow across origins (a server must allow the page's
// origin), and follows redirects on its own, only to http and https, at most 20 of them.
// The time-outs and the size cap are kept here: the page's side aborts a fetch without headers
// after connectTimeout, any fetch after totalTimeout, and a body once it grows past the cap.
class WebNetwork : public WebTransport {
public:
    std::string Transfer(const std::string& url, const WebFetchLimits& limits, std::string& body,
                         const std::atomic<bool>& abandoned) override;
};

}  // namespace platform
