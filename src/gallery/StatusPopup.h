#pragma once

#include <string>

#include "platform/core/GameObject.h"

namespace game {

// The localisation terms of the picture-saving messages.
inline constexpr const char* kTermScreenSuccessed = "ScreenSuccessed";
inline constexpr const char* kTermScreenFailed = "ScreenFailed";

// Shows a status popup with `message`: activates `popup`, then sets the first text widget found
// on it or its active descendants. An absent popup shows nothing.
void ShowStatusPopup(platform::GameObject* popup, const std::string& message);

}  // namespace game
