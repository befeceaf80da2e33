#pragma once

#include "framework/CheckedComponent.h"

namespace game {

// Base of the game's screens. Every frame it quits the application when the Escape key (the
// phone's back button) went down.
class Game : public CheckedComponent {
public:
    void Start() override {}
    void Update() override;

    // For a close button in the scene: quits the application.
    void OnClosePressed();

    static void Reflect(platform::ClassBuilder<Game>& c) {
        c.Name("Game").Base<CheckedComponent>();
        c.Method<&Game::OnClosePressed>("OnClosePressed");
    }

protected:
    // Only screens derived from it are made.
    Game() = default;

    void OnAwake() override {}
};

}  // namespace game
