/*
 * Checks the simulated ad network: initialisation, loads, banners, full-screen shows and the life
 * of ad handles. Most tests drive a clock by hand with AdvanceTo and read the event log straight
 * afterwards, so they rely on due callbacks having finished when that call returns. One test ties
 * the clock to a world's frames, and another lets it run in real time and has to poll. Callbacks
 * come on the network's own thread, which is why the log takes a lock and notes whether an event
 * ever arrived on the thread that created it.
 */
#include "platform/services/AdNetwork.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/World.h"

namespace {

using platform::AdKind;
using platform::AdNetwork;
using platform::AdNetworkBehaviour;
using platform::AdPosition;
using platform::AdRequest;
using platform::AdRequestBuilder;
using platform::AdSize;
using platform::AdState;
using platform::AdViewer;
using platform::RewardedAd;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kUnit = "ca-app-pub-1111222233334444/5555666677";

// What a handle's events did, in order, and whether any came on the main thread.
struct EventLog {
    // Called from whichever thread delivers the event. The flag is never reset, not even by Take,
    // so a single event on the creating thread is still visible at the end of a test.
    void Add(std::string what) {
        std::lock_guard lock(mutex);
        if (std::this_thread::get_id() == mainThread) {
            onMainThread = true;
        }
        lines.push_back(std::move(what));
    }
    // Hands over the lines and leaves the log empty, so each check sees just the events since the
    // last one. It locks the mutex itself, so a caller must not already hold it.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(lines, {});
    }
    std::mutex mutex;
    std::vector<std::string> lines;
    // Set when the log is constructed, so the log has to be created on the test's own thread for
    // the comparison in Add to mean anything.
    std::thread::id mainThread = std::this_thread::get_id();
    bool onMainThread = false;
};

// Logs each event as one line, with the message after the colon for failures. The callbacks keep a
// reference to the log, so no event may fire once the log is gone.
void Subscribe(RewardedAd& ad, EventLog& log) {
    ad.OnAdLoaded([&log] { log.Add("loaded"); });
    ad.OnAdFailedToLoad([&log](const std::string& m) { log.Add("failed to load: " + m); });
    ad.OnAdOpening([&log] { log.Add("opening"); });
    ad.OnAdFailedToShow([&log](const std::string& m) { log.Add("failed to show: " + m); });
    ad.OnAdClosed([&log] { log.Add("closed"); });
    ad.OnUserEarnedReward([&log](const platform::AdReward&) { log.Add("reward"); });
}

// Initialisation is immediate, a load takes 1 s and an ad runs 5 s. The times in the tests below
// follow from these: an ad loaded at 0 and shown at 1.0 ends at 6.0.
AdNetworkBehaviour Quick() {
    AdNetworkBehaviour b;
    b.initializeDelay = 0.0;
    b.loadLatency = 1.0;
    b.adSeconds = 5.0;
    return b;
}

// A network initialised at time 0, whose clock the test moves on.
struct Network {
    // With the default behaviour the delay is zero, so the network is already initialised when the
    // constructor returns.
    explicit Network(AdNetworkBehaviour behaviour = Quick()) : ads(std::move(behaviour)) {
        ads.Initialize({});
    }
    // Moves the clock on by exactly one load latency and drops the "loaded" line, so a test starts
    // with an empty log. Calling it twice gives ads loaded at 1.0 and at 2.0, both writing to the
    // same log.
    std::shared_ptr<RewardedAd> LoadedRewarded() {
        auto ad = ads.CreateRewarded(kUnit);
        Subscribe(*ad, log);
        ad->LoadAd(AdRequest{});
        ads.AdvanceTo(ads.Now() + ads.Behaviour().loadLatency);
        EXPECT_TRUE(ad->IsLoaded());
        log.Take();
        return ad;
    }
    AdNetwork ads;
    EventLog log;
};

