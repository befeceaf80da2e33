// The unlock of a locked item: the dialog, the reward wait with the rewarded ads of the
// simulated network, the unlock and the hiding of the overlay two seconds later.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "../ads/AdsFixture.h"
#include "ads/CarefulAdmobIniter.h"
#include "ads/CarefulRewardAdmobAds.h"
#include "locks/LoadingReward.h"
#include "locks/Locking.h"
#include "platform/anim/Animator.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

using game::CarefulAdmobIniter;
using game::CarefulRewardAdmobAds;
using game::LoadingReward;
using game::Locking;
using game::testing::AdsGame;
using game::testing::TestBehaviour;
using platform::GameObject;
using platform::Ref;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The dress-up screen's lock parts, built by hand: the controller and the reward wait on
// "Canvas", the unlock dialog (also the wait's dialog) with its two buttons, a progress bar,
// and two lock overlays.
struct Locks : AdsGame {
    // The defaults give a network that initializes without delay and reports on the game's clock,
    // so the tests can count frames. One frame lasts 0.25 s: 4 frames are one second and 8 are
    // two.
    explicit Locks(platform::AdNetworkBehaviour behaviour = Instant(), bool withRewardedAds = true,
                   platform::CallbackTiming timing = platform::CallbackTiming::Clocked)
        : AdsGame(std::move(behaviour), platform::DevicePlatform::Android, {}, timing) {
        platform::World& w = World();
        GameObject& canvas = w.CreateObject("Canvas");
        dialog = &w.CreateObject("DialogUnlock", &canvas);
        dialog->AddComponent<platform::Animator>();
        yes = &w.CreateObject("Yes", dialog).AddComponent<platform::Button>();
        no = &w.CreateObject("No", dialog).AddComponent<platform::Button>();
        bar = &w.CreateObject("Bar", dialog).AddComponent<platform::Image>();
        // Both overlays get the same parts; the loop walks over the addresses of the members, and
        // the address decides the name. The name matters because it becomes part of the stored
        // key.
        for (GameObject** lock : {&lock3, &lock1}) {
            *lock = &w.CreateObject(lock == &lock3 ? "Lock3" : "Lock1", &canvas);
            (*lock)->AddComponent<platform::Button>();
            (*lock)->AddComponent<platform::Animator>();
        }
        locks = &canvas.AddComponent<Locking>();
        locks->dialogUnlock = Ref<GameObject>(dialog);
        wait = &canvas.AddComponent<LoadingReward>();
        // The controller and the wait share one dialog, so either can hide it: the controller on a
        // refusal or an unlock, the wait when it ends.
        wait->dialog = Ref<GameObject>(dialog);
        wait->btnYes = Ref<platform::Button>(yes);
        wait->btnNo = Ref<platform::Button>(no);
        wait->fillLoading = Ref<GameObject>(&bar->GetGameObject());
        Add<CarefulAdmobIniter>("Ads");
        // Leaving this out gives a game in which no rewarded ads exist at all, unlike a network
        // that has no video to give.
        if (withRewardedAds) {
            Add<CarefulRewardAdmobAds>("Rewarded");
        }
        // Each test therefore starts after frame 1, and frame counts in helpers add to it.
        Step();  // the first frame: the dialog is hidden
    }
    static platform::AdNetworkBehaviour Instant() {
        auto b = TestBehaviour();
        b.initializeDelay = 0.0;
        return b;
    }
    // An absent key reads as 0, the same as locked, so a check for 0 doesn't tell whether the key
    // was ever written.
    int Key(const char* key) { return Settings().GetInt(key, 0); }
    bool LockPressable(GameObject* lock) {
        return lock->GetComponent<platform::Button>()->IsInteractable();
    }

    GameObject* dialog = nullptr;
    platform::Button* yes = nullptr;
    platform::Button* no = nullptr;
    platform::Image* bar = nullptr;
    GameObject* lock3 = nullptr;
    GameObject* lock1 = nullptr;
    Locking* locks = nullptr;
    LoadingReward* wait = nullptr;
};

