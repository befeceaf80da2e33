/*
 * Simulates an ad service in process: loads, shows and closes ads by scheduling callbacks on a
 * CallbackThread at times set by AdNetworkBehaviour. A public handle pairs a weak pointer to the
 * shared core with a strong pointer to its own record, so calls that need the core go through a
 * lock and plain queries read the record directly. The core checks each request on the main
 * thread, moves the record's state, then schedules an event, and that event later sets the
 * resulting state and runs the handlers on the network's thread. An ad loads before it can show,
 * and loading needs a completed Initialize.
 */
#include "platform/services/AdNetwork.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/core/World.h"
#include "platform/services/AdUnitId.h"
#include "platform/services/CallbackThread.h"

namespace platform {

namespace detail {

// One handle's state. `state` is written on the network's thread and read on the main thread;
// the handler lists are guarded by the core's mutex; the rest is the main thread's.
struct AdRecord {
    int id = 0;
    AdKind kind = AdKind::Banner;
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    std::atomic<AdState> state{AdState::NotLoaded};

    // Kept apart from `state`, so a banner hidden before its load finishes stays hidden once it is
    // filled.
    bool hidden = false;
    // Empty until the first load; a retry after a failure overwrites it.
    std::optional<AdRequest> request;
    // While true, PressClose refuses, so one showing cannot be closed twice.
    bool outcomeScheduled = false;  // the shown ad's close is on its way

    std::vector<std::function<void()>> onLoaded;
    std::vector<std::function<void(const std::string&)>> onFailedToLoad;
    std::vector<std::function<void()>> onOpening;
    std::vector<std::function<void(const std::string&)>> onFailedToShow;
    std::vector<std::function<void()>> onClosed;
    std::vector<std::function<void(const AdReward&)>> onEarnedReward;
};

// Fire maps each value to one handler list. Opening and EarnedReward leave the record's state
// alone; the other four also store a new state.
enum class Event { Loaded, FailedToLoad, Opening, FailedToShow, Closed, EarnedReward };

// The state behind one AdNetwork and its handles. Scheduled callbacks hold a plain `this`, which
// is why they must not outlive the core, while they hold their record by shared_ptr, so a handle
// the game has let go still gets its pending events.
struct AdNetworkCore {
    explicit AdNetworkCore(CallbackTiming timing) : thread(timing) {}

    // Main thread.
    AdNetworkBehaviour behaviour;
    bool mediationPartnerStarted = false;
    bool initializationRequested = false;
    // Weak, so that listing a record does not keep it alive: the handle, a pending callback or
    // `showing` does that. Creation order is kept.
    std::vector<std::weak_ptr<AdRecord>> records;
    int nextId = 1;
    std::shared_ptr<AdRecord> showing;  // while its state reads Showing
    // On the clock of Now(); meaningful only while an ad is up, as Show sets it anew each time.
    double showEndsAt = 0.0;

    // Both threads.
    std::atomic<bool> initialized{false};
    // Guards the handler lists of every record, since the main thread adds to them while the
    // network's thread copies them.
    std::mutex handlersMutex;

    CallbackThread thread;  // last: stopped first, before what its callbacks use goes

    double Now() const { return thread.Now(); }

    // Delivers `event` of `record` on the network's thread `delay` seconds from now; at once,
    // inside this call, for a delay of 0.
    void Deliver(std::shared_ptr<AdRecord> record, Event event, double delay,
                 std::string message = {}) {
        // The callback owns the record and the message, so both last until it runs, even if the
        // caller drops its handle first.
        thread.Schedule(Now() + delay,
                        [this, record = std::move(record), event, message = std::move(message)] {
                            Fire(*record, event, message);
                        });
        // Without this, an event with no delay would wait for the clock's next advance instead of
        // arriving before the caller gets control back.
        if (delay <= 0.0) {
            thread.RunDueNow();
        }
    }

