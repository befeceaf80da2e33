// The store and web links: which link each platform opens, and the more-games button whose link
// is fetched from the web (against a local server the test starts).

#include "links/WebLinks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "LocalHttpServer.h"
#include "links/MoreGames.h"
#include "links/MoreGamesLoader.h"
#include "platform/backends/curl/CurlWebTransport.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/services/DeviceIdentity.h"
#include "platform/services/Links.h"
#include "platform/services/WebFetch.h"

namespace {

using game::MoreGames;
using game::moreGamesloader;
using game::WebLinks;
using platform::DeviceIdentity;
using platform::DevicePlatform;
using platform::Links;
using platform::LogCapture;
using platform::WebFetch;
using platform::World;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing_support::LocalHttpServer;

TEST(WebLinksTest, EachPlatformOpensItsOwnStoreLinkAndADesktopTheWebPages) {
    struct Case {
        DevicePlatform platform;
        const char* rating;
        const char* moreGames;
    };
    const Case cases[] = {
        {DevicePlatform::Desktop,
         "https://play.google.com/store/apps/details?id=com.tarnwick.dressupstudio",
         "https://play.google.com/store/apps/developer?id=Tarnwick%20Games"},
        {DevicePlatform::Android, "market://details?id=com.tarnwick.dressupstudio",
         "market://search?q=pub:Tarnwick%20Games"},
        {DevicePlatform::IOS, "https://apps.apple.com/app/id1000000001",
         "https://apps.apple.com/app/id1000000002"},
    };
    for (const Case& c : cases) {
        // A new world and new services per case keep Opened() free of the links of the case
        // before, so the exact match below holds for each platform.
        World world;
        DeviceIdentity identity(c.platform);
        platform::ServiceAttachment attachedIdentity(world, identity);
        // LogOnly records the links, which Opened() then returns in the order they were asked for.
        Links links(Links::Handler::LogOnly);
        platform::ServiceAttachment attachedLinks(world, links);
        // The two static functions take a component, not a world; this one stands in for the menu
        // that asks, in the world where the identity and link services are attached.
        MoreGames& asker = world.CreateObject("Menu").AddComponent<MoreGames>();
        LogCapture log;
        WebLinks::RateGame(asker);
        WebLinks::OpenMoreGames(asker);
        // ElementsAre also fixes number and order: the rating link first, then the more-games
        // link, and nothing else.
        EXPECT_THAT(links.Opened(), ElementsAre(c.rating, c.moreGames))
            << platform::DevicePlatformName(c.platform);
        EXPECT_THAT(log.Errors(), IsEmpty());
    }
}

// Entry i of the forms array is the required start of entry i of the links array, so a link added
// to one needs its form at the same place in the other.
TEST(WebLinksTest, EveryLinkHasTheFormItsStoreExpectsAndTheLinkServiceOpensIt) {
    const std::string links[] = {
        WebLinks::ANDROID_LISTING,
        WebLinks::ANDROID_LISTING_WEB,
        WebLinks::IOS_LISTING,
        WebLinks::ANDROID_MORE_GAMES,
        WebLinks::ANDROID_MORE_GAMES_WEB,
        WebLinks::IOS_MORE_GAMES,
        WebLinks::ANDROID_LISTING_AMAZON,
        WebLinks::ANDROID_LISTING_WEB_AMAZON,
        WebLinks::ANDROID_MORE_GAMES_AMAZON,
        WebLinks::ANDROID_MORE_GAMES_WEB_AMAZON,
    };
    const char* forms[] = {
        "market://details?id=",
        "https://play.google.com/store/apps/details?id=",
        "https://apps.apple.com/app/id",
        "market://search?q=pub:",
        "https://play.google.com/store/apps/developer?id=",
        "https://apps.apple.com/app/id",
        "amzn://apps/android?p=",
        "http://www.amazon.com/gp/mas/dl/android?p=",
        "amzn://apps/android?p=",
        "http://www.amazon.com/gp/mas/dl/android?p=",
    };
    // The bound comes from links alone, so forms must have at least as many entries; both have ten
    // now.
    for (size_t i = 0; i < std::size(links); ++i) {
        // rfind with position 0 can match only at the start, so a result of 0 means the link
        // starts with the form.
        EXPECT_EQ(links[i].rfind(forms[i], 0), 0u) << links[i];
        EXPECT_EQ(links[i].find(' '), std::string::npos) << links[i] << ": not URL-encoded";
        EXPECT_TRUE(Links::IsAllowed(links[i])) << links[i];
    }
    // The Amazon listing and more-games links share the same start, so the prefix check can't tell
    // them apart; this ending does.
    EXPECT_THAT(WebLinks::ANDROID_MORE_GAMES_AMAZON, ::testing::EndsWith("&showAll=1"));
    EXPECT_THAT(WebLinks::ANDROID_MORE_GAMES_WEB_AMAZON, ::testing::EndsWith("&showAll=1"));
}

// A more-games button with its loader in a world with the link and web services.
struct MoreGamesButton {
    explicit MoreGamesButton(std::string fileUrl,
                             WebFetch::Network network = WebFetch::Network::Online,
                             platform::WebFetchLimits limits = {})
        : web(network == WebFetch::Network::Online ? &curl : nullptr, limits) {
        // Button and loader sit on the same object because the loader looks for its button there;
        // without one it logs an error, as the last test shows.
        platform::GameObject& object = world.CreateObject("BtnMoreGames");
        button = &object.AddComponent<MoreGames>();
        // This known start value lets the tests see whether the loader has replaced the link.
        button->url = kDesignersLink;
        loader = &object.AddComponent<moreGamesloader>();
        loader->url = std::move(fileUrl);
    }
    // Steps frames until the loader's task has ended (the server answers within milliseconds).
    void StepUntilLoaded() {
        // The changed link is the only sign of success. A fetch that leaves it alone runs through
        // all 20000 frames, at least 20 seconds, and returns without a failure, so the caller must
        // check the link itself.
        for (int frame = 0; frame < 20000 && button->url == kDesignersLink; ++frame) {
            world.Step();
            // The fetch takes real time while frames pass at once; the pause keeps the frame limit
            // from running out before the server has answered.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    static constexpr const char* kDesignersLink = "https://example.com/designers-more-games";
    // Member order matters: links, curl and web come before the world and the attachments after
    // it, so destruction, which runs in reverse, ends the attachments first, then the world, and
    // the services last.
    Links links{Links::Handler::LogOnly};
    platform::CurlWebTransport curl;
    WebFetch web;
    World world;
    platform::ServiceAttachment attachedLinks{world, links};
    platform::ServiceAttachment attachedWeb{world, web};
    MoreGames* button = nullptr;
    moreGamesloader* loader = nullptr;
};

// The text is neither trimmed nor judged: the line break stays at the end, and the body of a 404
// answer becomes the link just as that of a 200 answer does.
TEST(WebLinksTest, TheLoaderGivesTheButtonTheFetchedTextExactlyAsReceived) {
    struct Case {
        const char* name;
        LocalHttpServer::Response response;
        const char* expectedUrl;
    };
    const Case cases[] = {
        {"a link ending in a line break",
         {200, "https://example.com/more-games\n", {}, true, false},
         "https://example.com/more-games\n"},
        {"an error page",
         {404, "<html>Not found</html>", {}, true, false},
         "<html>Not found</html>"},
    };
    for (const Case& c : cases) {
        // Declared before the button, so the server outlives the world that fetches from it.
        LocalHttpServer server;
        server.Serve("/more-games.txt", c.response);
        MoreGamesButton more(server.Url("/more-games.txt"));
        more.StepUntilLoaded();
        EXPECT_EQ(more.button->url, c.expectedUrl) << c.name;
    }
}

// Four ways to receive nothing must end alike: one "nothing received" line in the log, no error,
// and a button that still opens the link it was given at the start.
TEST(WebLinksTest, AFetchThatReceivesNothingKeepsTheDesignersLink) {
    struct Case {
        const char* name;
        WebFetch::Network network;
        platform::WebFetchLimits limits;
        LocalHttpServer::Response response;  // status 0: no server at all
    };
    platform::WebFetchLimits quick;
    // The time-out case pairs this limit with an answer the server holds back, so the fetch ends
    // after 200 ms.
    quick.totalTimeout = std::chrono::milliseconds(200);
    platform::WebFetchLimits small;
    // The body in the cap case has 52 characters, well over 16, so the fetch counts as having
    // received nothing rather than passing on the first 16.
    small.maxBodyBytes = 16;
    const Case cases[] = {
        {"no server", WebFetch::Network::Online, {}, {0, "", {}, true, false}},
        {"a time-out", WebFetch::Network::Online, quick, {200, "https://late", {}, true, true}},
        {"a body over the cap",
         WebFetch::Network::Online,
         small,
         {200, "https://example.com/a-link-longer-than-sixteen-bytes", {}, true, false}},
        {"offline", WebFetch::Network::Offline, {}, {0, "", {}, true, false}},
    };
    for (const Case& c : cases) {
        LocalHttpServer server;
        server.Serve("/more-games.txt", c.response);
        // Status 0 is this table's own mark for a URL with no server behind it; the offline case
        // uses it too, as its WebFetch has no transport to reach one.
        const std::string url = c.response.status == 0
                                    ? LocalHttpServer::UrlWithoutServer("/more-games.txt")
                                    : server.Url("/more-games.txt");
        LogCapture log;
        MoreGamesButton more(url, c.network, c.limits);
        // The link doesn't change here, so StepUntilLoaded would wait out its whole limit; the log
        // line marks the end of the fetch instead.
        for (int frame = 0; frame < 20000 && !log.Contains("nothing received"); ++frame) {
            more.world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(log.Contains("nothing received")) << c.name;
        // One more frame gives the loader a chance to act on the result, so a link replaced late
        // would still be caught below.
        more.world.Step();
        EXPECT_EQ(more.button->url, MoreGamesButton::kDesignersLink) << c.name;
        more.button->open();
        EXPECT_THAT(more.links.Opened(), ElementsAre(MoreGamesButton::kDesignersLink)) << c.name;
        EXPECT_THAT(log.Errors(), IsEmpty()) << c.name;
    }
}

TEST(WebLinksTest, APressBeforeTheFetchHasEndedOpensTheDesignersLink) {
    LocalHttpServer server;
    // The last field holds the answer back until Release is called, so the first press surely
    // comes before the fetch has ended.
    server.Serve("/more-games.txt", {200, "https://example.com/fetched", {}, true, true});
    MoreGamesButton more(server.Url("/more-games.txt"));
    more.world.Step();
    more.world.Step();
    more.button->open();
    EXPECT_THAT(more.links.Opened(), ElementsAre(MoreGamesButton::kDesignersLink));

    server.Release("/more-games.txt");
    more.StepUntilLoaded();
    more.button->open();
    // Opened() keeps the earlier press, so the list shows both: the first link from before the
    // answer, the fetched one from after it.
    EXPECT_THAT(more.links.Opened(),
                ElementsAre(MoreGamesButton::kDesignersLink, "https://example.com/fetched"));
}

TEST(WebLinksTest, ALoaderWithoutAButtonOnItsObjectSaysSo) {
    WebFetch web(nullptr);  // offline
    World world;
    platform::ServiceAttachment attachedWeb(world, web);
    LogCapture log;
    // The object has a loader and no button. One frame is enough for the error, and ElementsAre
    // requires it to be the only one.
    world.CreateObject("Lonely").AddComponent<moreGamesloader>();
    world.Step();
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("has no MoreGames")));
}

}  // namespace
