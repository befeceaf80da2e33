#pragma once

#include <string>

#include "platform/core/Component.h"

namespace game {

// A more-games button: opens the link in `url` when its handler is called. A moreGamesloader
// on the same object replaces the link with one fetched from the web.
class MoreGames : public platform::Component {
public:
    // The designer's link, until a loader's fetch has ended; then the fetched text.
    std::string url;

    // The button's handler: opens the current link.
    void open();

    static void Reflect(platform::ClassBuilder<MoreGames>& c) {
        c.Name("MoreGames").Base<platform::Component>();
        c.Field<&MoreGames::url>("url");
        c.Method<&MoreGames::open>("open");
    }
};

}  // namespace game