TEST(UnlockFlowTest, TheFirstFrameHidesTheDialogAndTheUnlockObjectsByTheirStoredValue) {
    struct Case {
        const char* name;
        // An empty optional means the key is never written, which is a different case from a
        // stored 0.
        std::optional<int> stored;
        bool shown;
    };
    // Only the value 1 hides the object; a stored 2 counts as not unlocked, so the test is for
    // equality with 1 and not for any non-zero value.
    const Case cases[] = {{"absent", {}, true}, {"0", 0, true}, {"2", 2, true}, {"1", 1, false}};
    for (const Case& c : cases) {
        AdsGame game;
        if (c.stored) {
            // The value is stored before the first frame, in which the controller reads it. The
            // key is the object's own name, here StarBadge.
            game.Settings().SetInt("StarBadge", *c.stored);
        }
        GameObject& canvas = game.World().CreateObject("Canvas");
        GameObject& dialog = game.World().CreateObject("DialogUnlock", &canvas);
        GameObject& badge = game.World().CreateObject("StarBadge", &canvas);
        auto& locks = canvas.AddComponent<Locking>();
        locks.dialogUnlock = Ref<GameObject>(&dialog);
        locks.unlock = {Ref<GameObject>(&badge)};
        game.Step();
        EXPECT_FALSE(dialog.IsActiveSelf()) << c.name;
        EXPECT_EQ(badge.IsActiveSelf(), c.shown) << c.name;
    }
}

TEST(UnlockFlowTest,
     TheOverlayGoesInTheFirstFrameTwoSecondsAfterTheUnlockAndTakesNoPressMeanwhile) {
    Locks game;
    // The key is the overlay's name, then "index_group", then this number: Lock3 in group 5 gives
    // Lock3index_group5, and the same overlay in group 2 has a key of its own.
    game.locks->index_group = 5;
    game.locks->BtnLock(Ref<GameObject>(game.lock3));
    EXPECT_TRUE(game.dialog->IsActiveSelf());
    game.locks->UnLockObject();
    EXPECT_EQ(game.Key("Lock3index_group5"), 1);
    EXPECT_EQ(game.Key("Lock3index_group2"), 0);
    EXPECT_FALSE(game.dialog->IsActiveSelf());
    // The key and the exit animation are set at once; only the hiding of the overlay waits.
    EXPECT_TRUE(game.lock3->GetComponent<platform::Animator>()->GetBool("StarExit"));
    // Frames 1 to 7 reach 1.75 s: the overlay is still there but takes no press, so the item can't
    // be asked for again while it leaves.
    for (int frame = 1; frame < 8; ++frame) {
        game.Step();
        EXPECT_TRUE(game.lock3->IsActiveSelf()) << frame;
        EXPECT_FALSE(game.LockPressable(game.lock3)) << frame;
    }
    game.Step();  // 2 s
    EXPECT_FALSE(game.lock3->IsActiveSelf());
    EXPECT_TRUE(game.lock1->IsActiveSelf());
}

TEST(UnlockFlowTest, NoThanksHidesTheDialogAndLeavesTheKeyAlone) {
    Locks game;
    game.locks->BtnLock(Ref<GameObject>(game.lock3));
    game.locks->BtnNoReward();
    EXPECT_FALSE(game.dialog->IsActiveSelf());
    // The refusal keeps the pressed overlay as the current one; it only closes the dialog.
    EXPECT_EQ(game.locks->current_Lock.Get(), game.lock3);
    EXPECT_EQ(game.Key("Lock3index_group0"), 0);
    // 20 frames are 5 s, well past the two seconds after which an unlock would have hidden the
    // overlay.
    game.Step(20);
    EXPECT_TRUE(game.lock3->IsActiveSelf());
}