    // On the network's thread.
    void Fire(AdRecord& record, Event event, const std::string& message) {
        // Events scheduled before Destroy still come due; they end here, without touching the
        // state or calling a handler. No other state stops an event, so a reward can still be paid
        // after the close.
        if (record.state.load() == AdState::Destroyed) {
            return;
        }
        // Where the state changes, it is stored before the handlers run, so a handler that asks
        // the handle for its state sees the new one.
        switch (event) {
            case Event::Loaded:
                record.state.store(AdState::Loaded);
                Call(record.onLoaded);
                break;
            case Event::FailedToLoad:
                record.state.store(AdState::FailedToLoad);
                Call(record.onFailedToLoad, message);
                break;
            case Event::Opening:
                Call(record.onOpening);
                break;
            case Event::FailedToShow:
                record.state.store(AdState::FailedToShow);
                Call(record.onFailedToShow, message);
                break;
            case Event::Closed:
                record.state.store(AdState::Closed);
                Call(record.onClosed);
                break;
            case Event::EarnedReward:
                Call(record.onEarnedReward, AdReward{"coins", 1.0});
                break;
        }
    }

    // A copy of the list, called unlocked: a handler may subscribe more.
    template <typename Handler, typename... Args>
    void Call(const std::vector<Handler>& handlers, const Args&... args) {
        std::vector<Handler> copy;
        {
            // The lock covers the copy alone. Holding it during the calls would make a handler
            // that subscribes lock the same non-recursive mutex again on its own thread. A handler
            // added meanwhile is first called for the next event.
            std::lock_guard lock(handlersMutex);
            copy = handlers;
        }
        for (const Handler& handler : copy) {
            handler(args...);
        }
    }

    // Empty handlers are dropped here, so Call can invoke each entry without testing it; calling
    // an empty std::function throws.
    template <typename Handler>
    void Subscribe(std::vector<Handler>& handlers, Handler handler) {
        if (handler) {
            std::lock_guard lock(handlersMutex);
            handlers.push_back(std::move(handler));
        }
    }

    std::shared_ptr<AdRecord> NewRecord(AdKind kind, std::string adUnitId) {
        // Records nobody holds any more are swept out on each creation, which keeps the list from
        // growing with every ad the game has ever made.
        std::erase_if(records, [](const std::weak_ptr<AdRecord>& r) { return r.expired(); });
        auto record = std::make_shared<AdRecord>();
        record->id = nextId++;
        record->kind = kind;
        record->adUnitId = std::move(adUnitId);
        records.push_back(record);
        return record;
    }

    // Decides the outcome now and delivers it after loadLatency, so a change of behaviour or a
    // finished initialisation in between does not alter a load already under way.
    void Load(const std::shared_ptr<AdRecord>& record, const AdRequest& request) {
        AdState state = record->state.load();
        if (state != AdState::NotLoaded && state != AdState::FailedToLoad) {
            return;  // a handle loads once; a failed one may try again
        }
        record->request = request;
        // Must come before Deliver: with a latency of 0 the result is stored inside that call, and
        // a later write of Loading would overwrite it.
        record->state.store(AdState::Loading);
        // An empty `problem` means the load succeeds. The checks run in order and the first
        // message found is kept, so a malformed id is reported even when the network is not
        // initialised either.
        std::string problem = AdUnitIdProblem(record->adUnitId);
        if (problem.empty() && !initialized.load()) {
            problem =
                "The ad network is not initialised: call Initialize and wait for its completion "
                "before loading ads";
        }
        if (problem.empty() && !behaviour.fill) {
            problem = behaviour.loadError;
        }
        if (problem.empty()) {
            Deliver(record, Event::Loaded, behaviour.loadLatency);
        } else {
            Deliver(record, Event::FailedToLoad, behaviour.loadLatency, std::move(problem));
        }
    }

