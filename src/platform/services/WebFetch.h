#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/WebTransport.h"

namespace platform {

struct ServiceScripting;

class Component;

namespace web_fetch_detail {
struct FetchState;
}

// One fetch of a web resource, made by WebFetch::Get. Its worker runs on a thread of its own;
// the main thread polls IsDone() (a frame task does, once per frame) and reads the text once it
// is done. Destroying a request that is still under way abandons it: its worker stops at its
// next progress check, and the service joins it later.
class WebRequest {
public:
    explicit WebRequest(std::shared_ptr<web_fetch_detail::FetchState> state);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Whether the fetch has ended, with or without a body. The first call that finds a failed
    // fetch ended logs one line saying why nothing was received.
    bool IsDone();
    // The response body exactly as received, whatever the status of the response (an error
    // page's body too); the empty text when nothing could be received. Empty until done.
    const std::string& Text() const;
    // Whether a response was received (false: no server, a time-out, a body over the size cap,
    // a refused redirect, an offline run).
    bool Received() const;
    const std::string& Url() const;

private:
    std::shared_ptr<web_fetch_detail::FetchState> state_;
    bool reported_ = false;
};

// Fetches small texts from the web, through a transport (the desktop library's uses libcurl).
// Its promises:
//
// - Only http and https addresses are fetched, and redirects are followed only to http and
//   https addresses (at most maxRedirects of them).
// - Certificates and host names of https servers are verified.
// - A fetch that cannot connect within connectTimeout, or has not ended after totalTimeout,
//   ends with nothing received; so does a body larger than maxBodyBytes: a half text is never
//   handed on as if it were whole.
// - The status of the response is not judged: an error page's body is the text received.
// - Fetches run on worker threads; the service joins them all when it goes, abandoning those
//   still under way.
// - An offline service (one without a transport: headless runs, which must repeat exactly)
//   reaches no network: a fetch ends at once, with the answer set for its address by
//   SetOfflineAnswer, or with nothing.
//
// The game host attaches one to its world.
class WebFetch {
public:
    enum class Network { Online, Offline };
    using Limits = WebFetchLimits;

    // Online through `transport`, which must outlive the service; offline when null.
    explicit WebFetch(WebTransport* transport, Limits limits = {});
    ~WebFetch();
    WebFetch(const WebFetch&) = delete;
    WebFetch& operator=(const WebFetch&) = delete;

    // Starts fetching `url` with a plain GET request.
    std::unique_ptr<WebRequest> Get(std::string url);

    // What an offline service answers for `url`, as if a server had sent that body.
    void SetOfflineAnswer(std::string url, std::string body);
    Network GetNetwork() const {
        return transport_ != nullptr ? Network::Online : Network::Offline;
    }

    // Starts a fetch with the service attached to the asker's world; without one, one error
    // line (once per asking component) names the service, and the request ends at once with
    // nothing received.
    static std::unique_ptr<WebRequest> Get(const Component& asker, std::string url);

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<web_fetch_detail::FetchState> state;
    };
    void JoinEndedWorkers();

    WebTransport* transport_;
    Limits limits_;
    std::map<std::string, std::string> offlineAnswers_;
    std::vector<Worker> workers_;
};

// The web fetch's script command: web-answer says what an offline run's fetch of an address
// receives (docs/automation.md).
extern const ServiceScripting kWebFetchScripting;

}  // namespace platform