TEST(UnlockFlowTest, TheOverlayPressedLastIsTheOneUnlocked) {
    Locks game;
    game.locks->BtnLock(Ref<GameObject>(game.lock3));
    // The second press replaces the first, so the unlock, the key and the hiding all go to Lock1,
    // and Lock3 stays pressable.
    game.locks->BtnLock(Ref<GameObject>(game.lock1));
    game.locks->UnLockObject();
    EXPECT_EQ(game.Key("Lock1index_group0"), 1);
    EXPECT_EQ(game.Key("Lock3index_group0"), 0);
    EXPECT_TRUE(game.LockPressable(game.lock3));
    game.Step(8);
    EXPECT_FALSE(game.lock1->IsActiveSelf());
    EXPECT_TRUE(game.lock3->IsActiveSelf());
}

TEST(UnlockFlowTest, ATabChangeDuringTheTwoSecondsLeavesTheOverlayToThePanel) {
    Locks game;
    game.locks->index_group = 5;
    game.locks->BtnLock(Ref<GameObject>(game.lock3));
    game.locks->UnLockObject();
    // 3 frames before the tab change and 5 after it make 8, so the two seconds end exactly here.
    // The group is then 2 and not the 5 of the unlock, and the overlay is left alone because it
    // now covers another item.
    game.Step(3);
    game.locks->index_group = 2;  // another tab, whose item under Lock3 is locked
    game.Step(5);
    EXPECT_TRUE(game.lock3->IsActiveSelf());
    EXPECT_EQ(game.Key("Lock3index_group5"), 1) << "the unlock itself is kept";
}

TEST(UnlockFlowTest, UnlockingWithNoOverlayPressedIsOneErrorLineAndChangesNothing) {
    Locks game;
    // Lines logged during set-up are dropped, so the exact list below holds just those of the two
    // calls.
    game.log.Clear();
    game.locks->UnLockObject();
    game.locks->DisableLock();
    EXPECT_THAT(game.log.Errors(),
                ::testing::ElementsAre(HasSubstr("Locking.UnLockObject: no lock overlay"),
                                       HasSubstr("Locking.DisableLock: no lock overlay")));
    // No delayed hiding may have been started, as there is no overlay for it to act on.
    EXPECT_FALSE(game.locks->cor.IsRunning());
    game.Step(10);
    EXPECT_TRUE(game.lock3->IsActiveSelf());
}

// The rewarded video is requested in frame 3 (0.75 s); `latency` later it is ready.
platform::AdNetworkBehaviour ReadyAfter(double latency) {
    auto b = Locks::Instant();
    // Latency counts from the request, not from the press; with 0.0 the video is ready when the
    // button is pressed.
    b.loadLatency = latency;
    return b;
}

// Presses the lock and the watch-video button right after the video was requested.
void PressLockAndWatch(Locks& game) {
    // The constructor has stepped frame 1, so these two end in frame 3, where the video is
    // requested.
    game.Step(2);
    // Checks that the request was made, not that a video has arrived; it holds for a network
    // without fill too.
    ASSERT_TRUE(CarefulRewardAdmobAds::instance->rewardedAd);
    game.locks->BtnLock(Ref<GameObject>(game.lock3));
    game.locks->BtnReward();
    // While the wait runs both buttons are off, so the dialog can't start a second wait or be
    // refused halfway.
    EXPECT_FALSE(game.yes->interactable);
    EXPECT_FALSE(game.no->interactable);
    EXPECT_TRUE(game.dialog->GetComponent<platform::Animator>()->GetBool("inDownload"));
}

