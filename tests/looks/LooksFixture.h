#pragma once

// The dress-up fixture with the looks added to its scene: a Looks component (keeping the last
// look) with its panel, a card template (number, delete button, picture) and the delete
// question, referenced by the screen. Header-only, so that the looks benchmark builds the same.

#include "../dressup/DressUpFixture.h"

namespace game::testing {

inline void AddLooks(DressUpRig& rig) {
    json card = {{"id", 950},
                 {"name", "LookCard"},
                 {"children", json::array({{{"id", 951}, {"name", "Label"}},
                                           {{"id", 952}, {"name", "BtnDelete"}},
                                           {{"id", 953}, {"name", "Picture"}}})}};
    json panel = {{"id", 940}, {"name", "PanelLooks"}, {"children", json::array({card})}};
    json popup = {{"id", 960}, {"name", "PopupDeleteLookQ"}};
    auto button = [](int id, const char* name) {
        return json{{"id", id},
                    {"name", name},
                    {"components", json::array({{{"id", id + 1}, {"class", "RectTransform"}},
                                                {{"id", id + 2}, {"class", "Button"}}})}};
    };
    json looks = {
        {"id", 900},
        {"name", "Looks"},
        {"components", json::array({{{"id", 901},
                                     {"class", "Looks"},
                                     {"fields",
                                      {{"keepLastLook", true},
                                       {"panelLooks", {{"ref", 940}}},
                                       {"lookCard0", {{"ref", 950}}},
                                       {"lookCardsPerRow", 4},
                                       {"popupDeleteLookQ", {{"ref", 960}}},
                                       {"undoButton", {{"ref", 972}}},
                                       {"redoButton", {{"ref", 982}}}}}}})},
        {"children", json::array({panel, popup, button(970, "BtnUndo"), button(980, "BtnRedo")})}};
    rig.scene["objects"].push_back(looks);
    rig.ScreenFields()["looks"] = {{"ref", 901}};
}

}  // namespace game::testing
