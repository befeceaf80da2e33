/*
 * Quits the application through the world, on the close button or on Escape, which is ignored
 * without an input service.
 */
#include "dressup/Game.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace game {

void Game::Update() {
    const auto* input = GetWorld().ServiceFor<platform::Input>(*this);
    if (input != nullptr && input->GetKeyDown(platform::Key::Escape)) {
        GetWorld().Quit();
    }
}

void Game::OnClosePressed() {
    GetWorld().Quit();
}

}  // namespace game
