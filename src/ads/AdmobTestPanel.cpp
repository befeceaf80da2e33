/*
 * Builds a one-line diagnostic of the ad service and writes it into a text widget on each
 * Update(). The line is read from state owned by others: CarefulAdmobIniter's atomics, the live
 * CarefulRewardAdmobAds and the static event text. Separately, presses of a hidden button are
 * counted in the settings store until they unlock toggling of the panel.
 */
#include "ads/AdmobTestPanel.h"

#include "ads/CarefulAdmobIniter.h"
#include "ads/CarefulRewardAdmobAds.h"
#include "framework/GeneralNumberFormat.h"
#include "framework/ProcessWide.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/settings/SettingsStore.h"

namespace game {

namespace {
constexpr const char* kClicksKey = "hiddenPlaceClicks";
}  // namespace

int32_t AdmobTestPanel::clicks() const {
    return GetWorld().Settings().GetInt(kClicksKey, 0);
}

void AdmobTestPanel::set_clicks(int32_t value) {
    GetWorld().Settings().SetInt(kClicksKey, value);
}

void AdmobTestPanel::OnClick_HiddenClicker() {
    // The stored count stops at clicksForShow: a press that finds 9 writes 10 and returns, and the
    // next finds 10 and toggles without writing.
    if (clicks() < clicksForShow) {
        set_clicks(clicks() + 1);
        return;
    }
    platform::GameObject& panel = GetGameObject();
    panel.SetActive(!panel.IsActiveSelf());
}

void AdmobTestPanel::BuildStatusLine(std::string& line) const {
    // Read once, so that the name and the Finish check agree even if the network's thread changes
    // the state in between.
    const InitState state = CarefulAdmobIniter::state.load();
    line.assign("init:");
    line.append(CarefulAdmobIniter::StateName(state));
    if (state == InitState::Finish) {
        line.append("(");
        line.append(FormatGeneralSingle(CarefulAdmobIniter::initTime.load()));
        line.append(")");
    }
    // Without rewarded ads in the scene there is no handle: both read false.
    const CarefulRewardAdmobAds* rewarded = InstanceIn(CarefulRewardAdmobAds::instance, GetWorld());
    const bool exists = rewarded != nullptr && rewarded->rewardedAd != nullptr;
    line.append(", ad:");
    line.append(exists ? sTrue : sFalse);
    line.append(", ld:");
    line.append(rewarded != nullptr && rewarded->IsReadyToShow() ? sTrue : sFalse);
    line.append(", ");
    line.append(text);
}

void AdmobTestPanel::Update() {
    platform::Text* widget = textLine.Get();
    if (widget != nullptr) {
        BuildStatusLine(widget->text);
    }
}

}  // namespace game
