/*
 * Opens the game's listing or the page of further games through the link service, choosing the
 * address by the device's platform. In both methods Android and iOS open their own link and
 * return, while Desktop breaks out of the switch to the web address below it. That last call also
 * serves a platform value that has no case.
 */
#include "screens/WebLinks.h"

#include "platform/services/DeviceIdentity.h"
#include "platform/services/Links.h"

namespace game {

using platform::DeviceIdentity;
using platform::DevicePlatform;

void WebLinks::RateGame(platform::World& world) {
    switch (DeviceIdentity::PlatformOf(world)) {
        case DevicePlatform::Android:
            platform::Links::Open(world, ANDROID_LISTING);
            return;
        case DevicePlatform::IOS:
            platform::Links::Open(world, IOS_LISTING);
            return;
        case DevicePlatform::Desktop:
            break;
    }
    platform::Links::Open(world, ANDROID_LISTING_WEB);
}

void WebLinks::OpenMoreGames(platform::World& world) {
    switch (DeviceIdentity::PlatformOf(world)) {
        case DevicePlatform::Android:
            platform::Links::Open(world, ANDROID_MORE_GAMES);
            return;
        case DevicePlatform::IOS:
            platform::Links::Open(world, IOS_MORE_GAMES);
            return;
        case DevicePlatform::Desktop:
            break;
    }
    platform::Links::Open(world, ANDROID_MORE_GAMES_WEB);
}

}  // namespace game
