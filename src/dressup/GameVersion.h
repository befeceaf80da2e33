#pragma once

namespace game {

// The build flag of the game.
class GameVersion {
public:
    // A release build; nothing changes it. When false, the picture-saved message also shows
    // the full file path.
    static inline bool RELEASE = true;
};

}  // namespace game