    // Refusals are reported through the FailedToShow event within this call, not by a return
    // value. That event also moves the handle to FailedToShow, a state from which Load does not
    // start again.
    void Show(const std::shared_ptr<AdRecord>& record) {
        if (record->state.load() != AdState::Loaded) {
            Deliver(record, Event::FailedToShow, 0.0, "The ad is not ready to be shown.");
            return;
        }
        // The state is tested as well as the pointer because `showing` may still point to an ad
        // that has closed since.
        if (showing && showing->state.load() == AdState::Showing) {
            Deliver(record, Event::FailedToShow, 0.0, "Another ad is being shown.");
            return;
        }
        if (behaviour.showError) {
            Deliver(record, Event::FailedToShow, 0.0, *behaviour.showError);
            return;
        }
        // State, slot and countdown are all set before Opening is delivered, so that its handlers
        // find the ad already showing. With adSeconds 5 and a clock at 10, the countdown ends at
        // 15.
        record->state.store(AdState::Showing);
        showing = record;
        showEndsAt = Now() + behaviour.adSeconds;
        record->outcomeScheduled = false;
        Deliver(record, Event::Opening, 0.0);
        switch (behaviour.viewer) {
            case AdViewer::Watches:
                ScheduleClose(record, behaviour.adSeconds, /*rewardFirst=*/true);
                break;
            case AdViewer::WatchesClosedFirst:
                ScheduleClose(record, behaviour.adSeconds, /*rewardFirst=*/false);
                break;
            case AdViewer::ClosesEarly:
                record->outcomeScheduled = true;
                // Closes without a reward, and no later than the ad's own end: closeEarlyAfter 30
                // with adSeconds 5 closes after 5 seconds.
                Deliver(record, Event::Closed,
                        std::min(behaviour.closeEarlyAfter, behaviour.adSeconds));
                break;
            // Nothing is scheduled, so the ad stays up until PressClose or Destroy.
            case AdViewer::Player:
                break;
        }
    }

    // The viewer closes the ad after `delay`; a rewarded ad watched to the end pays.
    void ScheduleClose(const std::shared_ptr<AdRecord>& record, double delay, bool rewardFirst) {
        record->outcomeScheduled = true;
        const bool pays = record->kind == AdKind::Rewarded;
        // Reward and close share the same delay, so the order of the Schedule calls expresses
        // which of them comes first. Kinds other than Rewarded get the close alone.
        if (pays && rewardFirst) {
            thread.Schedule(Now() + delay,
                            [this, record] { Fire(*record, Event::EarnedReward, {}); });
        }
        thread.Schedule(Now() + delay, [this, record] { Fire(*record, Event::Closed, {}); });
        if (pays && !rewardFirst) {
            thread.Schedule(Now() + delay,
                            [this, record] { Fire(*record, Event::EarnedReward, {}); });
        }
        // Runs after both are scheduled, so that an immediate close and its reward are delivered
        // together in this call.
        if (delay <= 0.0) {
            thread.RunDueNow();
        }
    }

    void Destroy(const std::shared_ptr<AdRecord>& record) {
        // Marks the record first, which silences its pending events, then frees the slot so that
        // another full-screen ad may show.
        record->state.store(AdState::Destroyed);
        if (showing == record) {
            showing.reset();
        }
    }

    // The full-screen ad that is up; forgets one that has been closed.
    AdRecord* Showing() {
        // Closing happens on the network's thread, but `showing` belongs to the main thread. Fire
        // therefore changes only the atomic state, and the pointer is cleared here at the next
        // query.
        if (showing && showing->state.load() != AdState::Showing) {
            showing.reset();
        }
        return showing.get();
    }
};

}  // namespace detail

using detail::AdNetworkCore;
using detail::AdRecord;

// ---- names ---------------------------------------------------------------------------------

std::string_view AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
    }
    // Reached only by a value that is none of the enumerators.
    return "banner";
}