TEST(AdNetworkInitializeTest, CompletesOnTheNetworksThreadAfterItsDelayOrNever) {
    // An empty delay means that initialisation never completes; the test then expects silence even
    // at 100 s.
    for (std::optional<double> delay : {std::optional<double>(1.5), std::optional<double>()}) {
        AdNetworkBehaviour b;
        b.initializeDelay = delay;
        AdNetwork ads(b);
        // Called before Initialize; the partner then appears as the second adapter in the status.
        ads.InitializeMediationPartner();
        EventLog log;
        std::vector<std::pair<std::string, bool>> adapters;
        ads.Initialize([&](const platform::InitializationStatus& status) {
            adapters = status.adapters;
            log.Add("complete");
        });
        EXPECT_EQ(ads.Describe().initialization, "initialising");
        ads.AdvanceTo(1.4);
        EXPECT_THAT(log.Take(), IsEmpty());
        ads.AdvanceTo(1.5);
        // The jump far beyond the due time would bring out a second completion, as the log must
        // hold exactly one.
        ads.AdvanceTo(100.0);
        if (delay) {
            EXPECT_THAT(log.Take(), ElementsAre("complete"));
            EXPECT_THAT(adapters,
                        ElementsAre(std::pair<std::string, bool>("network", true),
                                    std::pair<std::string, bool>("mediation partner", true)));
            EXPECT_TRUE(ads.IsInitialized());
            EXPECT_EQ(ads.Describe().initialization, "initialised");
        } else {
            EXPECT_THAT(log.Take(), IsEmpty());
            EXPECT_FALSE(ads.IsInitialized());
        }
        EXPECT_FALSE(log.onMainThread);
    }
}

// No clock is moved here: the callback has run by the time Initialize returns, so the plain bool
// can be read at once.
TEST(AdNetworkInitializeTest, ADelayOfZeroCompletesInsideTheCall) {
    AdNetworkBehaviour b;
    b.initializeDelay = 0.0;
    AdNetwork ads(b);
    bool complete = false;
    ads.Initialize([&](const platform::InitializationStatus&) { complete = true; });
    EXPECT_TRUE(complete);
}

TEST(AdNetworkLoadTest, ALoadReportsAfterTheLatencyWithTheReasonOfAFailure) {
    struct Case {
        const char* name;
        bool initialise;
        const char* unit;
        bool fill;
        const char* expected;
    };
    // The expected texts are matched as substrings, so the longer messages can be cut short. The
    // load error is set in every case but is reported only when there is no fill.
    const Case cases[] = {
        {"filled", true, kUnit, true, "loaded"},
        {"no fill", true, kUnit, false, "failed to load: No ad today."},
        {"bad id", true, "ca-app-pub-1/2", true, "failed to load: Invalid ad unit id"},
        {"not initialised", false, kUnit, true, "failed to load: The ad network is not initia"},
    };
    for (const Case& c : cases) {
        AdNetworkBehaviour b = Quick();
        b.fill = c.fill;
        b.loadError = "No ad today.";
        AdNetwork ads(b);
        if (c.initialise) {
            ads.Initialize({});
        }
        EventLog log;
        auto ad = ads.CreateRewarded(c.unit);
        Subscribe(*ad, log);
        ad->LoadAd(AdRequest{});
        // Even a load that is bound to fail, through a bad id or a missing initialisation, first
        // enters Loading and reports its failure only after the full latency.
        EXPECT_EQ(ad->State(), AdState::Loading) << c.name;
        ads.AdvanceTo(0.9);
        EXPECT_THAT(log.Take(), IsEmpty()) << c.name;
        ads.AdvanceTo(1.0);
        std::vector<std::string> lines = log.Take();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_THAT(lines[0], HasSubstr(c.expected)) << c.name;
        EXPECT_EQ(ad->IsLoaded(), std::string(c.expected) == "loaded") << c.name;
        EXPECT_FALSE(log.onMainThread) << c.name;
    }
}