TEST(UnlockFlowTest, AVideoReadyAtThePressIsShownAtTheFirstCheckAndItsRewardUnlocks) {
    Locks game(ReadyAfter(0.0));
    PressLockAndWatch(game);
    // The wait looks for a video once a second. 3 frames are 0.75 s, so even a video that is ready
    // isn't shown yet; the next frame brings the first check.
    game.Step(3);
    EXPECT_FALSE(game.Network().ShownFullScreen().has_value());
    game.Step();  // 1 s
    ASSERT_TRUE(game.Network().ShownFullScreen().has_value());
    // Showing the video ends the wait: dialog hidden, buttons on, bar back to 0. The item stays
    // locked until the reward comes.
    EXPECT_FALSE(game.dialog->IsActiveSelf());
    EXPECT_TRUE(game.yes->interactable);
    EXPECT_EQ(game.bar->GetFillAmount(), 0.0f);
    EXPECT_EQ(game.Key("Lock3index_group0"), 0);
    game.Step(8);  // the 2 s video watched to the end
    EXPECT_EQ(game.Key("Lock3index_group0"), 1);
    // The two seconds of the overlay start at the reward, so 8 more frames are needed after the
    // video.
    game.Step(8);
    EXPECT_FALSE(game.lock3->IsActiveSelf());
}

TEST(UnlockFlowTest, AVideoReadyFourAndAHalfSecondsAfterThePressIsShownAtTheFiveSecondCheck) {
    Locks game(ReadyAfter(4.5));
    PressLockAndWatch(game);
    // 19 frames are 4.75 s. The video has been ready since 4.5 s, but the last check was at 4 s,
    // which also left the bar at 4 tenths.
    game.Step(19);  // 4.75 s
    EXPECT_FALSE(game.Network().ShownFullScreen().has_value());
    EXPECT_NEAR(game.bar->GetFillAmount(), 0.4f, 1e-6);
    game.Step();  // 5 s
    EXPECT_TRUE(game.Network().ShownFullScreen().has_value());
}

TEST(UnlockFlowTest, ClosingTheVideoEarlyLeavesTheItemLockedAndTheOverlayPressable) {
    auto behaviour = ReadyAfter(0.0);
    behaviour.viewer = platform::AdViewer::ClosesEarly;
    Locks game(behaviour);
    PressLockAndWatch(game);
    // 4 frames bring the first check, which shows the video; 8 more are as long as the whole
    // video, so a reward would have come by now.
    game.Step(4 + 8);
    EXPECT_FALSE(game.Network().ShownFullScreen().has_value());
    EXPECT_EQ(game.Key("Lock3index_group0"), 0);
    EXPECT_TRUE(game.lock3->IsActiveSelf());
    EXPECT_TRUE(game.LockPressable(game.lock3));
}

TEST(UnlockFlowTest, AnEndedWaitHidesTheDialogUnlocksNothingAndShowsNoVideoLater) {
    Locks game(ReadyAfter(0.0));
    PressLockAndWatch(game);
    // 0.5 s is before the first check, so the wait ends with a ready video that was never shown.
    game.Step(2);
    game.wait->EndWait();
    EXPECT_FALSE(game.dialog->IsActiveSelf());
    EXPECT_TRUE(game.yes->interactable);
    EXPECT_FALSE(game.dialog->GetComponent<platform::Animator>()->GetBool("inDownload"));
    EXPECT_EQ(game.bar->GetFillAmount(), 0.0f);
    // 48 frames are 12 s, so neither the check at 1 s nor the unlock at 10 s may still come from
    // the ended wait.
    game.Step(4 * 12);  // past the first check and the time-out
    EXPECT_FALSE(game.Network().ShownFullScreen().has_value());
    EXPECT_EQ(game.Key("Lock3index_group0"), 0);
    game.wait->EndWait();  // with no wait under way: nothing to end
    EXPECT_FALSE(game.dialog->IsActiveSelf());
}

