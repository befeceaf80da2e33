#pragma once

#include <string>

namespace platform {
class Component;
}

namespace game {

// The store links of this game and of the publisher's other games, and the two ways the game
// opens them: the game's own store page for rating, and the publisher's page of games. Each
// opens the link that fits the device the game runs on; a desktop build opens the web pages.
//
// The constant links are fixed; the static ones are process-wide texts that keep their start
// values (nothing in the game changes them). The Amazon links are kept for an Amazon build and
// used by nothing yet.
class WebLinks {
public:
    // ---- this game: com.tarnwick.dressupstudio, App Store id 1000000001 ----------------------
    static constexpr const char* ANDROID_LISTING = "market://details?id=com.tarnwick.dressupstudio";
    static constexpr const char* ANDROID_LISTING_WEB =
        "https://play.google.com/store/apps/details?id=com.tarnwick.dressupstudio";
    static constexpr const char* IOS_LISTING = "https://apps.apple.com/app/id1000000001";
    static constexpr const char* ANDROID_LISTING_AMAZON =
        "amzn://apps/android?p=com.tarnwick.dressupstudio";
    static constexpr const char* ANDROID_LISTING_WEB_AMAZON =
        "http://www.amazon.com/gp/mas/dl/android?p=com.tarnwick.dressupstudio";

    // ---- the publisher, "Tarnwick Games", and another of its apps: com.tarnwick.petsalon, -----
    // ---- App Store id 1000000002 ---------------------------------------------------------------
    static inline std::string ANDROID_MORE_GAMES = "market://search?q=pub:Tarnwick%20Games";
    static inline std::string ANDROID_MORE_GAMES_WEB =
        "https://play.google.com/store/apps/developer?id=Tarnwick%20Games";
    static inline std::string IOS_MORE_GAMES = "https://apps.apple.com/app/id1000000002";
    static inline std::string ANDROID_MORE_GAMES_AMAZON =
        "amzn://apps/android?p=com.tarnwick.petsalon&showAll=1";
    static inline std::string ANDROID_MORE_GAMES_WEB_AMAZON =
        "http://www.amazon.com/gp/mas/dl/android?p=com.tarnwick.petsalon&showAll=1";

    // Opens the game's store page: the store app's link on Android, the App Store page on iOS,
    // the Google Play web page elsewhere.
    // `asker` is the component whose world and device it goes by.
    static void RateGame(const platform::Component& asker);
    // Opens the publisher's page of games, chosen the same way.
    static void OpenMoreGames(const platform::Component& asker);
};

}  // namespace game