// The clock stays at 0, so the handle is described while its load is still pending. The request
// must compare equal to the one passed in, and the size is not rounded to some standard format.
TEST(AdNetworkLoadTest, TheRequestIsKeptAsGivenForTheDump) {
    Network net;
    auto banner = net.ads.CreateBanner(kUnit, AdSize{333, 52}, AdPosition::Top);
    AdRequest request = AdRequestBuilder()
                            .AddExtra("max_ad_content_rating", "G")
                            .TagForChildDirectedTreatment(true)
                            .AddExtra("npa", "1")
                            .Build();
    banner->LoadAd(request);
    AdNetwork::Snapshot snapshot = net.ads.Describe();
    ASSERT_EQ(snapshot.handles.size(), 1u);
    EXPECT_EQ(snapshot.handles[0].request, request);
    EXPECT_EQ(snapshot.handles[0].kind, AdKind::Banner);
    EXPECT_EQ(snapshot.handles[0].size, (AdSize{333, 52}));
}

// A filled banner appears without a call to Show. Hide takes it off the screen but keeps its ad,
// so Show brings it back with no new load, while Destroy also removes the handle from the
// description.
TEST(AdNetworkBannerTest, AFilledBannerIsShownUntilHiddenAndGoneOnceDestroyed) {
    Network net;
    auto banner = net.ads.CreateBanner(kUnit, AdSize{360, 56}, AdPosition::Top);
    EXPECT_THAT(net.ads.ShownBanners(), IsEmpty());
    banner->LoadAd(AdRequest{});
    EXPECT_THAT(net.ads.ShownBanners(), IsEmpty()) << "not filled yet";
    net.ads.AdvanceTo(1.0);
    ASSERT_EQ(net.ads.ShownBanners().size(), 1u);
    EXPECT_EQ(net.ads.ShownBanners()[0].handle, banner->Id());
    banner->Hide();
    EXPECT_THAT(net.ads.ShownBanners(), IsEmpty());
    banner->Show();
    EXPECT_EQ(net.ads.ShownBanners().size(), 1u);
    banner->Destroy();
    EXPECT_THAT(net.ads.ShownBanners(), IsEmpty());
    EXPECT_THAT(net.ads.Describe().handles, IsEmpty());
}

TEST(AdNetworkBannerTest, TheAdaptiveSizeIsAStripOfFixedProportionWithinBounds) {
    AdNetwork ads;
    struct Case {
        int width;
        int height;
    };
    // The heights fit 50/320 of the width: 360 gives 56.25, so 56, and 411 gives 64.2, so 64. A
    // width of 200 would give 31.25 and is raised to 50; 1080 would give 168.75 and is held at 90.
    for (Case c : {Case{320, 50}, Case{360, 56}, Case{411, 64}, Case{200, 50}, Case{1080, 90}}) {
        EXPECT_EQ(ads.AnchoredAdaptiveBannerSize(c.width), (AdSize{c.width, c.height})) << c.width;
    }
}

TEST(AdNetworkShowTest, EachViewerEndsTheAdItsWay) {
    struct Case {
        AdViewer viewer;
        double closesAt;  // seconds after the show
        std::vector<std::string> events;
    };
    // The order of the events is part of the check: a full watch may report the reward before or
    // after the close, and closing early earns none. The early close comes at 2 s without the test
    // setting that time, so it relies on the default.
    const Case cases[] = {
        {AdViewer::Watches, 5.0, {"reward", "closed"}},
        {AdViewer::WatchesClosedFirst, 5.0, {"closed", "reward"}},
        {AdViewer::ClosesEarly, 2.0, {"closed"}},
    };
    for (const Case& c : cases) {
        AdNetworkBehaviour b = Quick();
        b.viewer = c.viewer;
        Network net(b);
        auto ad = net.LoadedRewarded();
        const double shownAt = net.ads.Now();
        ad->Show();
        // Show returns only after the opening event has been logged, yet the thread check at the
        // end still passes. The event therefore runs on the network's thread while the caller
        // waits.
        EXPECT_THAT(net.log.Take(), ElementsAre("opening")) << "at once, inside Show";
        EXPECT_EQ(ad->State(), AdState::Showing);
        EXPECT_FALSE(ad->IsLoaded());
        ASSERT_TRUE(net.ads.ShownFullScreen().has_value());
        EXPECT_EQ(net.ads.ShownFullScreen()->kind, AdKind::Rewarded);
        // Stops 0.01 s short of the end to show that nothing comes early. For the early close that
        // is 1.99 s into a 5 s ad, so 3.01 s are left.
        net.ads.AdvanceTo(shownAt + c.closesAt - 0.01);
        EXPECT_THAT(net.log.Take(), IsEmpty());
        EXPECT_NEAR(net.ads.ShownFullScreen()->secondsLeft, 5.0 - c.closesAt + 0.01, 1e-9);
        net.ads.AdvanceTo(shownAt + c.closesAt);
        EXPECT_EQ(net.log.Take(), c.events);
        EXPECT_FALSE(net.ads.ShownFullScreen().has_value());
        EXPECT_EQ(ad->State(), AdState::Closed);
        EXPECT_FALSE(net.log.onMainThread);
    }
}

