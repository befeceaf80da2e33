/*
 * Turns the page's asynchronous fetch into a blocking call. The calling thread registers a shared
 * record under a fresh id, starts the fetch and sleeps on a condition variable; the page later
 * reports the end under the same id, which fills the record, takes it out of the map and wakes the
 * waiters. One mutex guards the map, the id counter and the results.
 */
#include "platform/backends/web/WebNetwork.h"

#include <emscripten.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

// WebPage.js; runs on the page's thread.
extern "C" void dressup_web_fetch_start(int id, const char* url, int connectMs, int totalMs,
                                        int maxBytes);

namespace platform {
namespace {

struct Transfer {
    std::string url;
    bool done = false;
    std::string body;
    std::string problem;
};

std::mutex mutex;
std::condition_variable ended;
std::map<int, std::shared_ptr<Transfer>> transfers;
int nextId = 1;

}  // namespace

std::string WebNetwork::Transfer(const std::string& url, const WebFetchLimits& limits,
                                 std::string& body, const std::atomic<bool>& abandoned) {
    auto transfer = std::make_shared<platform::Transfer>();
    // The page gets a pointer into this copy, which the map keeps alive even after an abandoned
    // call has returned.
    transfer->url = url;
    int id = 0;
    {
        std::lock_guard lock(mutex);
        id = nextId++;
        transfers[id] = transfer;  // kept until the page ends it, even when abandoned
    }
    dressup_web_fetch_start(id, transfer->url.c_str(), int(limits.connectTimeout.count()),
                            int(limits.totalTimeout.count()), int(limits.maxBodyBytes));
    std::unique_lock lock(mutex);
    while (!transfer->done) {
        if (abandoned.load()) {
            return "the fetch was abandoned";
        }
        // Nothing signals the condition when `abandoned` is set, so the wait is cut into 50 ms
        // slices to look at the flag again.
        ended.wait_for(lock, std::chrono::milliseconds(50));
    }
    body.append(transfer->body);
    return transfer->problem;
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void dressup_web_fetch_done(int id, const char* body, int length,
                                                            const char* problem) {
    std::lock_guard lock(platform::mutex);
    auto found = platform::transfers.find(id);
    if (found == platform::transfers.end()) {
        return;
    }
    found->second->body.assign(body, size_t(length));
    found->second->problem = problem;
    found->second->done = true;
    platform::transfers.erase(found);
    platform::ended.notify_all();
}
