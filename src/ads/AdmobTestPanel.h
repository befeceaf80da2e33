#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace game {

// A hidden diagnostic panel: one line with how far the ad service has started, whether a
// rewarded handle exists and is loaded, and the rewarded ads' recent event codes. A hidden
// place on the screen opens it: its first ten presses, counted across runs in
// "hiddenPlaceClicks", only arm it; every later press shows or hides the panel.
class AdmobTestPanel : public platform::Component {
public:
    static constexpr int32_t clicksForShow = 10;

    // Where the line is shown (rich text).
    platform::Ref<platform::Text> textLine;
    std::string sFalse = "<color=red>false</color>";
    std::string sTrue = "<color=green>true</color>";
    // The ad status text: "rq, " at each rewarded request, then the events' codes.
    static inline std::string text = "no text";

    // Presses of the hidden place so far, kept in the settings store.
    int32_t clicks() const;
    void set_clicks(int32_t value);

    // The hidden place's button.
    void OnClick_HiddenClicker();

    // The status line as it reads now.
    void BuildStatusLine(std::string& line) const;

    void Update() override;

    static void Reflect(platform::ClassBuilder<AdmobTestPanel>& c) {
        c.Name("AdmobTestPanel").Base<platform::Component>();
        c.Field<&AdmobTestPanel::textLine>("textLine");
        c.Field<&AdmobTestPanel::sFalse>("sFalse");
        c.Field<&AdmobTestPanel::sTrue>("sTrue");
        c.StaticField<&AdmobTestPanel::text>("text");
        c.Method<&AdmobTestPanel::OnClick_HiddenClicker>("OnClick_HiddenClicker");
    }
};

}  // namespace game
