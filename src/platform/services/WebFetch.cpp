#include "platform/services/WebFetch.h"

#include <atomic>

#include "platform/base/Log.h"
#include "platform/base/TextCompare.h"
#include "platform/core/ServiceScripting.h"
#include "platform/core/World.h"
#include "platform/services/Links.h"

namespace platform {
namespace web_fetch_detail {

// Shared by a request and its worker. The worker writes the result fields and then sets `done`
// (release); the main thread reads them only after it has seen `done` (acquire).
struct FetchState {
    // Set before the worker starts and not changed after, so both threads may read it without
    // waiting for `done`.
    std::string url;
    std::atomic<bool> done{false};
    // Set by the main thread and polled by the worker. It guards no other data, so relaxed order
    // is enough.
    std::atomic<bool> abandoned{false};
    std::string body;
    bool received = false;
    std::string failure;

    // Must be the worker's last access to the fields: once `done` is stored, the main thread may
    // read them. A transfer that fails halfway loses its partial body here.
    void Finish(bool gotBody, std::string why) {
        received = gotBody;
        if (!gotBody) {
            body.clear();
        }
        failure = std::move(why);
        done.store(true, std::memory_order_release);
    }
};

}  // namespace web_fetch_detail

using web_fetch_detail::FetchState;

namespace {

bool IsWebAddress(std::string_view url) {
    const auto startsWith = [&](std::string_view prefix) {
        return url.size() >= prefix.size() &&
               EqualIgnoringCase(url.substr(0, prefix.size()), prefix);
    };
    return startsWith("http://") || startsWith("https://");
}

void Fetch(FetchState& state, WebTransport& transport, const WebFetchLimits& limits) {
    std::string failure = transport.Transfer(state.url, limits, state.body, state.abandoned);
    const bool received = failure.empty();
    state.Finish(received, std::move(failure));
}

std::shared_ptr<FetchState> EndedState(std::string url, std::string body, bool received,
                                       std::string failure) {
    auto state = std::make_shared<FetchState>();
    state->url = std::move(url);
    state->body = std::move(body);
    state->Finish(received, std::move(failure));
    return state;
}

}  // namespace

WebRequest::WebRequest(std::shared_ptr<FetchState> state) : state_(std::move(state)) {}

WebRequest::~WebRequest() {
    state_->abandoned.store(true, std::memory_order_relaxed);
}

bool WebRequest::IsDone() {
    if (!state_->done.load(std::memory_order_acquire)) {
        return false;
    }
    // The result fields may be read from here on, since the acquire load above saw `done`.
    if (!reported_ && !state_->received) {
        reported_ = true;
        Log::InfoF("Web fetch of {}: nothing received ({})", PrintableForLog(state_->url),
                   state_->failure);
    }
    return true;
}

const std::string& WebRequest::Text() const {
    // A reference must be returned even while the worker is still appending to the body, so the
    // caller gets this constant empty text instead.
    static const std::string kNothing;
    return state_->done.load(std::memory_order_acquire) ? state_->body : kNothing;
}

bool WebRequest::Received() const {
    return state_->done.load(std::memory_order_acquire) && state_->received;
}

const std::string& WebRequest::Url() const {
    return state_->url;
}

WebFetch::WebFetch(WebTransport* transport, Limits limits)
    : transport_(transport), limits_(limits) {}

WebFetch::~WebFetch() {
    // All workers are flagged before the first join, so they wind down side by side instead of one
    // after another. The joins are required: destroying a joinable std::thread ends the program.
    for (Worker& worker : workers_) {
        worker.state->abandoned.store(true, std::memory_order_relaxed);
    }
    for (Worker& worker : workers_) {
        worker.thread.join();
    }
}

std::unique_ptr<WebRequest> WebFetch::Get(std::string url) {
    JoinEndedWorkers();
    if (!IsWebAddress(url)) {
        return std::make_unique<WebRequest>(
            EndedState(std::move(url), {}, false, "only http and https addresses are fetched"));
    }
    if (transport_ == nullptr) {
        auto answer = offlineAnswers_.find(url);
        if (answer != offlineAnswers_.end()) {
            return std::make_unique<WebRequest>(
                EndedState(std::move(url), answer->second, true, {}));
        }
        return std::make_unique<WebRequest>(
            EndedState(std::move(url), {}, false, "this run is offline"));
    }
    auto state = std::make_shared<FetchState>();
    state->url = std::move(url);
    // The worker holds the state, never the request: a request may go while its worker runs.
    std::thread thread(
        [state, transport = transport_, limits = limits_] { Fetch(*state, *transport, limits); });
    workers_.push_back(Worker{std::move(thread), state});
    return std::make_unique<WebRequest>(std::move(state));
}

void WebFetch::SetOfflineAnswer(std::string url, std::string body) {
    offlineAnswers_[std::move(url)] = std::move(body);
}

void WebFetch::JoinEndedWorkers() {
    std::erase_if(workers_, [](Worker& worker) {
        // Workers still running are kept, so Get does not wait for a transfer; after `done` a
        // thread has only to return, and its join is short.
        if (!worker.state->done.load(std::memory_order_acquire)) {
            return false;
        }
        worker.thread.join();
        return true;
    });
}

std::unique_ptr<WebRequest> WebFetch::Get(const Component& asker, std::string url) {
    WebFetch* service = asker.GetWorld().ServiceFor<WebFetch>(asker);
    if (service == nullptr) {
        return std::make_unique<WebRequest>(
            EndedState(std::move(url), {}, false, "no web fetch service"));
    }
    return service->Get(std::move(url));
}

namespace {

// web-answer URL TEXT
std::string CheckWebAnswer(const ScriptArguments& arguments) {
    return arguments[0].empty() ? "the address is empty" : "";
}

ServiceCommandOutcome RunWebAnswer(World& world, const ScriptArguments& arguments) {
    WebFetch* web = world.OptionalService<WebFetch>();
    if (web == nullptr || web->GetNetwork() != WebFetch::Network::Offline) {
        return {
            "this run has no offline web to answer from (only headless runs and --offline "
            "window runs have one)"};
    }
    web->SetOfflineAnswer(arguments[0], arguments[1]);
    return {};
}

constexpr ServiceScriptCommand kCommands[] = {
    {"web-answer", "web-answer URL TEXT", 2, 2, &CheckWebAnswer, &RunWebAnswer},
};

}  // namespace

const ServiceScripting kWebFetchScripting = {kCommands, {}};

}  // namespace platform