// The end of the countdown only makes the ad closable; it stays up, here for 60 s, until
// PressClose. That call returns true when it closes an ad, and the reward is given at that moment,
// not when the countdown ends.
TEST(AdNetworkShowTest, WithAPlayerTheCloseButtonWorksOnceTheCountdownIsOver) {
    AdNetworkBehaviour b = Quick();
    b.viewer = AdViewer::Player;
    Network net(b);
    auto ad = net.LoadedRewarded();
    const double shownAt = net.ads.Now();
    ad->Show();
    net.log.Take();
    EXPECT_FALSE(net.ads.ShownFullScreen()->closable);
    EXPECT_FALSE(net.ads.PressClose()) << "a press during the countdown does nothing";
    net.ads.AdvanceTo(shownAt + 60.0);
    EXPECT_THAT(net.log.Take(), IsEmpty()) << "nobody closes it";
    EXPECT_TRUE(net.ads.ShownFullScreen()->closable);
    EXPECT_TRUE(net.ads.PressClose());
    EXPECT_THAT(net.log.Take(), ElementsAre("reward", "closed"));
    EXPECT_FALSE(net.ads.PressClose());
    EXPECT_FALSE(net.ads.ShownFullScreen().has_value());
}

// In each case the failure is logged before Show returns and without an opening event, as the log
// must hold exactly one line.
TEST(AdNetworkShowTest, AShowThatCannotHappenFailsAtOnceWithItsReason) {
    {
        // The load itself succeeds; the configured error strikes only at the show and leaves the
        // ad in FailedToShow.
        AdNetworkBehaviour b = Quick();
        b.showError = "The video could not be played.";
        Network net(b);
        auto ad = net.LoadedRewarded();
        ad->Show();
        EXPECT_THAT(net.log.Take(), ElementsAre("failed to show: The video could not be played."));
        EXPECT_FALSE(net.ads.ShownFullScreen().has_value());
        EXPECT_EQ(ad->State(), AdState::FailedToShow);
    }
    {
        // LoadAd is never called here, so there is nothing to show.
        Network net;
        auto ad = net.ads.CreateRewarded(kUnit);
        Subscribe(*ad, net.log);
        ad->Show();
        EXPECT_THAT(net.log.Take(),
                    ElementsAre("failed to show: The ad is not ready to be shown."));
    }
    {
        Network net;
        auto first = net.LoadedRewarded();
        auto second = net.LoadedRewarded();
        first->Show();
        net.log.Take();
        second->Show();
        EXPECT_THAT(net.log.Take(), ElementsAre("failed to show: Another ad is being shown."));
        // The refused second show leaves the first ad on the screen.
        EXPECT_EQ(net.ads.ShownFullScreen()->handle, first->Id());
    }
}

TEST(AdNetworkShowTest, AnInterstitialReportsOnlyThatItWasClosed) {
    Network net;
    auto ad = net.ads.CreateInterstitial(kUnit);
    int closed = 0;
    ad->OnAdClosed([&] { ++closed; });
    ad->LoadAd(AdRequest{});
    net.ads.AdvanceTo(1.0);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_EQ(net.ads.ShownFullScreen()->kind, AdKind::Interstitial);
    // Loaded and shown at 1.0, the ad runs for 5 s and closes by itself at 6.0, since the default
    // viewer needs no press.
    net.ads.AdvanceTo(6.0);
    EXPECT_EQ(closed, 1);
}

