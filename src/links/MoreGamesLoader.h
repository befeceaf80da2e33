#pragma once

#include <string>

#include "links/MoreGames.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace game {

// Replaces the link of the MoreGames on the same object, on the first frame, with the text of
// a small file on the web: the file's whole content, exactly as received (line breaks and an
// error page's body included). When nothing is received (offline, no server, a time-out, a
// body over the cap) the designer's link stays. The link service refuses a text that is not a
// link of an allowed scheme when the button is pressed.
class moreGamesloader : public platform::Component {
public:
    // The web address of the plain-text file that holds the more-games link.
    std::string url;

    void Start() override;

    static void Reflect(platform::ClassBuilder<moreGamesloader>& c) {
        c.Name("moreGamesloader").Base<platform::Component>();
        c.Field<&moreGamesloader::mg>("mg").Private();
        c.Field<&moreGamesloader::url>("url");
    }

private:
    // Fetches `url` and waits, frame by frame, until the fetch has ended.
    platform::Task LoadUrl();

    // The MoreGames on the same object, found when loading starts.
    platform::Ref<MoreGames> mg;
};

}  // namespace game