std::string_view AdStateName(AdState state) {
    switch (state) {
        case AdState::NotLoaded:
            return "not loaded";
        case AdState::Loading:
            return "loading";
        case AdState::Loaded:
            return "loaded";
        case AdState::FailedToLoad:
            return "failed to load";
        case AdState::Showing:
            return "showing";
        case AdState::Closed:
            return "closed";
        case AdState::FailedToShow:
            return "failed to show";
        case AdState::Destroyed:
            return "destroyed";
    }
    return "not loaded";
}

// ---- handles -------------------------------------------------------------------------------

AdHandle::AdHandle(std::weak_ptr<AdNetworkCore> core, std::shared_ptr<AdRecord> record)
    : core_(std::move(core)), record_(std::move(record)) {}

AdHandle::~AdHandle() = default;

// Reads the record the handle itself owns, so it still answers after the network is gone.
int AdHandle::Id() const {
    return record_->id;
}
AdKind AdHandle::Kind() const {
    return record_->kind;
}
const std::string& AdHandle::AdUnitId() const {
    return record_->adUnitId;
}
// Atomic, as the network's thread may be storing a new state at this moment.
AdState AdHandle::State() const {
    return record_->state.load();
}

// The locked pointer keeps the core alive for the length of the call; once the network is gone the
// lock yields null and nothing happens.
void BannerView::LoadAd(const AdRequest& request) {
    if (auto core = core_.lock()) {
        core->Load(record_, request);
    }
}
// Only clears the flag: it starts no load and raises no event. An unfilled banner appears when its
// load succeeds, since ShownBanners checks both.
void BannerView::Show() {
    record_->hidden = false;
}
void BannerView::Hide() {
    record_->hidden = true;
}
void BannerView::Destroy() {
    if (auto core = core_.lock()) {
        core->Destroy(record_);
    }
}
AdSize BannerView::Size() const {
    return record_->size;
}
AdPosition BannerView::Position() const {
    return record_->position;
}

void InterstitialAd::OnAdClosed(std::function<void()> handler) {
    if (auto core = core_.lock()) {
        core->Subscribe(record_->onClosed, std::move(handler));
    }
}
void InterstitialAd::LoadAd(const AdRequest& request) {
    if (auto core = core_.lock()) {
        core->Load(record_, request);
    }
}
// True only between a successful load and the next Show or Destroy; an ad that was shown does not
// become loaded again.
bool InterstitialAd::IsLoaded() const {
    return record_->state.load() == AdState::Loaded;
}
void InterstitialAd::Show() {
    if (auto core = core_.lock()) {
        core->Show(record_);
    }
}
void InterstitialAd::Destroy() {
    if (auto core = core_.lock()) {
        core->Destroy(record_);
    }
}

// Past events are not replayed to new handlers. Subscribe before LoadAd, because with a
// loadLatency of 0 the event is delivered inside that call.
void RewardedAd::OnAdLoaded(std::function<void()> handler) {
    if (auto core = core_.lock()) {
        core->Subscribe(record_->onLoaded, std::move(handler));
    }
}
void RewardedAd::OnAdFailedToLoad(std::function<void(const std::string&)> handler) {
    if (auto core = core_.lock()) {
        core->Subscribe(record_->onFailedToLoad, std::move(handler));
    }
}
void RewardedAd::OnAdOpening(std::function<void()> handler) {
    if (auto core = core_.lock()) {
        core->Subscribe(record_->onOpening, std::move(handler));
    }
}
void RewardedAd::OnAdFailedToShow(std::function<void(const std::string&)> handler) {
    if (auto core = core_.lock()) {
        core->Subscribe(record_->onFailedToShow, std::move(handler));
    }
}
void RewardedAd::OnAdClosed(std::function<void()> handler) {
    if (auto core = core_.lock()) {
        core->Subscribe(record_->onClosed, std::move(handler));
    }
}
// Do not assume an order relative to OnAdClosed: under AdViewer::WatchesClosedFirst the reward is
// scheduled after the close.
void RewardedAd::OnUserEarnedReward(std::function<void(const AdReward&)> handler) {
    if (auto core = core_.lock()) {
        core->Subscribe(record_->onEarnedReward, std::move(handler));
    }
}
void RewardedAd::LoadAd(const AdRequest& request) {
    if (auto core = core_.lock()) {
        core->Load(record_, request);
    }
}
bool RewardedAd::IsLoaded() const {
    return record_->state.load() == AdState::Loaded;
}
void RewardedAd::Show() {
    if (auto core = core_.lock()) {
        core->Show(record_);
    }
}
void RewardedAd::Destroy() {
    if (auto core = core_.lock()) {
        core->Destroy(record_);
    }
}