TEST(AdNetworkHandleTest, ADestroyedHandleGetsNoMoreEventsAndAReleasedOneStillDoes) {
    Network net;
    auto destroyed = net.ads.CreateRewarded(kUnit);
    Subscribe(*destroyed, net.log);
    destroyed->LoadAd(AdRequest{});
    // Destroyed while the load is pending, so the answer due at 1.0 must not reach the log.
    destroyed->Destroy();
    net.ads.AdvanceTo(1.0);
    EXPECT_THAT(net.log.Take(), IsEmpty());

    auto released = net.ads.CreateRewarded(kUnit);
    Subscribe(*released, net.log);
    released->LoadAd(AdRequest{});
    // Dropping the last reference in the test is not the same as Destroy: the load asked for at
    // 1.0 still reports at 2.0 through the callbacks set earlier.
    released.reset();
    net.ads.AdvanceTo(2.0);
    EXPECT_THAT(net.log.Take(), ElementsAre("loaded"));
}

// The log these callbacks refer to dies with the network, so none of the calls may raise an event.
// The handle keeps the last state it had, and even Destroy does not change it.
TEST(AdNetworkHandleTest, CallsOnAHandleWhoseNetworkIsGoneDoNothing) {
    std::shared_ptr<RewardedAd> ad;
    {
        Network net;
        ad = net.LoadedRewarded();
    }
    ad->Show();
    ad->LoadAd(AdRequest{});
    ad->Destroy();
    EXPECT_EQ(ad->State(), AdState::Loaded);
}

TEST(AdNetworkWorldTest, AttachedItDeliversAtTheStartOfTheFrameThatReachesTheTime) {
    platform::World world(std::make_unique<platform::FixedTimeSource>(0.25));
    AdNetworkBehaviour b = Quick();
    b.initializeDelay = 1.0;
    AdNetwork ads(b);
    // Attached before Initialize; from here the world's frames move the network's clock and no
    // AdvanceTo is needed.
    ads.DeliverAtFrameStart(world);
    std::vector<uint64_t> completedInFrame;
    ads.Initialize([&](const platform::InitializationStatus&) {
        // Posted from the network's thread, drained in the same frame.
        world.GetMainThreadQueue().Post(
            [&] { completedInFrame.push_back(world.Time().frameCount); });
    });
    // Four frames of 0.25 s reach the 1 s delay. The two further steps would show a late or
    // repeated completion, as the list must hold frame 4 alone.
    for (int i = 0; i < 6; ++i) {
        world.Step();
    }
    EXPECT_THAT(completedInFrame, ElementsAre(4u)) << "real time reaches 1 s in frame 4";
}

TEST(AdNetworkFreeRunningTest, ALoadAndAWatchedVideoCallBackFromItsThreadWithoutAnyClockMove) {
    AdNetworkBehaviour behaviour = Quick();
    behaviour.initializeDelay = 0.02;
    behaviour.loadLatency = 0.05;
    behaviour.adSeconds = 0.1;
    AdNetwork ads(behaviour, platform::CallbackTiming::FreeRunning);
    EventLog log;
    // Polls every millisecond for at most 5 s, so a callback that never comes fails the test
    // rather than hanging it. The condition is evaluated once more at the end, so one met just at
    // the limit still counts.
    auto waitFor = [](auto done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ads.Initialize({});
    ASSERT_TRUE(waitFor([&] { return ads.IsInitialized(); }));
    auto ad = ads.CreateRewarded(kUnit);
    Subscribe(*ad, log);
    ad->LoadAd(AdRequest{});
    ASSERT_TRUE(waitFor([&] { return ad->IsLoaded(); }));
    ad->Show();
    ASSERT_TRUE(waitFor([&] {
        // The network's thread may be adding a line at this moment, so the size is read under the
        // lock. The lock ends with the lambda, before Take needs the same mutex.
        std::lock_guard lock(log.mutex);
        return log.lines.size() == 4;
    }));
    EXPECT_THAT(log.Take(), ElementsAre("loaded", "opening", "reward", "closed"));
    // Locked only after Take has returned: std::mutex is not recursive, so holding it across that
    // call would be undefined behaviour.
    std::lock_guard lock(log.mutex);
    EXPECT_FALSE(log.onMainThread);
}

}  // namespace
