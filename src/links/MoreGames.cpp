#include "links/MoreGames.h"

#include <memory>

#include "links/MoreGamesLoader.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/Links.h"
#include "platform/services/WebFetch.h"

namespace game {

void MoreGames::open() {
    platform::Links::Open(*this, url);
}

void moreGamesloader::Start() {
    StartTask("LoadUrl", LoadUrl());
}

platform::Task moreGamesloader::LoadUrl() {
    mg = platform::Ref<MoreGames>(GetComponent<MoreGames>());
    if (!mg) {
        platform::Log::ErrorF(
            "moreGamesloader on object \"{}\" has no MoreGames on its object to give the link "
            "to. Add one",
            GetGameObject().GetName());
        co_return;
    }
    std::unique_ptr<platform::WebRequest> request = platform::WebFetch::Get(*this, url);
    while (!request->IsDone()) {
        co_await platform::NextFrame{};
    }
    // The button may have gone while the fetch ran. Nothing received (offline, a time-out, a
    // body over the cap) is no link: the designer's link stays.
    MoreGames* button = mg.Get();
    if (button != nullptr && request->Received()) {
        button->url = request->Text();
    }
}

}  // namespace game
