/*
 * Runs each online GET on its own thread with libcurl and hands the outcome over through a shared
 * FetchState. Get starts the worker and returns a WebRequest on the same state; the worker ends in
 * Finish, whose done flag makes the result readable. Refused and offline fetches get a state that
 * is already finished, so callers poll them all alike. In the other direction, the abandoned flag,
 * set by either destructor, asks a worker to stop. Ended threads are joined at the next Get or
 * when the service goes.
 */
#include "platform/services/WebFetch.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>

#include "platform/base/Log.h"
#include "platform/base/TextCompare.h"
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

struct Transfer {
    FetchState* state;
    size_t maxBodyBytes;
    bool tooLarge = false;
};

size_t ReceiveBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Counts what has really arrived, which also covers a body whose size was not announced. With
    // a cap of 65536 and 65000 bytes held, 536 more are taken but 537 end the transfer.
    if (transfer->state->body.size() + bytes > transfer->maxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // makes curl end the transfer with an error
    }
    transfer->state->body.append(data, bytes);
    return bytes;
}

int CheckAbandoned(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<const Transfer*>(user);
    // A nonzero result makes curl abort the transfer.
    return transfer->state->abandoned.load(std::memory_order_relaxed) ? 1 : 0;
}

// Runs on the worker thread. Each way out calls Finish once; a path without it would leave IsDone
// false forever.
void Fetch(FetchState& state, const WebFetch::Limits& limits) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        state.Finish(false, "libcurl could not start a transfer");
        return;
    }
    Transfer transfer{&state, limits.maxBodyBytes};
    // Starts empty, so a failure for which curl writes no text can be told apart and falls back to
    // curl_easy_strerror.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, state.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate carry the name of the host.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(limits.totalTimeout.count()));
    // A body announced as larger than the cap is refused before it is sent.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBodyBytes));
    // Time-outs without signals: the game has other threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "DressUp");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ReceiveBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Curl's progress calls are off by default; without this line CheckAbandoned would not run and
    // an abandoned fetch would last until it ended by itself.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbandoned);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (result == CURLE_OK) {
        // An HTTP error status also ends here, because curl is not told to fail on one.
        state.Finish(true, {});
    } else if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        // Either curl refused the announced size or ReceiveBody refused the bytes; curl reports
        // the latter only as a write error, hence the tooLarge flag.
        state.Finish(false, fmt::format("the body is larger than {} bytes", limits.maxBodyBytes));
    } else {
        state.Finish(false, errorText[0] != '\0' ? errorText : curl_easy_strerror(result));
    }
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

WebFetch::WebFetch(Network network) : WebFetch(network, Limits{}) {}

WebFetch::WebFetch(Network network, Limits limits) : network_(network), limits_(limits) {
    if (network_ == Network::Online) {
        // Once per process and before any worker exists: libcurl's global set-up is not
        // thread-safe.
        static std::once_flag curlReady;
        std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }
}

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
    if (network_ == Network::Offline) {
        // The match is on the exact text of the address, case and trailing slash included.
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
    std::thread thread([state, limits = limits_] { Fetch(*state, limits); });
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

}  // namespace platform
