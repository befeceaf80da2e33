/*
 * Runs one blocking HTTP transfer per call on a curl handle of its own. While curl performs it,
 * two callbacks share a small state struct on the caller's stack: one appends arriving bytes to
 * the body under a size cap, the other lets another thread end the transfer through an atomic
 * flag. An empty string means curl finished without error; otherwise the result is the reason, and
 * the body may hold a partial download.
 */
#include "platform/backends/curl/CurlWebTransport.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <mutex>

namespace platform {
namespace {

struct Transfer {
    std::string* body;
    const std::atomic<bool>* abandoned;
    size_t maxBodyBytes;
    bool tooLarge = false;
};

size_t ReceiveBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Checked before appending, so the body never grows past the cap here: with a cap of 1000 and
    // 900 bytes held, a block of 200 is refused whole and 900 remain.
    if (transfer->body->size() + bytes > transfer->maxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // makes curl end the transfer with an error
    }
    transfer->body->append(data, bytes);
    return bytes;
}

// A non-zero return makes curl abort the transfer. Relaxed order is enough because only the flag
// itself is read, with no other data depending on it.
int CheckAbandoned(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<const Transfer*>(user);
    return transfer->abandoned->load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

CurlWebTransport::CurlWebTransport() {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string CurlWebTransport::Transfer(const std::string& url, const WebFetchLimits& limits,
                                       std::string& body, const std::atomic<bool>& abandoned) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        return "libcurl could not start a transfer";
    }
    // The `struct` keyword is needed: inside this method the plain name Transfer means the method,
    // not the type.
    struct Transfer transfer {
        &body, &abandoned, limits.maxBodyBytes
    };
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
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
    // Curl leaves progress callbacks off by default; without this line CheckAbandoned would never
    // be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbandoned);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (result == CURLE_OK) {
        return {};
    }
    // The cap can be hit in two ways: curl refuses an announced size itself, while a refusal by
    // ReceiveBody reaches us as a general write error that only the flag tells apart.
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        return fmt::format("the body is larger than {} bytes", limits.maxBodyBytes);
    }
    // The buffer stays empty when curl has no detail to add, so the generic text for the code
    // stands in.
    return errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
}

}  // namespace platform