TEST(UnlockFlowTest, AWatchedVideoUnlocksWithAFreeRunningNetwork) {
    auto behaviour = ReadyAfter(0.0);
    // The network now runs in real time and not by frames, so the delays are short and the test
    // waits for results with StepUntilReal instead of counting frames.
    behaviour.initializeDelay = 0.02;
    behaviour.loadLatency = 0.03;
    behaviour.adSeconds = 0.1;
    Locks game(behaviour, true, platform::CallbackTiming::FreeRunning);
    ASSERT_TRUE(
        game.StepUntilReal([] { return CarefulRewardAdmobAds::instance->IsReadyToShow(); }));
    game.locks->BtnLock(Ref<GameObject>(game.lock3));
    game.locks->BtnReward();
    EXPECT_TRUE(game.StepUntilReal([&] { return game.Key("Lock3index_group0") == 1; }));
    EXPECT_FALSE(game.dialog->IsActiveSelf());
}

TEST(UnlockFlowTest, WithoutAVideoTheItemIsUnlockedAtTheTenSecondCheck) {
    auto behaviour = Locks::Instant();
    // The network answers requests without a video, so each check finds nothing and the wait runs
    // to its end, where the item is unlocked all the same.
    behaviour.fill = false;
    Locks game(behaviour);
    PressLockAndWatch(game);
    // 36 frames are 9 s, and each check without a video adds a tenth to the bar: 9 checks give
    // 0.9.
    game.Step(36);  // the ninth check
    EXPECT_NEAR(game.bar->GetFillAmount(), 0.9f, 1e-6);
    EXPECT_EQ(game.Key("Lock3index_group0"), 0);
    // 39 frames are 9.75 s; the unlock belongs to the tenth check and not to the bar nearing its
    // end.
    game.Step(3);
    EXPECT_EQ(game.Key("Lock3index_group0"), 0);
    game.Step();  // 10 s
    EXPECT_EQ(game.Key("Lock3index_group0"), 1);
    EXPECT_FALSE(game.dialog->IsActiveSelf());
    EXPECT_TRUE(game.yes->interactable);
    EXPECT_TRUE(game.no->interactable);
    EXPECT_EQ(game.bar->GetFillAmount(), 0.0f);
    EXPECT_FALSE(game.dialog->GetComponent<platform::Animator>()->GetBool("inDownload"));
}

TEST(UnlockFlowTest, WithoutRewardedAdsTheWaitSaysSoOnceAndStillUnlocksAtTheTimeOut) {
    Locks game(Locks::Instant(), /*withRewardedAds=*/false);
    game.log.Clear();
    // PressLockAndWatch can't be used here, since it reads the rewarded ads instance that this
    // game lacks.
    game.locks->BtnLock(Ref<GameObject>(game.lock3));
    game.locks->BtnReward();
    game.Step(40);
    EXPECT_EQ(game.Key("Lock3index_group0"), 1);
    // Ten checks pass in these 40 frames, yet the missing ads are reported once and not at each
    // check.
    EXPECT_THAT(game.log.Errors(), ::testing::ElementsAre(HasSubstr("no rewarded ads")));
}

TEST(UnlockFlowTest, WithoutALockControllerTheTimeOutSaysSoAndChangesNothing) {
    AdsGame game(Locks::Instant());
    GameObject& holder = game.World().CreateObject("NotTheCanvas");
    GameObject& dialog = game.World().CreateObject("Dialog", &holder);
    // There is no Locking component in this world. The buttons and the bar stay unset as well, and
    // the wait must still reach its time-out.
    auto& wait = holder.AddComponent<LoadingReward>();
    wait.dialog = Ref<GameObject>(&dialog);
    game.Step();
    game.log.Clear();
    // Started directly, because BtnReward belongs to the controller that is absent here.
    wait.LoadingON();
    game.Step(40);
    // Contains allows other errors beside this one, as the game has no rewarded ads to report
    // either.
    EXPECT_THAT(game.log.Errors(), ::testing::Contains(HasSubstr("no item-lock controller")));
    EXPECT_FALSE(dialog.IsActiveSelf());
}

}  // namespace