// ---- the network ---------------------------------------------------------------------------

AdNetwork::AdNetwork(AdNetworkBehaviour behaviour, CallbackTiming timing)
    : core_(std::make_shared<AdNetworkCore>(timing)) {
    core_->behaviour = std::move(behaviour);
}

AdNetwork::~AdNetwork() {
    // The registered callback captures `this`, so it has to be removed before the members go. This
    // uses the world, which must still exist.
    if (world_ != nullptr) {
        world_->RemoveClockedService(clockedServiceId_);
    }
}

void AdNetwork::DeliverAtFrameStart(World& world) {
    PLATFORM_CHECK(world_ == nullptr, "an ad network serves one world");
    world_ = &world;
    clockedServiceId_ =
        world.AddClockedService([this](const FrameTime& time) { AdvanceTo(time.realTime); });
}

const AdNetworkBehaviour& AdNetwork::Behaviour() const {
    return core_->behaviour;
}

// Takes effect for later calls. Events already scheduled keep their times, and an ad that is up
// keeps its countdown.
void AdNetwork::SetBehaviour(AdNetworkBehaviour behaviour) {
    core_->behaviour = std::move(behaviour);
}

void AdNetwork::InitializeMediationPartner() {
    core_->mediationPartnerStarted = true;
}

void AdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    AdNetworkCore& core = *core_;
    core.initializationRequested = true;
    // The delay is optional; without one the network counts as requested but never initialised,
    // and every load fails.
    if (!core.behaviour.initializeDelay) {
        return;  // never completes
    }
    // The report is put together now, not on completion: a mediation partner started after this
    // call is missing from it.
    InitializationStatus status;
    status.adapters.emplace_back("network", true);
    if (core.mediationPartnerStarted) {
        status.adapters.emplace_back("mediation partner", true);
    }
    const double delay = *core.behaviour.initializeDelay;
    core.thread.Schedule(core.Now() + delay,
                         [&core, status = std::move(status), onComplete = std::move(onComplete)] {
                             // Set before the handler runs, so whoever learns of the completion
                             // from it already finds IsInitialized true.
                             core.initialized.store(true);
                             if (onComplete) {
                                 onComplete(status);
                             }
                         });
    if (delay <= 0.0) {
        core.thread.RunDueNow();
    }
}

bool AdNetwork::IsInitialized() const {
    return core_->initialized.load();
}

float AdNetwork::DeviceScale() const {
    return core_->behaviour.deviceScale;
}

AdSize AdNetwork::AnchoredAdaptiveBannerSize(int width) const {
    // Rounded to the nearest unit, then clamped: width 320 gives 50, 411 gives 64 (from 64.2), and
    // 600 gives 94, cut to 90.
    const int height = std::clamp(int(std::lround(width / 6.4)), 50, 90);
    return AdSize{width, height};
}

std::shared_ptr<BannerView> AdNetwork::CreateBanner(std::string adUnitId, AdSize size,
                                                    AdPosition position) {
    std::shared_ptr<AdRecord> record = core_->NewRecord(AdKind::Banner, std::move(adUnitId));
    record->size = size;
    record->position = position;
    // The constructor is not public, so std::make_shared could not reach it; this class can, as a
    // friend.
    return std::shared_ptr<BannerView>(new BannerView(core_, std::move(record)));
}

