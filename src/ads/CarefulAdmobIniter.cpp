/*
 * Starts the ad service and records its progress in atomics that other components poll. Start runs
 * InitAndCall on the component that won the claim in Awake; the state goes from NotStarted to
 * Started on the calling thread and to Finish in the network's completion. Without an ad network
 * it stays at Started, so the tasks waiting for Finish go on waiting.
 */
#include "ads/CarefulAdmobIniter.h"

#include <stdexcept>

#include "framework/ProcessWide.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/AdNetwork.h"

namespace game {

void CarefulAdmobIniter::InitAndCall(platform::World& world, std::function<void()> onFinish) {
    if (state.load() != InitState::NotStarted) {
        throw std::logic_error("init error");
    }
    platform::AdNetwork* network = world.OptionalService<platform::AdNetwork>();
    // Stored before Initialize is called: the completion may arrive on another thread at once, and
    // a store made after it would overwrite Finish and leave the pollers waiting.
    state.store(InitState::Started);
    initStartTime.store(static_cast<float>(world.Time().gameTime));
    if (network == nullptr) {
        platform::Log::Error(
            "There is no ad network in this run, so the ad service never finishes starting and "
            "no ad is requested");
        return;
    }
    // On the network's thread: only atomics, and the game time as other threads may read it.
    network->Initialize(
        [&world, onFinish = std::move(onFinish)](const platform::InitializationStatus&) {
            const float now = static_cast<float>(world.GameTimeFromAnyThread());
            // Asked for at 2.0 s and completed at 3.5 s, the start took 1.5 s.
            initTime.store(now - initStartTime.load());
            state.store(InitState::Finish);
            if (onFinish) {
                onFinish();
            }
        });
}

const char* CarefulAdmobIniter::StateName(InitState s) {
    switch (s) {
        case InitState::NotStarted:
            return "NotStarted";
        case InitState::Started:
            return "Started";
        case InitState::Finish:
            return "Finish";
    }
    // Reached only by a value that is none of the enumerators, such as one made by a cast.
    return "NotStarted";
}

void CarefulAdmobIniter::Awake() {
    isFirst_ = ClaimInstanceFirstCreatedWins(instance, *this);
}

void CarefulAdmobIniter::Start() {
    if (!isFirst_) {
        return;
    }
    platform::World& world = GetWorld();
    if (auto* network = world.ServiceFor<platform::AdNetwork>(*this)) {
        network->InitializeMediationPartner();
    }
    try {
        InitAndCall(world);
    } catch (const std::logic_error& e) {
        // A gate made after the first one was destroyed: the service has started already.
        platform::Log::ErrorF(
            "CarefulAdmobIniter on \"{}\": {}: the ad service was started "
            "earlier in this run",
            GetGameObject().GetName(), e.what());
    }
}

void CarefulAdmobIniter::Reflect(platform::ClassBuilder<CarefulAdmobIniter>& c) {
    c.Name("CarefulAdmobIniter").Base<platform::Component>();
    c.StaticField<&CarefulAdmobIniter::instance>("instance");
    // The atomics are not reflected fields, so they join the start-of-run restore here.
    platform::AddStaticStateRestore([] {
        // Without this a second run in the same process would begin with the old state, and its
        // InitAndCall would throw.
        state.store(InitState::NotStarted);
        initStartTime.store(-1.0f);
        initTime.store(-1.0f);
    });
}

}  // namespace game
