#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/ui/Button.h"

namespace game {

// The reward wait dialog: bridges the gap between "watch a video" and a rewarded video that may
// not be loaded yet. It shows its waiting look ("inDownload") with a progress bar, checks once
// per second of game time whether the rewarded ads are ready, and shows the video at the first
// check that finds it ready; its reward unlocks the item. Ten seconds without a ready video
// unlock the item anyway, so that the player is never left waiting.
class LoadingReward : public platform::Component {
public:
    static constexpr double kCheckSeconds = 1.0;
    static constexpr double kTimeOutSeconds = 10.0;

    // The component created last.
    static inline platform::Ref<LoadingReward> instance;

    // The progress bar: an object with an image drawn to a fill amount.
    platform::Ref<platform::GameObject> fillLoading;
    platform::Ref<platform::Button> btnNo;
    platform::Ref<platform::Button> btnYes;
    // The dialog, with an animator whose flag "inDownload" selects the waiting look.
    platform::Ref<platform::GameObject> dialog;
    // Game time at which the current wait began.
    float startTime = 0.0f;
    // The wait task started last.
    platform::TaskRef corut;

    // Starts a wait: the waiting look, both buttons out of reach, the wait task.
    void LoadingON();
    // Ends the waiting look: the buttons back, the bar empty.
    void LoadingOff();
    // The player leaves the screen the wait belongs to: a wait under way ends there, with the
    // dialog hidden, nothing unlocked and no video shown later.
    void EndWait();

    void Awake() override;

    static void Reflect(platform::ClassBuilder<LoadingReward>& c) {
        c.Name("LoadingReward").Base<platform::Component>();
        c.StaticField<&LoadingReward::instance>("instance");
        c.Field<&LoadingReward::fillLoading>("fillLoading");
        c.Field<&LoadingReward::btnNo>("btnNo");
        c.Field<&LoadingReward::btnYes>("btnYes");
        c.Field<&LoadingReward::dialog>("dialog");
        c.Field<&LoadingReward::startTime>("startTime").Private();
        c.Field<&LoadingReward::corut>("corut").Private().NotSaved();
        c.Method<&LoadingReward::LoadingON>("LoadingON");
        c.Method<&LoadingReward::LoadingOff>("LoadingOff");
    }

private:
    platform::Task CorWaitForReward();
    void SetFill(float amount);
    void SetWaitingLook(bool waiting);
};

}  // namespace game