std::shared_ptr<InterstitialAd> AdNetwork::CreateInterstitial(std::string adUnitId) {
    return std::shared_ptr<InterstitialAd>(
        new InterstitialAd(core_, core_->NewRecord(AdKind::Interstitial, std::move(adUnitId))));
}

std::shared_ptr<RewardedAd> AdNetwork::CreateRewarded(std::string adUnitId) {
    return std::shared_ptr<RewardedAd>(
        new RewardedAd(core_, core_->NewRecord(AdKind::Rewarded, std::move(adUnitId))));
}

void AdNetwork::AdvanceTo(double realTime) {
    core_->thread.AdvanceTo(realTime);
}

double AdNetwork::Now() const {
    return core_->Now();
}

std::optional<AdNetwork::FullScreen> AdNetwork::ShownFullScreen() const {
    AdRecord* record = core_->Showing();
    if (record == nullptr) {
        return std::nullopt;
    }
    FullScreen out;
    out.handle = record->id;
    out.kind = record->kind;
    out.adUnitId = record->adUnitId;
    // Held at 0 once the countdown is over, since the ad may stay up longer while waiting for the
    // close button. Ending at 15, it reads 3 at time 12 and 0 at 20.
    out.secondsLeft = std::max(0.0, core_->showEndsAt - Now());
    out.closable = out.secondsLeft <= 0.0;
    return out;
}

std::vector<AdNetwork::Banner> AdNetwork::ShownBanners() const {
    std::vector<Banner> out;
    ShownBanners(out);
    return out;
}

void AdNetwork::ShownBanners(std::vector<Banner>& out) const {
    // Clearing keeps the vector's capacity, so repeated calls with the same vector rarely
    // allocate.
    out.clear();
    for (const std::weak_ptr<AdRecord>& weak : core_->records) {
        std::shared_ptr<AdRecord> record = weak.lock();
        // A banner that is loading, failed or destroyed is left out by the Loaded test, as its
        // state is then a different one.
        if (record && record->kind == AdKind::Banner && !record->hidden &&
            record->state.load() == AdState::Loaded) {
            out.push_back(Banner{record->id, record->size, record->position});
        }
    }
}

bool AdNetwork::PressClose() {
    AdNetworkCore& core = *core_;
    AdRecord* record = core.Showing();
    // Refuses when no ad is up, when its close is already scheduled (each AdViewer but Player does
    // so in Show), or while the countdown runs.
    if (record == nullptr || record->outcomeScheduled || core.Now() < core.showEndsAt) {
        return false;
    }
    // With no delay, the reward and the close are both delivered before this returns.
    core.ScheduleClose(core.showing, 0.0, /*rewardFirst=*/true);
    return true;
}

AdNetwork::Snapshot AdNetwork::Describe() const {
    const AdNetworkCore& core = *core_;
    Snapshot out;
    out.mediationPartnerStarted = core.mediationPartnerStarted;
    out.initialization = core.initialized.load()        ? "initialised"
                         : core.initializationRequested ? "initialising"
                                                        : "not requested";
    for (const std::weak_ptr<AdRecord>& weak : core.records) {
        std::shared_ptr<AdRecord> record = weak.lock();
        // A destroyed record can linger while the game still holds its handle, so expiry alone
        // does not filter it out.
        if (!record || record->state.load() == AdState::Destroyed) {
            continue;
        }
        HandleState h;
        h.id = record->id;
        h.kind = record->kind;
        h.adUnitId = record->adUnitId;
        h.state = record->state.load();
        h.request = record->request;
        h.size = record->size;
        h.position = record->position;
        h.hidden = record->hidden;
        out.handles.push_back(std::move(h));
    }
    out.showing = ShownFullScreen();
    return out;
}

}  // namespace platform
