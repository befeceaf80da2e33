#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class World;
}

namespace game {

// How far the one start of the ad service has come in this run.
enum class InitState : int32_t { NotStarted = 0, Started = 1, Finish = 2 };

// The ad service's start-up gate: starts the ad service once per run, on its first frame, and
// publishes the progress in `state`. Nobody is notified: the banner, interstitial and rewarded
// ads poll `state` once per frame until it reads Finish. The first gate of the run survives
// scene loads; a later copy destroys its own object.
//
// The completion comes from the ad network's thread, so the three times and the state are
// atomics, and `initTime` is stored before `state` reads Finish: whoever sees Finish sees the
// duration too.
class CarefulAdmobIniter : public platform::Component {
public:
    static inline std::atomic<InitState> state{InitState::NotStarted};
    // Game time at which the initialisation was asked for; -1 before.
    static inline std::atomic<float> initStartTime{-1.0f};
    // How long the initialisation took in game time; -1 until it completed.
    static inline std::atomic<float> initTime{-1.0f};
    static inline platform::Ref<CarefulAdmobIniter> instance;

    // Asks `world`'s ad network to initialise and calls `onFinish` (optional; on the network's
    // thread) once it has. Allowed only while `state` is NotStarted: a later call throws
    // std::logic_error("init error") and changes nothing.
    static void InitAndCall(platform::World& world, std::function<void()> onFinish = {});

    // "NotStarted", "Started", "Finish".
    static const char* StateName(InitState s);

    void Awake() override;
    void Start() override;

    static void Reflect(platform::ClassBuilder<CarefulAdmobIniter>& c);

private:
    bool isFirst_ = false;
};

}  // namespace game
