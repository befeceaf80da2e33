// Web fetches against a local server that the test starts itself.

#include "platform/services/WebFetch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "LocalHttpServer.h"
#include "platform/backends/curl/CurlWebTransport.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace {

using platform::LogCapture;
using platform::WebFetch;
using platform::WebRequest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing_support::LocalHttpServer;

// The network the game's window runs use.
platform::CurlWebTransport& Curl() {
    // Built at the first call and kept until the process ends, so it outlives each WebFetch that
    // is handed a pointer to it.
    static platform::CurlWebTransport curl;
    return curl;
}

// Polls as a frame task would, without frames; the server answers in milliseconds.
bool WaitUntilDone(WebRequest& request) {
    // Gives up after 20000 sleeps of a millisecond, at least 20 seconds, so a fetch that hangs
    // fails the caller's assertion instead of stopping the suite.
    for (int i = 0; i < 20000 && !request.IsDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request.IsDone();
}

// 65536 bytes. The cases below pin the edge: a body of exactly this size arrives whole, and one
// byte more gives no text at all rather than a cut-off one.
constexpr size_t kCap = 64 * 1024;

TEST(WebFetchTest, TheBodyComesBackExactlyAsSentWhateverTheStatus) {
    struct Case {
        const char* name;
        LocalHttpServer::Response response;
        std::string expectedText;
        // Tells an empty answer from a failed one: both give the empty text, but only the empty
        // body counts as received.
        bool received;
    };
    const std::string atTheCap(kCap, 'a');
    const std::string overTheCap(kCap + 1, 'a');
    // The fourth value of a response is false only where the length of the body is not announced,
    // so there the cap has to be noticed while the body is arriving. The fifth is true only in
    // later tests, where the answer is held back.
    const Case cases[] = {
        {"a link with its line break",
         {200, "https://example.com/more-games\n", {}, true, false},
         "https://example.com/more-games\n",
         true},
        {"spaces and line breaks kept",
         {200, "  two\r\nlines \n\n", {}, true, false},
         "  two\r\nlines \n\n",
         true},
        {"an error page",
         {404, "<html><body>Not found</body></html>", {}, true, false},
         "<html><body>Not found</body></html>",
         true},
        {"a server error", {500, "oops", {}, true, false}, "oops", true},
        {"an empty body", {200, "", {}, true, false}, "", true},
        {"a body at the cap", {200, atTheCap, {}, true, false}, atTheCap, true},
        {"a body over the cap, announced", {200, overTheCap, {}, true, false}, "", false},
        {"a body over the cap, not announced", {200, overTheCap, {}, false, false}, "", false},
        {"a redirect to a web page", {302, "", {"Location: /final"}, true, false}, "the end", true},
        {"a redirect to a file",
         {302, "", {"Location: file:///etc/passwd"}, true, false},
         "",
         false},
        {"a redirect to another scheme",
         {301, "", {"Location: ftp://127.0.0.1/x"}, true, false},
         "",
         false},
        {"a redirect loop", {302, "", {"Location: /loop"}, true, false}, "", false},
    };
    for (const Case& c : cases) {
        // A new server for each case, so "/file" can answer differently each time. "/final" and
        // "/loop" are the targets that the relative redirects lead to.
        LocalHttpServer server;
        server.Serve("/final", {200, "the end", {}, true, false});
        server.Serve("/loop", {302, "", {"Location: /loop"}, true, false});
        server.Serve("/file", c.response);
        WebFetch web{&Curl()};
        std::unique_ptr<WebRequest> request = web.Get(server.Url("/file"));
        // For the redirect loop this also shows that the fetch ends by itself and does not follow
        // "/loop" for ever.
        ASSERT_TRUE(WaitUntilDone(*request)) << c.name;
        EXPECT_EQ(request->Text(), c.expectedText) << c.name;
        EXPECT_EQ(request->Received(), c.received) << c.name;
    }
}

TEST(WebFetchTest, NothingReceivedIsTheEmptyTextAndOneLogLine) {
    WebFetch web{&Curl()};
    LogCapture log;
    const std::string url = LocalHttpServer::UrlWithoutServer("/more.txt");
    std::unique_ptr<WebRequest> request = web.Get(url);
    ASSERT_TRUE(WaitUntilDone(*request));
    EXPECT_EQ(request->Text(), "");
    EXPECT_FALSE(request->Received());
    request->IsDone();  // polling on does not repeat the line
    // ElementsAre with a single matcher also fails on a second line, which is what makes the extra
    // poll above a test.
    EXPECT_THAT(log.Infos(), ElementsAre(HasSubstr("Web fetch of " + url + ": nothing received")));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST(WebFetchTest, OnlyWebAddressesAreFetched) {
    LocalHttpServer server;
    WebFetch web{&Curl()};
    for (const char* url :
         {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "127.0.0.1/x", "gopher://127.0.0.1/"}) {
        std::unique_ptr<WebRequest> request = web.Get(url);
        // Refused before any worker starts: done at the first poll.
        EXPECT_TRUE(request->IsDone()) << url;
        EXPECT_EQ(request->Text(), "") << url;
    }
    EXPECT_EQ(server.RequestsServed(), 0);
}

TEST(WebFetchTest, TheTextIsEmptyUntilTheFetchHasEnded) {
    LocalHttpServer server;
    server.Serve("/slow", {200, "late", {}, true, true});
    WebFetch web{&Curl()};
    std::unique_ptr<WebRequest> request = web.Get(server.Url("/slow"));
    // The server holds the answer until Release, so this check cannot lose a race against a quick
    // reply.
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Text(), "");
    server.Release("/slow");
    ASSERT_TRUE(WaitUntilDone(*request));
    EXPECT_EQ(request->Text(), "late");
}

TEST(WebFetchTest, AServerThatNeverAnswersRunsIntoTheTimeOut) {
    LocalHttpServer server;
    server.Serve("/stall", {200, "never", {}, true, true});
    WebFetch::Limits limits;
    // Only the total time is shortened, the other limits keep their defaults. The answer for
    // "/stall" is never released, so the time-out is the one way for this request to end.
    limits.totalTimeout = std::chrono::milliseconds(200);
    WebFetch web(&Curl(), limits);
    std::unique_ptr<WebRequest> request = web.Get(server.Url("/stall"));
    ASSERT_TRUE(WaitUntilDone(*request));
    EXPECT_EQ(request->Text(), "");
    EXPECT_FALSE(request->Received());
}

TEST(WebFetchTest, ARequestDroppedWhileItWaitsIsAbandonedAndTheServiceStillEnds) {
    LocalHttpServer server;
    server.Serve("/stall", {200, "never", {}, true, true});
    {
        WebFetch web{&Curl()};  // the default time-outs are far longer than this test may take
        std::unique_ptr<WebRequest> request = web.Get(server.Url("/stall"));
        // The request goes first, while its fetch is still waiting, and the service after it at
        // the closing brace. The service must therefore not need the request object to finish its
        // worker.
        request.reset();
    }  // joins its worker, which gave up at its next progress check
    // Getting here is the proof: a worker that went on waiting would hold up the service's
    // destructor.
    SUCCEED();
}

TEST(WebFetchTest, AnOfflineServiceAnswersFromItsTableAndReachesNoNetwork) {
    LocalHttpServer server;
    server.Serve("/more.txt", {200, "from the network", {}, true, false});
    WebFetch web(nullptr);  // offline
    // Answers are looked up by the full address. The server offers a different text for the same
    // address, so a fetch that did reach the network would show in the text as well as in the
    // count of requests.
    web.SetOfflineAnswer(server.Url("/more.txt"), "https://example.com/offline\n");
    LogCapture log;

    std::unique_ptr<WebRequest> answered = web.Get(server.Url("/more.txt"));
    EXPECT_TRUE(answered->IsDone());
    EXPECT_EQ(answered->Text(), "https://example.com/offline\n");
    EXPECT_TRUE(answered->Received());

    std::unique_ptr<WebRequest> unknown = web.Get(server.Url("/other.txt"));
    EXPECT_TRUE(unknown->IsDone());
    EXPECT_EQ(unknown->Text(), "");
    // The one line belongs to the unknown address; the request answered from the table logs
    // nothing.
    EXPECT_THAT(log.Infos(), ElementsAre(HasSubstr("this run is offline")));
    EXPECT_EQ(server.RequestsServed(), 0);
}

// The static Get takes the component that asks, so the test needs one of its own. The name given
// in Reflect is what the error line below starts with.
class Fetcher : public platform::Component {
public:
    static void Reflect(platform::ClassBuilder<Fetcher>& c) {
        c.Name("Fetcher").Base<platform::Component>();
    }
};

TEST(WebFetchTest, ARunWithoutTheServiceGetsAnEndedRequestAndOneErrorLine) {
    platform::World world;
    Fetcher& fetcher = world.CreateObject("Loader").AddComponent<Fetcher>();
    LogCapture log;
    // No WebFetch was made for this world. The caller still gets a request it can poll and read,
    // not a null pointer.
    std::unique_ptr<WebRequest> request = WebFetch::Get(fetcher, "https://example.com/more.txt");
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Text(), "");
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("Fetcher on \"Loader\" needs the")));
}

}  // namespace
